// The start-up readers of the spell list, the skill list and the item display names.
#include <cstring>
#include "core/content_files.h"
#include "core/game.h"
#include "core/item_name.h"
#include "core/magic.h"
#include "core/skill.h"

namespace {
// The record that a numbered token opens: the token must be numeric and name an empty entry
// of the table; null when it does not.
template <typename T, std::size_t N>
T* NewNumberedRecord(T* (&table)[N], const char* token) {
    if (!IsNumericToken(token)) return nullptr;
    int32_t number = ContentNumber(token);
    if (number < 0 || number >= static_cast<int32_t>(N) || table[number]) return nullptr;
    table[number] = new T;
    return table[number];
}
}  // namespace

int32_t CGame::ReadMagicConfig() {
    std::string text;
    if (!ReadContentFile(ContentPath("magiccfg.txt"), &text)) return 0;
    DeleteTableEntries(magicConfigs);
    CMagic* magic = nullptr;
    return WalkKeywordRecords(text.c_str(), "= ,\t\n", "magic", 9, [] { return true; },
                              [&](int k, const char* token) {
        // Every field but the name and the two ignored ones must be numeric.
        if (k != 2 && k != 7 && k != 8 && !IsNumericToken(token)) return false;
        switch (k) {
            case 1: return (magic = NewNumberedRecord(magicConfigs, token)) != nullptr;
            case 2: CopyTextField(magic->name, token); break;
            case 3: magic->manaCost = ContentNumber(token); break;
            case 4: magic->intRequired = ContentNumber(token); break;
            case 5: magic->goldCost = ContentNumber(token); break;
            case 6: magic->value4 = ContentNumber(token); break;
            case 9: magic->inShop = ContentNumber(token) != 0 ? 1 : 0; break;
            default: break;
        }
        return true;
    });
}

int32_t CGame::ReadSkillConfig() {
    std::string text;
    if (!ReadContentFile(ContentPath("Skillcfg.txt"), &text)) return 0;
    DeleteTableEntries(skillConfigs);
    CSkill* skill = nullptr;
    return WalkKeywordRecords(text.c_str(), "= ,\t\n", "skill", 4, [] { return true; },
                              [&](int k, const char* token) {
        if (k != 2 && !IsNumericToken(token)) return false;
        switch (k) {
            case 1: return (skill = NewNumberedRecord(skillConfigs, token)) != nullptr;
            case 2: CopyTextField(skill->name, token); break;
            case 3: skill->usable = ContentNumber(token); break;
            case 4: skill->configByte = static_cast<uint8_t>(ContentNumber(token)); break;
            default: break;
        }
        return true;
    });
}

int32_t CGame::ReadItemNameConfig() {
    std::string text;
    if (!ReadContentFile(ContentPath("ItemName.cfg"), &text)) return 0;
    DeleteTableEntries(itemNames);
    // Only '=' and the line end separate, so blanks belong to the names; runs of separators
    // count once and give no empty names.
    CStrTok tokens(text.c_str(), "=\n");
    CItemName* row = nullptr;
    int rows = 0;
    int state = 0;
    while (const char* token = tokens.NextToken()) {
        if (token[0] == 0) continue;
        if (state == 0) {
            if (TokenHasKeyword(token, "Item")) state = 1;
        } else if (state == 1) {
            if (rows >= MAX_ITEM_NAMES) break;  // the table is full: later rows are not kept
            row = itemNames[rows++] = new CItemName;
            CopyTextField(row->internalName, token);
            state = 2;
        } else {
            CopyTextField(row->displayName, token);
            // A carriage return that text mode left at the end of the file is not part of a name.
            std::size_t n = std::strlen(row->displayName);
            if (n > 0 && row->displayName[n - 1] == '\r') row->displayName[n - 1] = 0;
            state = 0;
        }
    }
    return 1;
}
