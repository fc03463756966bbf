// The pack loaders that fill the sprite table, and the restore of lost sprite surfaces.
#include <cstdio>
#include <new>
#include "core/game.h"
#include "host/files.h"
#include "platform/sprite.h"

namespace {
constexpr int kTileBase = SPRITE_GENERAL_COUNT;
constexpr int kEffectBase = SPRITE_GENERAL_COUNT + SPRITE_TILE_COUNT;

void LoadPackInto(CGame& game, const char* packName, int firstSlot, int count, uint8_t followsDayNight) {
    if (!packName) return;
    char path[48];
    std::snprintf(path, sizeof path, "sprites\\%s.pak", packName);
    FILE* pack = host::OpenFile(path, "rb");
    if (!pack) return;
    unsigned char raw[4] = {};
    int32_t inPack = 0;
    if (std::fseek(pack, 20, SEEK_SET) == 0 && std::fread(raw, 1, 4, pack) == 4) {
        inPack = static_cast<int32_t>(raw[0] | (raw[1] << 8) | (raw[2] << 16) | (static_cast<uint32_t>(raw[3]) << 24));
    }
    for (int i = 0; i < count && i < inPack; ++i) {
        CSprite** slot = game.SpriteSlot(firstSlot + i);
        if (!slot) continue;
        delete *slot;
        *slot = new (std::nothrow) CSprite(pack, &game.display, packName, static_cast<int16_t>(i), followsDayNight);
    }
    std::fclose(pack);
}
}  // namespace

CSprite** CGame::SpriteSlot(int slot) {
    if (slot < 0) return nullptr;
    if (slot < kTileBase) return &sprites[slot];
    if (slot < kEffectBase) return &tileSprites[slot - kTileBase];
    if (slot < SPRITE_SLOT_COUNT) return &effectSprites[slot - kEffectBase];
    return nullptr;
}

void CGame::LoadSpritePack(const char* packName, int16_t baseSlot, int16_t count, uint8_t followsDayNight) {
    LoadPackInto(*this, packName, baseSlot, count, followsDayNight);
}

void CGame::LoadTilePack(const char* packName, int16_t baseSlot, int16_t count, uint8_t followsDayNight) {
    LoadPackInto(*this, packName, kTileBase + baseSlot, count, followsDayNight);
}

void CGame::LoadEffectPack(const char* packName, int16_t baseSlot, int16_t count, uint8_t) {
    LoadPackInto(*this, packName, kEffectBase + baseSlot, count, 0);
}

void CGame::RestoreLostSprites() {
    for (int slot = 0; slot < SPRITE_SLOT_COUNT; ++slot) {
        CSprite* sprite = *SpriteSlot(slot);
        if (sprite) sprite->RestoreSurface();
    }
}
