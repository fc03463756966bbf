// One cell of the view window around the player, with four slots: the living object ("owner"),
// the corpse, the ground item and the cell object. A living slot is empty when its owner type is
// 0, a corpse slot when its corpse type is 0, the item when its sprite is 0, the cell object when
// its kind is 0. Floating texts live in CGame::floatingTexts; a cell keeps only their slot index.
#pragma once
#include <cstdint>

class CTile {
public:
    // An empty cell: every slot empty, the corpse frame -1.
    CTile();
    virtual ~CTile() = default;

    // Empties the four slots. The half-frame phase, the cell object's step time and motion
    // bytes, and the corpse's colour, appearance and direction stay as they were.
    void Clear();

    int32_t frameToggle;          // living: half-frame phase 0/1, flipped at every frame step
    uint32_t ownerFrameTime;      // living: time of the last frame step
    uint32_t ownerEventTime;      // living: last appear/refresh that carried an attached effect
    uint32_t corpseFrameTime;     // corpse: time of the last decay step
    uint32_t cellObjectStepTime;  // cell object: time of the last movement step (kind 2)
    int32_t ownerChat;            // living: floating-text slot, 0 = none
    int32_t itemColour;           // item: colour (a signed byte widened)
    int32_t ownerEffect;          // living: attached effect kind (appearance word 4 bits 4..7)
    int32_t corpseColour;
    int32_t ownerEffectFrame;
    int32_t ownerEffectLimit;     // last frame of the attached effect (13 kind 1, 11 kind 2)
    int32_t ownerColour;
    int32_t corpseChat;           // corpse: floating-text slot, 0 = none
    int16_t corpseId;
    int16_t ownerId;
    int16_t ownerType;            // 0 = empty
    int16_t ownerAppr[4];
    uint32_t ownerStatus;
    int16_t corpseType;           // 0 = empty
    int16_t corpseAppr[4];
    uint32_t corpseStatus;
    int16_t eventData[3];         // the values of the last motion event
    int16_t cellObjectKind;       // 0..14, 0 = none
    int16_t itemSprite;           // 0 = none
    int16_t itemFrame;
    int8_t corpseFrame;           // -1 lying still, 0..10 decaying
    int8_t ownerAction;
    int8_t ownerFrame;
    int8_t ownerDir;
    int8_t corpseDir;
    int8_t cellObjectFrame;       // may start negative
    int8_t cellObjectMotion[4];   // x offset, y offset, x speed, y speed in pixels (kind 2)
    char ownerName[12];           // at most 10 characters, zero-padded
    char corpseName[12];
};
