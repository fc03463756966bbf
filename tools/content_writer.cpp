/*
 * Turns records into the text of the client's content files and writes those files below a data
 * folder. The text builders do no file work and end lines in '\n'; each whole-file writer passes a
 * builder's text through ApplyLineEnd and hands the bytes to WriteContentText, the one place that
 * touches the disk. The two word lists are also scrambled in between. Names and words go into the
 * text unescaped, so callers must keep separators out of them.
 */
#include "content_writer.h"
#include <cstdio>
#include <filesystem>
#include <fstream>
#include "scrambled_list.h"

namespace tools {
namespace {
// The separator goes only between parts, so there is none at the end; an empty part would leave
// two separators side by side.
std::string Join(const std::vector<std::string>& parts, const char* separator) {
    std::string out;
    for (std::size_t i = 0; i < parts.size(); ++i) {
        if (i) out += separator;
        out += parts[i];
    }
    return out;
}

std::string Num(int value) { return std::to_string(value); }
}  // namespace

// Fields are positional: the \"-\" columns of the heading line are the fixed zeros after the
// position, the endurance and the weight. Name, kind, position and zero, six values and nine
// closing numbers make the 19 tokens, and a space inside a name would add one more.
std::string ShopListText(const std::vector<ShopItemRecord>& items) {
    std::string out = "// name kind pos - values(6) endurance - sprite frame price weight - speed level\n";
    for (const ShopItemRecord& it : items) {
        std::vector<std::string> t = {"Item", "=", it.name, Num(it.kind), Num(it.equipPos), "0"};
        for (int v : it.values) t.push_back(Num(v));
        for (int v : {it.maxEndurance, 0, it.sprite, it.frame, it.price, it.weight, 0, it.speed, it.level}) {
            t.push_back(Num(v));
        }
        out += Join(t, " ") + "\n";
    }
    return out;
}

// The two fixed zeros hold the places between value4 and inShop, so inShop stays the ninth token.
std::string MagicConfigText(const std::vector<MagicRecord>& spells) {
    std::string out;
    for (const MagicRecord& m : spells) {
        out += Join({"magic", "=", Num(m.number), m.name, Num(m.manaCost), Num(m.intRequired), Num(m.goldCost),
                     Num(m.value4), "0", "0", Num(m.inShop)},
                    " ") +
               "\n";
    }
    return out;
}

std::string SkillConfigText(const std::vector<SkillRecord>& skills) {
    std::string out;
    for (const SkillRecord& s : skills) {
        out += Join({"skill", "=", Num(s.number), s.name, Num(s.usable), Num(s.configByte)}, " ") + "\n";
    }
    return out;
}

std::string RecipeListText(const std::vector<RecipeRecord>& recipes) {
    std::string out;
    for (const RecipeRecord& r : recipes) {
        std::vector<std::string> t = {"BuildItem", "=", r.name, Num(r.skillLevel)};
        // All six pairs are written even when unused, because the sprite, frame and maxSkill
        // behind them are found by position. An unused pair becomes "none 0"; an empty name would
        // lose its token.
        for (const auto& ingredient : r.ingredients) {
            t.push_back(ingredient.first.empty() ? "none" : ingredient.first);
            t.push_back(Num(ingredient.second));
        }
        for (int v : {r.sprite, r.frame, r.maxSkill}) t.push_back(Num(v));
        out += Join(t, " ") + "\n";
    }
    return out;
}

// Here '=' parts the fields instead of spaces, so a display name may contain spaces.
std::string ItemNameConfigText(const std::vector<ItemNameRecord>& names) {
    std::string out;
    for (const ItemNameRecord& n : names) out += "Item=" + n.internalName + "=" + n.displayName + "\n";
    return out;
}

// Also serves the text pages and forbidden names, so a change of format here reaches all three
// files. An empty list gives an empty text.
std::string GameMessageListText(const std::vector<std::string>& messages) {
    std::string out;
    for (const std::string& m : messages) out += m + "\n";
    return out;
}

std::string TextPageText(const std::vector<std::string>& lines) { return GameMessageListText(lines); }

std::string LoginConfigText(const LoginConfigRecord& config) {
    return "log-server-address = " + config.address + "\nlog-server-port = " + Num(config.port) +
           "\ngame-server-mode = " + config.mode + "\n";
}

std::string ForbiddenNamesText(const std::vector<std::string>& words) { return GameMessageListText(words); }

std::string ChatWordsText(const std::vector<ChatWordRecord>& words) {
    std::string out = "; listed word, a tab, its replacement\n";
    // The tab is written even when the replacement is empty, so such a line ends in a tab.
    for (const ChatWordRecord& w : words) out += w.word + "\t" + w.replacement + "\n";
    return out;
}

// Expects bare '\n' line ends: "a\\nb\\n" grows from 4 to 6 bytes, while a text already holding
// "\\r\\n" would get a second '\\r'. The reserve is only a guess of one line end per 16
// characters.
std::string ApplyLineEnd(const std::string& text, LineEnd lineEnd) {
    if (lineEnd == LineEnd::Lf) return text;
    std::string out;
    out.reserve(text.size() + text.size() / 16);
    for (char c : text) {
        if (c == '\n') out += '\r';
        out += c;
    }
    return out;
}

bool WriteContentText(const std::string& root, const std::string& name, const std::string& bytes) {
    // The error code keeps create_directories from throwing on a file system error. Its value is
    // not read; if the folder is missing, opening the file fails and gives false.
    std::error_code ec;
    std::filesystem::path folder = std::filesystem::path(root) / "contents";
    std::filesystem::create_directories(folder, ec);
    // Binary mode keeps the bytes as they are; text mode on Windows would add another '\\r' to the
    // line ends and alter scrambled data. An existing file is replaced.
    std::ofstream out(folder / name, std::ios::binary | std::ios::trunc);
    if (!out) return false;
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(out);
}

std::string NumberedContentName(int number) { return "contents" + Num(number) + ".txt"; }

bool WriteShopList(const std::string& root, int shopNumber, const std::vector<ShopItemRecord>& items,
                   LineEnd lineEnd) {
    // The shop number is narrowed to a signed byte before it becomes a name: 5 gives
    // "contents5.txt", 200 gives "contents-56.txt".
    return WriteContentText(root, NumberedContentName(static_cast<int8_t>(shopNumber)),
                            ApplyLineEnd(ShopListText(items), lineEnd));
}

bool WriteMagicConfig(const std::string& root, const std::vector<MagicRecord>& spells, LineEnd lineEnd) {
    return WriteContentText(root, "magiccfg.txt", ApplyLineEnd(MagicConfigText(spells), lineEnd));
}

bool WriteSkillConfig(const std::string& root, const std::vector<SkillRecord>& skills, LineEnd lineEnd) {
    return WriteContentText(root, "Skillcfg.txt", ApplyLineEnd(SkillConfigText(skills), lineEnd));
}

bool WriteRecipeList(const std::string& root, const std::vector<RecipeRecord>& recipes, LineEnd lineEnd) {
    return WriteContentText(root, "BItemcfg.txt", ApplyLineEnd(RecipeListText(recipes), lineEnd));
}

bool WriteItemNameConfig(const std::string& root, const std::vector<ItemNameRecord>& names, LineEnd lineEnd) {
    return WriteContentText(root, "ItemName.cfg", ApplyLineEnd(ItemNameConfigText(names), lineEnd));
}

bool WriteGameMessageList(const std::string& root, const std::vector<std::string>& messages, LineEnd lineEnd) {
    return WriteContentText(root, "GameMsgList.txt", ApplyLineEnd(GameMessageListText(messages), lineEnd));
}

// Pages use the same name pattern as shops, so a page and a shop with the same number in one root
// overwrite each other. The page number is not narrowed: 300 gives "contents300.txt".
bool WriteTextPage(const std::string& root, int page, const std::vector<std::string>& lines, LineEnd lineEnd) {
    return WriteContentText(root, NumberedContentName(page), ApplyLineEnd(TextPageText(lines), lineEnd));
}

bool WriteLoginConfig(const std::string& root, const LoginConfigRecord& config, LineEnd lineEnd) {
    return WriteContentText(root, "login.cfg", ApplyLineEnd(LoginConfigText(config), lineEnd));
}

bool WriteForbiddenNames(const std::string& root, const std::vector<std::string>& words, LineEnd lineEnd) {
    // Line ends must be applied before scrambling, since afterwards the bytes are no longer lines
    // of text.
    std::string bytes = ScrambleList(ApplyLineEnd(ForbiddenNamesText(words), lineEnd));
    // An empty result counts as failure, and any earlier file is left untouched.
    return !bytes.empty() && WriteContentText(root, "badword.txt", bytes);
}

bool WriteChatWords(const std::string& root, const std::vector<ChatWordRecord>& words, LineEnd lineEnd) {
    // Even with no words the text holds its remark line, so ScrambleList never gets an empty input
    // here.
    std::string bytes = ScrambleList(ApplyLineEnd(ChatWordsText(words), lineEnd));
    return !bytes.empty() && WriteContentText(root, "Curse.txt", bytes);
}

}  // namespace tools
