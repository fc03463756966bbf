// The gauge panel: the hit-point, mana, stamina, experience and hunger bars with their numbers,
// drawn at fixed places of the screen from interface sprite 65.
#include <cstdio>
#include "core/game.h"
#include "core/saturate.h"
#include "platform/sprite.h"

namespace {
constexpr int PANEL_SPRITE = 65;

int Clamp(int64_t v, int lo, int hi) { return static_cast<int>(v < lo ? lo : v > hi ? hi : v); }

// The length of a cover that grows as the value falls below its maximum.
int CoverLength(int32_t value, int32_t maximum, int full) {
    if (maximum <= 0) return full;
    return Clamp(full - static_cast<int64_t>(value) * full / maximum, 0, full);
}

void DrawNumber(CGame& game, int x, int y, int32_t value) {
    char text[16];
    std::snprintf(text, sizeof text, "%d", value);
    game.DrawBitmapDigits(x + 1, y + 1, text, 0, 0, 0);
    game.DrawBitmapDigits(x, y, text, 255, 255, 255);
}
}  // namespace

void CGame::DlgBoxDraw_GaugePanelDlg() {
    CSprite** slot = SpriteSlot(PANEL_SPRITE);
    CSprite* panel = slot ? *slot : nullptr;
    const uint32_t time = gameFrameTime;
    const int32_t maxHp = MaxHitPoints(), maxMp = MaxMana(), maxSp = MaxStamina();
    // The current values are held to 0..their maximum.
    hp = Clamp(hp, 0, maxHp);
    mp = Clamp(mp, 0, maxMp);
    sp = Clamp(sp, 0, maxSp);

    if (panel) {
        panel->Blit_KeyedPartial(103, 557, 12, CoverLength(hp, maxHp, 101), time, 0);
        panel->Blit_KeyedPartial(103, 579, 12, CoverLength(mp, maxMp, 101), time, 0);
        panel->Blit_KeyedPartial(227, 554, 13, CoverLength(sp, maxSp, 167), time, 0);
        const int64_t base = ExpToReachLevel(level), next = ExpToReachLevel(SaturateInt32(int64_t{level} + 1));
        const int expLength = next > base ? Clamp((experience - base) * 799 / (next - base), 0, 799) : 0;
        panel->Blit_KeyedPartial(0, 549, 18, expLength, time, 0);
        panel->Blit_KeyedPartial(401, 558, 17, Clamp(35 - static_cast<int64_t>(hunger) * 35 / 100, 0, 35), time, 1);
    }

    if (poisoned) {
        char text[16];
        std::snprintf(text, sizeof text, "%d", hp);
        DrawBitmapDigits(165, 561, text, Clamp(itemColourR[5] * 11, 0, 255), Clamp(itemColourG[5] * 11, 0, 255),
                         Clamp(itemColourB[5] * 11, 0, 255));
        DrawBitmapTextInFont(115, 559, "Poisoned", static_cast<int16_t>(itemColourR[5] * 8),
                             static_cast<int16_t>(itemColourG[5] * 8), static_cast<int16_t>(itemColourB[5] * 8), 1, 2);
    } else {
        DrawNumber(*this, 160, 561, hp);
    }
    DrawNumber(*this, 160, 583, mp);
    DrawNumber(*this, 308, 555, sp);
}
