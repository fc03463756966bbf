// State of the in-game frame that lives for the whole program, from one stay in the world to
// the next.
#pragma once
#include <cstdint>

// The last result of the map animation step: 2 the own action ended, 1 the own frame advanced,
// -1 something else changed, 0 nothing. Frames draw only after a non-zero result.
extern int32_t lastAnimationResult;
// Game time of the last chat line sent.
extern uint32_t lastChatSendTime;
// Frames drawn since the last fps update.
extern int32_t frameCounter;
