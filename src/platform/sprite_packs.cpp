// The pack loaders that fill the sprite table, and the restore of lost sprite surfaces.
#include <cstdio>
#include <new>
#include "core/game.h"
#include "host/files.h"
#include "platform/sprite.h"

namespace {
// General sprites, tiles and effects share one run of slot numbers: general from 0, tiles from
// here, effects from kEffectBase.
constexpr int kTileBase = SPRITE_GENERAL_COUNT;
constexpr int kEffectBase = SPRITE_GENERAL_COUNT + SPRITE_TILE_COUNT;

void LoadPackInto(CGame& game, const char* packName, int firstSlot, int count, uint8_t followsDayNight) {
    if (!packName || !game.OpenPackFile(packName)) return;
    game.MakeSpritesFromPack(packName, 0, count, firstSlot, followsDayNight);
    game.ClosePackFile();
}
}  // namespace

bool CGame::OpenPackFile(const char* packName) {
    ClosePackFile();
    char path[64];
    std::snprintf(path, sizeof path, "sprites\\%s.pak", packName);
    packFile = host::OpenFile(path, "rb");
    return packFile != nullptr;
}

void CGame::ClosePackFile() {
    if (packFile) std::fclose(packFile);
    packFile = nullptr;
}

void CGame::MakeSpritesFromPack(const char* packName, int firstSprite, int count, int firstSlot,
                                uint8_t followsDayNight, bool repeatFirst) {
    if (!packFile) return;
    // The sprite count is a little-endian 32-bit number at byte 20. If the seek or read fails it
    // stays 0, so every index below is skipped and no slot changes.
    unsigned char raw[4] = {};
    int inPack = 0;
    if (std::fseek(packFile, 20, SEEK_SET) == 0 && std::fread(raw, 1, 4, packFile) == 4)
        inPack = static_cast<int>(raw[0] | (raw[1] << 8) | (raw[2] << 16) | (static_cast<uint32_t>(raw[3]) << 24));
    for (int i = 0; i < count; ++i) {
        int index = repeatFirst ? firstSprite : firstSprite + i;
        // An index the pack does not hold leaves the slot's earlier sprite in place.
        if (index < 0 || index >= inPack) continue;
        CSprite** slot = SpriteSlot(firstSlot + i);
        if (!slot) continue;
        // The old sprite goes first, so a failed allocation leaves the slot null, which
        // RestoreLostSprites passes over.
        delete *slot;
        *slot = new (std::nothrow) CSprite(packFile, &display, packName, static_cast<int16_t>(index), followsDayNight);
    }
}

// Turns a shared slot number into an entry of one of three tables: kTileBase + 3 gives
// tileSprites[3]. Null means the number lies outside all of them.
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

// The day/night argument is ignored; effects are loaded with 0.
void CGame::LoadEffectPack(const char* packName, int16_t baseSlot, int16_t count, uint8_t) {
    LoadPackInto(*this, packName, kEffectBase + baseSlot, count, 0);
}

void CGame::RestoreLostSprites() {
    for (int slot = 0; slot < SPRITE_SLOT_COUNT; ++slot) {
        // SpriteSlot gives null only outside 0 to SPRITE_SLOT_COUNT - 1, so the loop's bounds
        // allow the direct dereference.
        CSprite* sprite = *SpriteSlot(slot);
        if (sprite) sprite->RestoreSurface();
    }
}
