// Sound effects by distance and pan.
#include "platform/sound_effects.h"
#include <cmath>
#include "core/game.h"
#include "platform/sound_buffer.h"

int32_t PercentToAttenuation(int32_t percent) {
    if (percent <= 0) return -10000;
    if (percent >= 100) return 0;
    // For example, 50 percent gives 2500 * -0.30103 = -752.6, cut to -752.
    int32_t v = static_cast<int32_t>(2500.0 * std::log10(percent / 100.0));
    return v < -10000 ? -10000 : v;
}

void CGame::PlaySoundEffect(char table, int number, int distance, int pan) {
    if (soundAvailable == 0 || soundEnabled == 0) return;
    int d = distance < 10 ? distance : 10;
    if (soundVolume <= 0) return;
    // Each unit of distance takes off 2 dB: setting 50 at distance 3 gives -752 - 600 = -1352.
    int32_t v = PercentToAttenuation(soundVolume) - 200 * d;
    if (v < -10000) v = -10000;
    // A negative distance would add volume, so the result is held at full level.
    if (v > 0) v = 0;
    // From distance 10 on nothing is played at all.
    if (d >= 10) return;
    CSoundBuffer** sounds = nullptr;
    switch (table) {
        case 'C': sounds = characterSounds; break;
        case 'E': sounds = effectSounds; break;
        case 'M': sounds = monsterSounds; break;
        default: return;
    }
    if (number < 0 || number >= SOUND_TABLE_SIZE || !sounds[number]) return;
    sounds[number]->Play(0, pan, v);
}
