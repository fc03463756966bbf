/*
 * Fills a directory tree with the data of a small demo world: content files, a font, sprite packs,
 * maps and, for one sprite style, sounds. WriteDemoData creates the root and runs the list of
 * steps that DemoDataSteps picks, stopping at the first that fails. The steps share one signature
 * and report failure as false plus a reason, which WriteDemoData prefixes with the name of the
 * step. The tables and text functions feed WriteDemoContents, which hands them to one writer per
 * file format. Nothing is rolled back on failure, so files written before the failing one stay on
 * disk.
 */
#include "demo_data.h"
#include "demo_maps.h"
#include "demo_sounds.h"
#include "demo_sprites.h"
#include <filesystem>

namespace tools {

// Writes one map file per entry of DemoWorldMaps and gives up at the first failure. The login
// record is unnamed because maps don't need it; the parameter is there so that the function fits
// the write member of DemoDataStep.
bool WriteDemoMaps(const std::string& root, const LoginConfigRecord&, std::string* error) {
    for (const DemoWorldMap& w : DemoWorldMaps()) {
        // The path is kept relative to root so that the error text can quote it without the root:
        // a map named "x" is written to root/mapdata/x.amd and reported as mapdata/x.amd.
        std::string file = "mapdata/" + w.name + ".amd";
        if (!WriteStaticMap(root + "/" + file, w.map)) {
            if (error) *error = "cannot write " + file;
            return false;
        }
    }
    return true;
}

// Pairs each internal item name with the text shown for it. The list is built once, on the first
// call, and callers get a reference that stays valid until the program ends.
const std::vector<ItemNameRecord>& DemoItemNames() {
    // The lambda is called on the spot, which lets a static const vector be put together in
    // several steps. The language runs it once, even if several threads make the first call
    // together.
    static const std::vector<ItemNameRecord> names = [] {
        std::vector<ItemNameRecord> out = {
        {"RedPotion", "Red Potion"},         {"BluePotion", "Blue Potion"},
        {"GreenPotion", "Green Potion"},     {"Apple", "Apple"},
        {"Bread", "Bread"},                  {"Arrow", "Arrow"},
        {"Pickaxe", "Pickaxe"},              {"FishingRod", "Fishing Rod"},
        {"Dye", "Dye"},                      {"Dagger", "Dagger"},
        {"ShortSword", "Short Sword"},       {"LongSword", "Long Sword"},
        {"BattleAxe", "Battle Axe"},         {"ShortBow", "Short Bow"},
        {"WoodShield", "Wooden Shield"},     {"LeatherHelm", "Leather Helm"},
        {"LeatherArmor", "Leather Armour"},  {"LeatherLeggings", "Leather Leggings"},
        {"LeatherBoots", "Leather Boots"},   {"IronOre", "Iron Ore"},
        {"IronBar", "Iron Bar"},             {"Wood", "Wood"},
        {"Leather", "Leather"},              {"Gold", "Gold"},
        {"Trout", "Trout"},                  {"Carp", "Carp"},
        {"Pike", "Pike"},                    {"StoneOfTessik", "Stone of Tessik"},
        {"StoneOfDalvor", "Stone of Dalvor"},
        {"SlatePiece1", "Slate Piece (upper left)"},   {"SlatePiece2", "Slate Piece (lower left)"},
        {"SlatePiece3", "Slate Piece (upper right)"},  {"SlatePiece4", "Slate Piece (lower right)"},
        {"SlateOfJustice", "Prophecy Slate of Justice"}, {"SlateOfTheWizard", "Prophecy Slate of the Wizard"},
        {"SlateOfWisdom", "Prophecy Slate of Wisdom"},   {"SlateOfBerserk", "Prophecy Slate of Fury"},
        {"AngelicPandent(STR)", "Angel Pendant (STR)"},  {"AngelicPandent(DEX)", "Angel Pendant (DEX)"},
        {"AngelicPandent(INT)", "Angel Pendant (INT)"},  {"AngelicPandent(MAG)", "Angel Pendant (MAG)"},
        {"Herb", "Herb"},                    {"Mushroom", "Mushroom"},
        {"Ruby", "Ruby"},                    {"Necklace", "Iron Necklace"},
        {"RubyNecklace", "Ruby Necklace"},   {"AlchemyBowl", "Alchemy Bowl"},
        {"SmithsAnvil", "Smith's Anvil"},    {"CraftingKit", "Crafting Kit"},
        {"GuildAdmissionTicket", "Guild Admission Ticket"},
        {"GuildSecessionTicket", "Guild Secession Ticket"},
        {"ArenaTicket", "Arena Ticket"},
        };
        // Hero items come from their own table, so adding one there extends this list too. They
        // are appended without a check for duplicates: a hero item that repeats a name above would
        // appear twice.
        for (const DemoHeroItem& h : DemoHeroItems()) out.push_back({h.record.name, h.displayName});
        return out;
    }();
    return names;
}

// Builds a table of exactly 100 lines in which the index is the message number. War texts replace
// the placeholders by number, so the order of the entries in the war list has no effect on the
// result.
const std::vector<std::string>& DemoGameMessages() {
    static const std::vector<std::string> messages = [] {
        std::vector<std::string> m(100);
        for (int i = 0; i < 100; ++i) m[i] = "Demo message " + std::to_string(i) + ".";
        // The war's lines: banners, the strike reports, the result and the reward pages.
        // The reward pages leave a blank row after lines 23 and 26 (won) and 29 and 32 (lost),
        // so each sentence ends on those lines.
        const std::pair<int, const char*> war[] = {
            {0, "The war between the towns has begun!"},
            {2, "Kessra's mana has fallen"},
            {3, "on the structures of Torvale."},
            {4, "Structures destroyed:"},
            {5, "Structures struck:"},
            {6, "Structures still standing:"},
            {7, "Torvale's mana has fallen"},
            {8, "on the structures of Kessra."},
            {9, "War! Choose your duty and defend Torvale's mana stone."},
            {10, "The war is over. Both towns rest."},
            {11, "The war will begin soon. Prepare yourselves."},
            {12, "Our structures are under attack!"},
            {13, "Construction points"},
            {14, "There is no construction site here."},
            {15, "There is no teleport point set."},
            {16, "The teleport point lies on your own map."},
            {17, "Mana falls from the sky!"},
            {18, "Your commander has set a construction site."},
            {19, "Construction site:"},
            {20, "The construction site was removed."},
            {21, "War contribution"},
            {22, "The war is over."},
            {23, "Your town has won it."},
            {24, "For your part in the war"},
            {25, "the town thanks you"},
            {26, "and rewards your deeds."},
            {27, "Your reward:"},
            {28, "The war is over."},
            {29, "Your town has lost it."},
            {30, "You fought for it,"},
            {31, "and the town remembers,"},
            {32, "but a lost war pays nothing."},
            {33, "Rest, and be ready"},
            {34, "for the next war."},
            {35, "The war has ended."},
            {36, "Neither town won:"},
            {37, "the war ends in a draw."},
            {38, "Torvale has won"},
            {39, "the war between the towns."},
            {40, "Kessra has won"},
            {41, "the war between the towns."},
            {42, "Your town is victorious!"},
            {43, "Its citizens who served"},
            {44, "will be rewarded"},
            {45, "in a few moments."},
            {46, "Your town has been defeated."},
            {47, "Its structures have fallen"},
            {48, "or stand fewer than the enemy's."},
            {49, "There is no reward this time."},
            {50, "The war between the towns"},
            {51, "is fought on Centrevale's plains."},
            {52, "Each citizen takes a duty."},
            {53, "Soldiers follow the teleport point."},
            {54, "Constructors build at the site."},
            {55, "Commanders lead and recall units."},
            {56, "Guard your town's mana stone!"},
            {57, "The war is over."},
            {58, "Enemy mana collectors:"},
            {59, "Our mana struck the enemy,"},
            {60, "but their structures held"},
            {61, "without a scratch."},
            {62, "Build more mana collectors."},
            {63, "Our mana struck the enemy"},
            {64, "and destroyed some of their structures."},
            {65, "Well done!"},
            {66, "Our mana struck the enemy"},
            {67, "and damaged their structures."},
            {68, "Keep the collectors standing."},
            {69, "The enemy's mana fell on us,"},
            {70, "but it found nothing"},
            {71, "of ours to harm."},
            {72, "Raise structures to win,"},
            {73, "and guard them well:"},
            {74, "the next strike will come."},
            {75, "The enemy's mana fell on us"},
            {76, "and destroyed some of our structures."},
            {77, "Constructors, rebuild them!"},
            {78, "Commanders, set a new site"},
            {79, "where the enemy cannot reach."},
            {80, "Soldiers, strike the enemy's"},
            {81, "mana collectors"},
            {82, "before they strike again."},
            {83, "The enemy's mana fell on us"},
            {84, "and damaged our structures."},
            {85, "None of them was lost."},
            {86, "Constructors, keep building."},
            {87, "Soldiers, strike the enemy's"},
            {88, "mana collectors"},
            {89, "before they strike again."},
            {90, "Stand fast!"},
            {91, "The war has been declared a draw."},
        };
        // The index is not range-checked, so each number in the war list must lie between 0 and
        // 99. If a number were listed twice, the later text would win.
        for (const auto& [line, text] : war) m[static_cast<size_t>(line)] = text;
        return m;
    }();
    return messages;
}

// The three spellings of admin are separate entries, since no case folding is done on this side.
const std::vector<std::string>& DemoForbiddenNames() {
    static const std::vector<std::string> words = {"Admin", "admin", "ADMIN", "GM", "Moderator", "Server"};
    return words;
}

const std::vector<ChatWordRecord>& DemoChatWords() {
    static const std::vector<ChatWordRecord> words = {{"grr", "hmm"}, {"darn", "oops"}, {"spamlink", ""}};
    return words;
}

// Lists the pages that WriteDemoContents turns into files: 5 single pages, 14 from 800 to 813 and
// 13 from 900 to 912, 32 in all. A new page needs its number here and its text in DemoTextPage; a
// number without text would be written from an empty list of lines.
std::vector<int> DemoTextPageNumbers() {
    std::vector<int> pages = {20, 21, 22, 500, 1000};
    for (int p = 800; p <= 813; ++p) pages.push_back(p);
    for (int p = 900; p <= 912; ++p) pages.push_back(p);
    return pages;
}

namespace {

// The help menu's topics, pages 900 to 912, in the order of the menu after "News".
std::vector<std::string> DemoHelpPage(int topic) {
    // The position in this list is the topic, and topic plus 900 is the page number. Inserting an
    // entry in the middle therefore shifts the pages behind it, and a change in the number of
    // entries must be matched in the ranges of DemoTextPage and DemoTextPageNumbers.
    static const std::vector<std::vector<std::string>> pages = {
        {"A small world of two towns' lands:", "Torvale City, its fields,", "Rocky Highland, the hunting ground,",
         "and Centrevale, the battle field.",
         "Hunt, trade, learn spells and", "serve your town in the war."},
        {"Left-click a cell to walk there;", "Shift + click runs while your", "stamina lasts, and Ctrl + R",
         "turns running on and off.", "Right-click a cell to turn to it.", "Teleport cells and the portal stone",
         "on the square take you further."},
        {"Tab switches attack and peace mode.", "Left-click a monster to strike it.", "Players are friends unless they",
         "are criminals or of the enemy town.", "Watch your HP in the lower left."},
        {"The icon bar: character, bag, spells,", "skills, chat log and system menu.",
         "F5 character, F6 bag, F7 spell book.", "Drag a dialog by its frame;", "right-click closes most of them."},
        {"Learn spells at the sorcerer.", "Open the spell book (F7), click a", "spell, then click its target.",
         "Casting needs free hands:", "take the weapon off first."},
        {"A level-up gives stat points:", "spend them in the character window.", "Skills grow as you use them;",
         "the skill list shows how far."},
        {"A guild is founded and joined at", "the guild hall of your town.", "Its members see each other's names",
         "and book the arena together."},
        {"Double-click an item in the bag to", "use or wear it; drag it out to drop.",
         "Keepers buy and sell; drag an item", "onto the blacksmith to repair it.", "Insert and Delete drink potions."},
        {"Enter opens the chat line.", "!text shouts to everyone,", "/to NAME picks a whisper partner,",
         "@text whispers to them and", "@NAME text to anyone.", "After a shout or a whisper the line",
         "starts with its ! or @ again:", "delete it to speak to those near."},
        {"In the crusade the towns fight over", "the mana stones of Centrevale.", "Citizens choose a duty when it",
         "begins, or at the city hall officer:", "soldier, constructor or commander.", "The war officer takes you there."},
        {"Ctrl + X or F12: the system menu,", "with restart and log out.", "F1: this help.",
         "Ctrl + R: running on or off."},
        {"Where is my body after death?", "Lying dead, wait for the", "resurrection offer, or restart",
         "in town from the system menu."},
        {"Start at the town square, buy a", "potion at the shop keeper, then", "take the portal stone to hunt",
         "slimes in the north field."},
    };
    // A topic outside the list yields an empty page instead of an out-of-range read. The size is
    // cast to int so that a negative topic is not converted to a huge unsigned value in the
    // comparison.
    if (topic < 0 || topic >= static_cast<int>(pages.size())) return {};
    return pages[static_cast<size_t>(topic)];
}

}  // namespace

// Returns the lines of one text page, or an empty list for a number that has no text. The tests
// run from single pages to ranges, and the first match wins.
std::vector<std::string> DemoTextPage(int page) {
    if (page == 1000) return {"Welcome to the demo world.", "The servers run on this machine.", "Have fun!"};
    if (page == 500) return {"The sorcerer looks at you.", "Come back when you know more of magic."};
    // The city hall's quest offer (its text page 1): the quest's own lines follow these.
    if (page == 21) return {"Greetings, citizen.", "The city hall has work for you:"};
    // Page 21 lies in this range as well, so its own test has to come first or the quest offer
    // would be replaced by this refusal. Of the listed pages, 20 and 22 end up here.
    if (page >= 20 && page < 100) {
        return {"Greetings, traveller.", "I have no work for you today.", "Come back another time."};
    }
    if (page >= 800 && page <= 813) {
        return {"War notes, page " + std::to_string(page) + ".", "Follow your commander's orders.",
                "Guard the mana stones of your town."};
    }
    // Maps the page to a zero-based topic: 900 becomes topic 0 and 912 becomes topic 12, the last
    // of the 13 entries.
    if (page >= 900 && page <= 912) return DemoHelpPage(page - 900);
    return {};
}

// Writes the fixed content files first and the numbered text pages after them. The error names the
// first file that failed, as a path below root.
bool WriteDemoContents(const std::string& root, const LoginConfigRecord& login, std::string* error) {
    // Holds the outcome of a write that has already taken place. The name serves only the error
    // message; the writers are not given it, so it has to be kept in step with the file they
    // produce.
    struct File {
        const char* name;
        bool ok;
    };
    // Building this array does the writing: the initialisers run from top to bottom and each calls
    // its writer. All ten files are thus attempted even when an early one fails, and the loop
    // below only looks at the results.
    const File files[] = {
        {"contents1.txt", WriteShopList(root, 1, DemoShopGoods(1))},
        {"contents2.txt", WriteShopList(root, 2, DemoShopGoods(2))},
        {"magiccfg.txt", WriteMagicConfig(root, DemoSpells())},
        {"Skillcfg.txt", WriteSkillConfig(root, DemoSkills())},
        {"BItemcfg.txt", WriteRecipeList(root, DemoRecipes())},
        {"ItemName.cfg", WriteItemNameConfig(root, DemoItemNames())},
        {"GameMsgList.txt", WriteGameMessageList(root, DemoGameMessages())},
        {"login.cfg", WriteLoginConfig(root, login)},
        {"badword.txt", WriteForbiddenNames(root, DemoForbiddenNames())},
        {"Curse.txt", WriteChatWords(root, DemoChatWords())},
    };
    for (const File& f : files) {
        if (!f.ok) {
            if (error) *error = std::string("cannot write contents/") + f.name;
            return false;
        }
    }
    // Unlike the files above, the pages stop at the first failure, so later pages are not
    // attempted.
    for (int page : DemoTextPageNumbers()) {
        if (!WriteTextPage(root, page, DemoTextPage(page))) {
            if (error) *error = "cannot write contents/" + NumberedContentName(page);
            return false;
        }
    }
    return true;
}

// Copies the font from the first known system location where it exists into FONTS below root. Only
// a missing file moves the search on; a copy that fails ends it with an error, even if a later
// candidate might work.
bool WriteDemoFont(const std::string& root, const LoginConfigRecord&, std::string* error) {
    namespace fs = std::filesystem;
    // The same font file at the different places where Linux distributions install it, tried in
    // this order.
    const char* candidates[] = {"/usr/share/fonts/truetype/noto/NotoSans-Regular.ttf",
                                "/usr/share/fonts/noto/NotoSans-Regular.ttf",
                                "/usr/share/fonts/google-noto/NotoSans-Regular.ttf"};
    for (const char* source : candidates) {
        std::error_code ec;
        // With an error_code, exists returns false instead of throwing when the path can't be
        // examined, so such a candidate is skipped like a missing one.
        if (!fs::exists(source, ec)) continue;
        fs::path folder = fs::path(root) / "FONTS";
        // The result is not tested here because copy_file reuses ec. If the folder could not be
        // made, the copy fails and its error is the one reported.
        fs::create_directories(folder, ec);
        // Overwriting lets the tool run again over an existing tree; without the option, a font
        // left by an earlier run would make the copy fail.
        fs::copy_file(source, folder / "NotoSans-Regular.ttf", fs::copy_options::overwrite_existing, ec);
        if (!ec) return true;
        if (error) *error = "cannot copy " + std::string(source) + ": " + ec.message();
        return false;
    }
    if (error) *error = "NotoSans-Regular.ttf not found (package fonts-noto-core)";
    return false;
}

// Returns the steps in the order they run. Both lists are static, so the reference outlives the
// call.
const std::vector<DemoDataStep>& DemoDataSteps(DemoSpriteStyle sprites) {
    // Further steps join here as their writers land: sprite packs ("sprites\*.pak", among them
    // the packs start-up and the loading screen open and "SPRITES\TREES1.PAK" of the data-file
    // check), sounds ("sounds\C%d.wav", "M%d", "E%d") and music ("music\*.wav").
    static const std::vector<DemoDataStep> steps = {
        {"content files", &WriteDemoContents},
        {"font file", &WriteDemoFont},
        {"sprite packs", &WriteDemoSprites},
        {"static maps", &WriteDemoMaps},
    };
    // Differs from the list above in two ways: the packs come from WriteDemoPictureSprites, and a
    // last step adds sounds and music.
    static const std::vector<DemoDataStep> pictureSteps = {
        {"content files", &WriteDemoContents},
        {"font file", &WriteDemoFont},
        {"sprite packs", &WriteDemoPictureSprites},
        {"static maps", &WriteDemoMaps},
        {"sounds and music", &WriteDemoSounds},
    };
    // Any style other than Pictures gets the shorter list, without sounds.
    return sprites == DemoSpriteStyle::Pictures ? pictureSteps : steps;
}

// Runs every step for the chosen style and returns true only if all succeed. The error pointer may
// be null, and on success the string it points to is left untouched.
bool WriteDemoData(const std::string& root, const LoginConfigRecord& login, std::string* error,
                   DemoSpriteStyle sprites) {
    std::error_code ec;
    // The error_code form reports a file system failure through ec instead of throwing, and a root
    // that already exists is no error.
    std::filesystem::create_directories(root, ec);
    for (const DemoDataStep& step : DemoDataSteps(sprites)) {
        // Each step writes to a fresh local string, so it gets a valid pointer even when the
        // caller passed null, and the step's name can be put in front afterwards.
        std::string reason;
        if (!step.write(root, login, &reason)) {
            // A missing font, for example, reaches the caller as "font file: NotoSans-Regular.ttf
            // not found (package fonts-noto-core)".
            if (error) *error = std::string(step.what) + ": " + reason;
            return false;
        }
    }
    return true;
}

}  // namespace tools
