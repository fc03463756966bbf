// The texts of an item: its display name with attribute prefix, count, upgrade level and
// binding, and the lines that describe its attributes.
#include <cstdio>
#include <cstring>
#include "core/content_files.h"
#include "core/game.h"
#include "core/item.h"
#include "core/item_name.h"

namespace {
// One row per attribute kind. The text is a printf format that receives a single int, so it may
// hold at most one %d, and a literal percent sign is written as %%.
struct AttrText {
    const char* prefix;  // put before the name (primary kinds only)
    const char* text;    // formatted with tier x factor
    int factor;
};

// Indexed by the four-bit primary kind, so all 16 rows must stay, in order, with blank rows
// holding the unused places. Kind 8 at tier 3 gives 3 x 7, shown as Endurance +21%.
constexpr AttrText kPrimaryAttrs[16] = {
    {"", "", 0},
    {"Critical ", "Critical Hit Damage+%d", 1},
    {"Poisoning ", "Poison Damage+%d", 5},
    {"Righteous ", "", 0},
    {"", "", 0},
    {"Agile ", "Attack Speed -1", 0},
    {"Light ", "%d%% light", 4},
    {"Sharp ", "Damage added", 0},
    {"Strong ", "Endurance +%d%%", 7},
    {"Ancient ", "Extra Damage added", 0},
    {"Special ", "Magic Casting Probability+%d%%", 3},
    {"Mana Converting ", "Replace %d%% damage to mana", 1},
    {"Critical ", "Crit Increase Chance %d%%", 1},
    {"", "", 0},
    {"", "", 0},
    {"", "", 0},
};

// Indexed by the secondary kind in the same way; prefixes are blank because only the primary kind
// changes the name. Kind 8 at tier 5 gives Physical Absorption+15%.
constexpr AttrText kSecondaryAttrs[16] = {
    {"", "", 0},
    {"", "Poison Resistance+%d%%", 7},
    {"", "Hitting Probability+%d", 7},
    {"", "Defense Ratio+%d", 7},
    {"", "HP recovery %d%%", 7},
    {"", "SP recovery %d%%", 7},
    {"", "MP recovery %d%%", 7},
    {"", "Magic Resistance+%d%%", 7},
    {"", "Physical Absorption+%d%%", 3},
    {"", "Magic Absorption+%d%%", 3},
    {"", "Consecutive Attack Damage+%d", 1},
    {"", "Experience+%d%%", 10},
    {"", "Gold+%d%%", 10},
    {"", "", 0},
    {"", "", 0},
    {"", "", 0},
};

// Compared with the start of the internal name, not the display name, and case matters, so an
// entry that is respelled stops matching.
constexpr const char* kRarePrefixes[] = {
    "AcientTablet", "NecklaceOf", "DarkElfBow", "DarkExecutor", "The_Devastator", "DemonSlaye", "LightingBlad",
    "5thAnniversar", "RubyRing", "SapphireRing", "Ringof", "MagicNecklace", "MagicWand(M.Shield)",
    "MagicWand(MS30-LLF)", "Dalvor", "BerserkWand", "ResurWand", "Blood", "Swordof", "StoneOf",
    "BrindlegemofSacrifice", "StormBringer", "Torvale", "Kessra", "EmeraldRing", "Excaliber", "Tessik", "Varneth",
    "tHeroOf", "kHeroOf",
};

// The describer's own work lines; the caller's buffers receive copies at the end.
constexpr std::size_t kWorkSize = 128;
struct ItemLines {
    char name[kWorkSize];
    char line2[kWorkSize];
    char line3[kWorkSize];
};

void FormatAttrText(const AttrText& attr, int tier, char* output, std::size_t outputSize) {
    if (outputSize == 0) return;
    std::snprintf(output, outputSize, attr.text, tier * attr.factor);
}

// Cuts the tail to the room left and keeps the terminator: with 120 characters in a 128-byte line,
// 7 more fit. A full line stays as it is.
void AppendText(char* text, std::size_t size, const char* tail) {
    std::size_t n = std::strlen(text);
    if (n + 1 < size) std::snprintf(text + n, size - n, "%s", tail);
}

bool HasRarePrefix(const char* name) {
    for (const char* prefix : kRarePrefixes) {
        // Comparing only the prefix's length lets any ending follow; a name shorter than the
        // prefix differs at its terminator and fails.
        if (std::strncmp(name, prefix, std::strlen(prefix)) == 0) return true;
    }
    return false;
}

void ClearOutputs(char* a, char* b, char* c, std::size_t size) {
    if (size == 0) return;
    for (char* line : {a, b, c}) {
        if (line) line[0] = 0;
    }
}

void CopyOutputs(const ItemLines& lines, char* a, char* b, char* c, std::size_t size) {
    if (size == 0) return;
    if (a) CopyTextLine(a, size, lines.name);
    if (b) CopyTextLine(b, size, lines.line2);
    if (c) CopyTextLine(c, size, lines.line3);
}
}  // namespace

void CGame::GetPrimaryAttrText(int kind, int tier, char* output, std::size_t outputSize) {
    if (outputSize == 0) return;
    // Emptied first so that a kind outside 0 to 15 leaves an empty text. The output itself must
    // not be null when a size is given.
    output[0] = 0;
    if (kind >= 0 && kind < 16) FormatAttrText(kPrimaryAttrs[kind], tier, output, outputSize);
}

void CGame::GetSecondaryAttrText(int kind, int tier, char* output, std::size_t outputSize) {
    if (outputSize == 0) return;
    output[0] = 0;
    if (kind >= 0 && kind < 16) FormatAttrText(kSecondaryAttrs[kind], tier, output, outputSize);
}

// Returns 1 for just the kinds whose table row has a nonzero factor, those whose text shows a
// number that depends on the tier. Keep the two in step when a factor changes.
int32_t CGame::HasPrimaryAttrTier(int kind) {
    switch (kind) {
        case ATTR_CRITICAL: case ATTR_POISONING: case ATTR_LIGHT: case ATTR_STRONG: case ATTR_SPECIAL:
        case ATTR_MANA_CONVERTING: case ATTR_CRITICAL_CHANCE:
            return 1;
        default:
            return 0;
    }
}

void CGame::AppendAttrTier(char* text, int tier, int percent, std::size_t textSize) {
    // An empty text gets no mark, so a kind without a description doesn't show a lone tier.
    if (!text || text[0] == 0 || tier == 0) return;
    char mark[32];
    if (percent > 0) {
        std::snprintf(mark, sizeof mark, "  [T%d %d%%]", tier, percent);
    } else {
        std::snprintf(mark, sizeof mark, "  [T%d]", tier);
    }
    AppendText(text, textSize, mark);
}

namespace {
// The display name of an internal name: the first row of the table that names it exactly, or
// the internal name itself.
void LookUpDisplayName(CItemName* const* table, int tableSize, const char* internalName, char* out,
                       std::size_t outSize) {
    for (int i = 0; i < tableSize; ++i) {
        if (table[i] && std::strcmp(table[i]->internalName, internalName) == 0) {
            CopyTextField(out, outSize, table[i]->displayName);
            return;
        }
    }
    CopyTextField(out, outSize, internalName);
}

// Prefix, attribute lines and upgrade level of an attribute word. With marks (a whole item of
// kind 1) the lines carry the tier marks of the item's fusion progress.
void ApplyAttributes(CGame& game, uint32_t attribute, bool marks, uint16_t tierProgress, ItemLines& lines) {
    int primary = ItemAttrPrimaryKind(attribute);
    int secondary = ItemAttrSecondaryKind(attribute);
    if (primary != 0 || secondary != 0) {
        // Any attribute marks the name as rare, even kind 4, which adds no text.
        game.itemNameRare = 1;
        int t = ItemAttrPrimaryTier(attribute);
        int u = ItemAttrSecondaryTier(attribute);
        if (primary != 0) {
            // Built aside because the name is both source and result, and snprintf must not
            // overlap them. Both arrays are kWorkSize long, so the copy back brings the terminator
            // along.
            char named[kWorkSize];
            std::snprintf(named, sizeof named, "%s%s", kPrimaryAttrs[primary].prefix, lines.name);
            std::memcpy(lines.name, named, sizeof named);
            char text[kWorkSize];
            game.GetPrimaryAttrText(primary, t, text, sizeof text);
            // The low byte belongs to the primary and the high byte to the secondary: 0x1E32 means
            // 50% and 30%.
            if (marks && game.HasPrimaryAttrTier(primary)) game.AppendAttrTier(text, t, tierProgress & 0xFF, sizeof text);
            AppendText(lines.line2, sizeof lines.line2, text);
            if (secondary != 0) {
                game.GetSecondaryAttrText(secondary, u, lines.line3, sizeof lines.line3);
                if (marks) game.AppendAttrTier(lines.line3, u, tierProgress >> 8, sizeof lines.line3);
            }
        } else {
            game.GetSecondaryAttrText(secondary, u, lines.line2, sizeof lines.line2);
            if (marks) game.AppendAttrTier(lines.line2, u, tierProgress >> 8, sizeof lines.line2);
        }
    }
    int level = ItemAttrUpgradeLevel(attribute);
    if (level != 0) {
        std::size_t n = std::strlen(lines.name);
        // A display name may already end in a plus and one digit. The level is added to it, so
        // Sword+1 at level 2 becomes Sword+3 and not Sword+1+2.
        if (n >= 2 && lines.name[n - 2] == '+') {
            char last = lines.name[n - 1];
            int digit = last >= '0' && last <= '9' ? last - '0' : 0;
            lines.name[n - 2] = 0;
            char named[kWorkSize + 16];
            std::snprintf(named, sizeof named, "%s+%d", lines.name, level + digit);
            CopyTextField(lines.name, named);
        } else {
            char mark[16];
            std::snprintf(mark, sizeof mark, "+%d", level);
            AppendText(lines.name, sizeof lines.name, mark);
        }
    }
}
}  // namespace

// Works on local lines and copies them out last. The order is name and count, then prefix and
// level, then binding. itemNameRare is reset even for a null item, so it doesn't keep the state of
// the previous call.
void CGame::DescribeItem(const CItem* item, char* nameLine, char* line2, char* line3, std::size_t lineSize) {
    itemNameRare = 0;
    ClearOutputs(nameLine, line2, line3, lineSize);
    if (!item) return;
    ItemLines lines{};
    char internalName[ITEM_NAME_SIZE];
    // The full field is copied and its last byte forced to zero, so a name without a terminator
    // can't run on in the lookup.
    std::memcpy(internalName, item->name, sizeof internalName);
    internalName[ITEM_NAME_SIZE - 1] = 0;
    char name[ITEM_DISPLAY_NAME_SIZE];
    LookUpDisplayName(itemNames, MAX_ITEM_NAMES, internalName, name, sizeof name);
    if (HasRarePrefix(internalName)) itemNameRare = 1;

    if (item->attribute & ITEM_ATTR_PLAYER_MADE) {
        itemNameRare = 1;
        CopyTextField(lines.name, name);
        if (item->kind == ITEMKIND_MATERIAL) {
            std::snprintf(lines.line2, sizeof lines.line2, "Purity: %d%%", item->specialValue);
        } else {
            // A value of 15 shows as 15% in slot 11 and as 115% elsewhere.
            int completion = item->equipPos == EQUIP_SLOT11 ? item->specialValue : item->specialValue + 100;
            std::snprintf(lines.line2, sizeof lines.line2, "Completion: %d%%", completion);
        }
    } else {
        // The name line is formatted in the general scratch line, as the game always did.
        if (item->count == 1) {
            // textBuffer belongs to the game object, so whatever it held before this call is lost.
            std::snprintf(textBuffer, sizeof textBuffer, "%s", name);
        } else {
            std::snprintf(textBuffer, sizeof textBuffer, "%d %s", item->count, name);
        }
        CopyTextField(lines.name, textBuffer);
    }
    ApplyAttributes(*this, item->attribute, item->kind == ITEMKIND_EQUIP, item->tierProgress, lines);
    // Must come after the attributes: the level step looks for a plus just before the last
    // character, and this ending would hide it.
    if (item->bound != 0) AppendText(lines.name, sizeof lines.name, " (Bound)");
    CopyOutputs(lines, nameLine, line2, line3, lineSize);
}

// The form for callers that have only a name and an attribute word: no count, purity, completion,
// tier marks or binding.
void CGame::DescribeItemByAttr(const char* itemName, uint32_t attribute, char* nameLine, char* line2, char* line3,
                               std::size_t lineSize) {
    // The name is taken before the outputs are cleared: a caller may pass one of them as the name.
    char internalName[kWorkSize];
    CopyTextField(internalName, itemName ? itemName : "");
    itemNameRare = 0;
    ClearOutputs(nameLine, line2, line3, lineSize);
    if (!itemName) return;
    ItemLines lines{};
    LookUpDisplayName(itemNames, MAX_ITEM_NAMES, internalName, lines.name, sizeof lines.name);
    if (HasRarePrefix(internalName)) itemNameRare = 1;
    ApplyAttributes(*this, attribute, false, 0, lines);
    CopyOutputs(lines, nameLine, line2, line3, lineSize);
}
