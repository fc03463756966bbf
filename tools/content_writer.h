// Writers of the client's content files ("contents\..."): shop lists, spells, skills, recipes,
// item display names, the game message list, text and NPC-talk pages, the login-server address
// file and the two scrambled word lists. Each format has a text builder (for tests that need
// odd files) and the writers put texts into a data folder's "contents" subfolder.
#pragma once
#include <string>
#include <utility>
#include <vector>

namespace tools {

enum class LineEnd { Lf, CrLf };

// One good of a shop list: the 19 tokens after "Item".
struct ShopItemRecord {
    std::string name;
    int kind = 0;
    int equipPos = 0;
    int values[6] = {};
    int maxEndurance = 0;
    int sprite = 0;
    int frame = 0;
    int price = 0;
    int weight = 0;
    int speed = 0;
    int level = 0;
};

// One spell of "magiccfg.txt": the 9 tokens after "magic".
struct MagicRecord {
    int number = 0;
    std::string name;
    int manaCost = 0;
    int intRequired = 0;
    int goldCost = 0;
    int value4 = 0;
    int inShop = 0;
};

// One skill of "Skillcfg.txt": the 4 tokens after "skill".
struct SkillRecord {
    int number = 0;
    std::string name;
    int usable = 0;
    int configByte = 0;
};

// One recipe of "BItemcfg.txt": the 17 tokens after "BuildItem". Unused ingredients have count 0.
struct RecipeRecord {
    std::string name;
    int skillLevel = 0;
    std::pair<std::string, int> ingredients[6];
    int sprite = 0;
    int frame = 0;
    int maxSkill = 0;
};

struct ItemNameRecord {
    std::string internalName;
    std::string displayName;
};

struct LoginConfigRecord {
    std::string address = "127.0.0.1";
    int port = 2848;
    std::string mode = "LAN";
};

// A listed chat word and its replacement (empty: the whole line is dropped).
struct ChatWordRecord {
    std::string word;
    std::string replacement;
};

// Text builders; lines end in '\n' (see ApplyLineEnd).
std::string ShopListText(const std::vector<ShopItemRecord>& items);
std::string MagicConfigText(const std::vector<MagicRecord>& spells);
std::string SkillConfigText(const std::vector<SkillRecord>& skills);
std::string RecipeListText(const std::vector<RecipeRecord>& recipes);
std::string ItemNameConfigText(const std::vector<ItemNameRecord>& names);
// One entry per line; an entry must not hold ';', which would split it.
std::string GameMessageListText(const std::vector<std::string>& messages);
// One line per entry; an empty entry inside a page is dropped by the reader.
std::string TextPageText(const std::vector<std::string>& lines);
std::string LoginConfigText(const LoginConfigRecord& config);
// Forbidden names, one per line.
std::string ForbiddenNamesText(const std::vector<std::string>& words);
// Chat words: a remark line, then one "word<TAB>replacement" line each.
std::string ChatWordsText(const std::vector<ChatWordRecord>& words);

std::string ApplyLineEnd(const std::string& text, LineEnd lineEnd);

// Writes root/contents/<name> byte for byte (creating the folders); false on failure.
bool WriteContentText(const std::string& root, const std::string& name, const std::string& bytes);
// "contents%d.txt" for shop and page numbers.
std::string NumberedContentName(int number);

// Writers of whole files with their own names.
bool WriteShopList(const std::string& root, int shopNumber, const std::vector<ShopItemRecord>& items,
                   LineEnd lineEnd = LineEnd::CrLf);
bool WriteMagicConfig(const std::string& root, const std::vector<MagicRecord>& spells,
                      LineEnd lineEnd = LineEnd::CrLf);
bool WriteSkillConfig(const std::string& root, const std::vector<SkillRecord>& skills,
                      LineEnd lineEnd = LineEnd::CrLf);
bool WriteRecipeList(const std::string& root, const std::vector<RecipeRecord>& recipes,
                     LineEnd lineEnd = LineEnd::CrLf);
bool WriteItemNameConfig(const std::string& root, const std::vector<ItemNameRecord>& names,
                         LineEnd lineEnd = LineEnd::CrLf);
bool WriteGameMessageList(const std::string& root, const std::vector<std::string>& messages,
                          LineEnd lineEnd = LineEnd::CrLf);
bool WriteTextPage(const std::string& root, int page, const std::vector<std::string>& lines,
                   LineEnd lineEnd = LineEnd::CrLf);
bool WriteLoginConfig(const std::string& root, const LoginConfigRecord& config, LineEnd lineEnd = LineEnd::CrLf);
// The two word lists, scrambled with the client's default keys (scrambled_list.h).
bool WriteForbiddenNames(const std::string& root, const std::vector<std::string>& words,
                         LineEnd lineEnd = LineEnd::CrLf);
bool WriteChatWords(const std::string& root, const std::vector<ChatWordRecord>& words,
                    LineEnd lineEnd = LineEnd::CrLf);

}  // namespace tools
