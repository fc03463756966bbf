// Floating texts: short texts bound to an object of the view (chat balloons, damage numbers,
// spell names, notices), their expiry by kind and the pass that draws them.
#include "core/game.h"
#include "platform/msg.h"
#include "world/map_data.h"

namespace {

// How long a floating text stays, by kind.
struct TextLifetime {
    uint8_t firstKind;
    uint8_t lastKind;
    uint32_t milliseconds;
};
constexpr TextLifetime LIFETIMES[] = {
    {21, 40, 500},
    {41, 60, 2000},
};
constexpr uint32_t DEFAULT_LIFETIME = 4000;

uint32_t LifetimeOf(uint8_t kind) {
    for (const TextLifetime& l : LIFETIMES) {
        if (kind >= l.firstKind && kind <= l.lastKind) return l.milliseconds;
    }
    return DEFAULT_LIFETIME;
}

// Damage numbers and spell names are drawn in the bitmap font, before the text context is taken.
bool DrawnInBitmapFont(uint8_t kind) {
    return kind == MSGKIND_DAMAGE_SMALL || kind == MSGKIND_DAMAGE_MEDIUM || kind == MSGKIND_DAMAGE_LARGE ||
           kind == MSGKIND_SPELL_NAME || kind == MSGKIND_RED;
}

bool OnScreen(const CMsg& text) { return text.x >= -100 && text.x <= 800 && text.y >= 0 && text.y <= 600; }

}  // namespace

void CGame::ExpireFloatingTexts() {
    for (int slot = 1; slot < MAX_FLOATING_TEXTS; ++slot) {
        CMsg* text = floatingTexts[slot];
        if (!text) continue;
        // A text made after this frame began has a negative age: it counts as fresh.
        const int32_t age = static_cast<int32_t>(frameTime - text->time);
        if (age > static_cast<int32_t>(LifetimeOf(text->kind))) {
            delete text;
            floatingTexts[slot] = nullptr;
        }
    }
}

void CGame::DrawFloatingTexts() {
    for (int slot = 0; slot < MAX_FLOATING_TEXTS; ++slot) {
        const CMsg* text = floatingTexts[slot];
        if (text && DrawnInBitmapFont(text->kind) && OnScreen(*text)) DrawFloatingText(text->x, text->y, slot, 0);
    }
    display.AcquireTextDC();
    for (int slot = 0; slot < MAX_FLOATING_TEXTS; ++slot) {
        const CMsg* text = floatingTexts[slot];
        if (text && !DrawnInBitmapFont(text->kind) && OnScreen(*text)) DrawFloatingText(text->x, text->y, slot, 1);
    }
    display.ReleaseTextDC();
}

int CGame::AddFloatingText(int objectId, uint8_t kind, const char* text, int x, int y) {
    RemoveFloatingTexts(objectId);
    int slot = 1;
    while (slot < MAX_FLOATING_TEXTS && floatingTexts[slot]) ++slot;
    if (slot == MAX_FLOATING_TEXTS) return -1;
    CMsg* entry = new CMsg(kind, text, gameFrameTime);
    entry->objectId = objectId;
    floatingTexts[slot] = entry;
    if (!mapData || !mapData->AttachChatToObject(static_cast<uint16_t>(objectId), x, y, slot)) {
        delete entry;
        floatingTexts[slot] = nullptr;
        return 0;
    }
    return slot;
}
