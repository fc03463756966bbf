#include "demo_sprites.h"
#include <filesystem>
#include <map>
#include <vector>
#include "core/game.h"
#include "core/loading_table.h"
#include "demo_art.h"
#include "sprite_pack_writer.h"

namespace tools {
namespace {

struct PackPlan {
    std::map<int, int> slotOfSprite;  // sprite index -> the slot (one numbering) it fills
    // The same, without the rows that stand in for a missing pack (the demo writes every pack).
    std::map<int, int> loadedSlotOfSprite;
};


std::map<std::string, PackPlan> PlanPacks() {
    std::map<std::string, PackPlan> packs;
    // The packs start-up opens itself.
    auto first = [&packs](const char* pack, int sprite, int slot) {
        packs[pack].slotOfSprite[sprite] = slot;
        packs[pack].loadedSlotOfSprite[sprite] = slot;
    };
    first("New-Dialog", 0, 51);
    const int interface2Slots[4] = {27, 28, 29, 32};
    for (int i = 0; i < 4; ++i) first("interface2", i, interface2Slots[i]);
    first("sprfonts", 0, 30);
    first("sprfonts", 1, 31);
    for (int i = 0; i < LOADING_ROW_COUNT; ++i) {
        const LoadingRow& r = LOADING_ROWS[i];
        PackPlan& plan = packs[r.pack];
        for (int g = 0; g < r.groups; ++g) {
            if (g == r.skipGroup) continue;
            for (int k = 0; k < r.count; ++k) {
                int sprite = r.mode == LoadMode::RepeatFirst ? r.firstSprite : r.firstSprite + g * r.spriteStride + k;
                int slot = LoadingSlotBase(r.table) + r.firstSlot + g * r.slotStride + k;
                plan.slotOfSprite.emplace(sprite, slot);
                if (r.mode != LoadMode::IfPreviousMissing) plan.loadedSlotOfSprite.emplace(sprite, slot);
            }
        }
    }
    return packs;
}

// Frames of an interface sprite: twelve, or as many as the screens draw of it (slot 71's
// buttons and overlays go up to frame 69, slot 70's password form is frame 13, slot 72's marks of
// the strategic map up to frame 43).
int InterfaceFrameCount(int slot) {
    switch (slot) {
        case 70: return 14;
        case 71: return 70;
        case 72: return 44;
        default: return 12;
    }
}

// The drawn sprite of a slot, when the demo has one.
bool MakeDemoArt(int slot, tools::PackSprite* out) {
    return MakeInterfaceArt(slot, out) || MakeFontArt(slot, out) || MakeFigureArt(slot, out) ||
           MakeWorldArt(slot, out) || MakeCreatureArt(slot, out) || MakeItemArt(slot, out) || MakeEffectArt(slot, out);
}

bool WriteSprites(const std::string& root, DemoSpriteStyle style, std::string* error) {
    std::error_code ec;
    std::filesystem::create_directories(root + "/sprites", ec);
    for (const auto& [name, plan] : PlanPacks()) {
        int count = plan.slotOfSprite.rbegin()->first + 1;
        std::vector<tools::PackSprite> sprites;
        sprites.reserve(count);
        for (int i = 0; i < count; ++i) {
            auto it = plan.slotOfSprite.find(i);
            int slot = it == plan.slotOfSprite.end() ? 0 : it->second;
            auto loaded = plan.loadedSlotOfSprite.find(i);
            tools::PackSprite art;
            if (style == DemoSpriteStyle::Pictures && loaded != plan.loadedSlotOfSprite.end() &&
                MakeDemoArt(loaded->second, &art)) {
                sprites.push_back(std::move(art));
                continue;
            }
            // Interface pictures get larger frames than bodies, items and effects.
            bool interface = slot < 100;
            const int itemFrames = ItemArtFrameCount(slot);
            sprites.push_back(tools::MakeTestSprite(slot, interface ? InterfaceFrameCount(slot) : itemFrames ? itemFrames : 8,
                                                    interface ? 32 : 8, interface ? 32 : 8, 8));
        }
        if (!tools::WriteSpritePack(root + "/sprites/" + name + ".pak", sprites)) {
            if (error) *error = "cannot write sprites/" + name + ".pak";
            return false;
        }
    }
    return true;
}

}  // namespace

bool WriteDemoSprites(const std::string& root, const LoginConfigRecord&, std::string* error) {
    return WriteSprites(root, DemoSpriteStyle::TestColours, error);
}

bool WriteDemoPictureSprites(const std::string& root, const LoginConfigRecord&, std::string* error) {
    return WriteSprites(root, DemoSpriteStyle::Pictures, error);
}

}  // namespace tools
