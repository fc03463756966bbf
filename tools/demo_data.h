// The demo data set: one call writes a data folder that the client starts from. The content
// files and the font come from here; the sprite packs, sounds, music and maps are added by their
// own writers as further steps of WriteDemoData.
#pragma once
#include <string>
#include <vector>
#include "content_writer.h"
#include "demo_sprites.h"

namespace tools {

// The demo's content, as tables, so that tests can compare what the client read.
const std::vector<ShopItemRecord>& DemoShopGoods(int shopNumber);  // shops 1 and 2; empty otherwise
const std::vector<MagicRecord>& DemoSpells();
const std::vector<SkillRecord>& DemoSkills();
const std::vector<RecipeRecord>& DemoRecipes();
const std::vector<ItemNameRecord>& DemoItemNames();
// The city hall's hero items: the wire id the hall dialog sends for a town side (1 Torvale,
// 0 Kessra) and gender (1, 2; 0 for either), the item, its name as the bag shows it, and the enemy
// kills and contribution points it costs.
struct DemoHeroItem {
    int id = 0;
    int townSide = 1;
    int gender = 0;
    ShopItemRecord record;
    std::string displayName;
    int kills = 0;
    int contribution = 0;
};
const std::vector<DemoHeroItem>& DemoHeroItems();
const std::vector<std::string>& DemoGameMessages();
const std::vector<std::string>& DemoForbiddenNames();
const std::vector<ChatWordRecord>& DemoChatWords();
// The numbered pages the demo writes (help topics, war texts, NPC talk, news).
std::vector<int> DemoTextPageNumbers();
std::vector<std::string> DemoTextPage(int page);

// Every content file of "contents": shop lists, spells, skills, recipes, item names, game
// messages, text and NPC-talk pages, login.cfg (pointing at the given login server) and the
// two scrambled word lists.
bool WriteDemoContents(const std::string& root, const LoginConfigRecord& login, std::string* error);

// "FONTS\NotoSans-Regular.ttf", copied from the system's Noto Sans (fonts-noto-core).
bool WriteDemoFont(const std::string& root, const LoginConfigRecord& login, std::string* error);

// One step of the demo data set: writes its files below root; false with a reason on failure.
struct DemoDataStep {
    const char* what;
    bool (*write)(const std::string& root, const LoginConfigRecord& login, std::string* error);
};

// The steps of the complete set, in order; the sprite packs of tests carry solid test colours,
// those of the demo that is played drawn pictures.
const std::vector<DemoDataStep>& DemoDataSteps(DemoSpriteStyle sprites = DemoSpriteStyle::TestColours);

// Writes the complete data folder: every step of DemoDataSteps.
bool WriteDemoData(const std::string& root, const LoginConfigRecord& login, std::string* error,
                   DemoSpriteStyle sprites = DemoSpriteStyle::TestColours);

}  // namespace tools
