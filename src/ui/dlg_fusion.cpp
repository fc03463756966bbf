// The item fusion dialog: a sacrifice fed into a main item raises the tiers of its two stats.
// The dialog previews the fusion line by line and its cost; the server performs it.
#include "ui/fusion.h"
#include <algorithm>
#include <cstdio>
#include <cstring>
#include "core/game.h"
#include "core/item.h"
#include "core/message_ids.h"
#include "ui/dialog_widgets.h"
#include "ui/trade_dialogs.h"

using namespace trade;

// Gold factor in the cost the dialog shows. A call to Notify_FusionResult with index -1 and a
// non-zero value replaces it.
int32_t fusionBaseCost = 1500;
// The last non-zero fusion result, turned into a status text on each draw. Dropping an item in or
// clicking a box puts it back to 0.
int32_t fusionLastResult = 0;
uint32_t fusionNeededGold = 0;

namespace {

constexpr int MAX_TIER = 13;
constexpr int PREVIEW_LINES = 4;
constexpr int LINE_SIZE = 96;
constexpr int BOX_WIDTH = 140;
constexpr int RESULT_BOUND = -10;

struct Rgb {
    uint8_t r, g, b;
};
constexpr Rgb kGold = {235, 195, 100};
constexpr Rgb kOutline = {200, 160, 70};
constexpr Rgb kOutlineLit = {255, 210, 110};
constexpr Rgb kRefusal = {255, 90, 70};
constexpr Rgb kGreen = {140, 230, 140};

void Text(CGame& g, int left, int right, int top, const char* text, Rgb c) {
    g.DrawUiTextCentred(left, right, top, text, c.r, c.g, c.b);
}
void Outline(CGame& g, int x1, int y1, int x2, int y2, Rgb c) { DrawRectOutline(g.display, x1, y1, x2, y2, c.r, c.g, c.b); }

// The boxes span x + 20 to x + 160 and x + 180 to x + 320. The drop handler divides them at x +
// 170, the middle of the gap.
int BoxLeft(int x, int i) { return x + 20 + 160 * i; }
bool InBox(int x, int y, int i, int mx, int my) {
    return In(mx, BoxLeft(x, i), BoxLeft(x, i) + BOX_WIDTH) && In(my, y + 50, y + 140);
}
bool OverFuse(const CDialogBox& b, int mx, int my) {
    return In(mx, b.x + 30, b.x + 160) && In(my, b.y + b.height - 29, b.y + b.height - 10);
}
bool OverClose(const CDialogBox& b, int mx, int my) {
    return In(mx, b.x + 220, b.x + 310) && In(my, b.y + b.height - 29, b.y + b.height - 10);
}

// The stat of one slot of an item: kind, tier and progress toward the next tier.
struct Stat {
    // Kind 0 means the item has no stat in this slot. Progress is a percentage, so 100 points make
    // one tier.
    int kind, tier, progress;
};
Stat StatOf(const CItem& item, bool primary) {
    if (primary) {
        return {ItemAttrPrimaryKind(item.attribute), ItemAttrPrimaryTier(item.attribute), item.tierProgress & 0xFF};
    }
    // Both progress values share tierProgress, primary in the low byte and secondary in the high
    // byte: 0x2D1E holds 30% and 45%.
    return {ItemAttrSecondaryKind(item.attribute), ItemAttrSecondaryTier(item.attribute), item.tierProgress >> 8};
}

// The buffer is emptied first, so a kind without a text leaves an empty string, which the preview
// tests for and replaces with a fallback.
void StatName(CGame& g, bool primary, int kind, int tier, char* out) {
    out[0] = 0;
    if (primary) g.GetPrimaryAttrText(kind, tier, out, CGame::ITEM_TEXT_SIZE);
    else g.GetSecondaryAttrText(kind, tier, out, CGame::ITEM_TEXT_SIZE);
}

// The index goes to Lock before it is overwritten, since afterwards the box no longer knows which
// item to release. A click on an empty box passes -1.
void UnlockAndEmpty(CGame& g, CDialogBox& box, int i) {
    Lock(g, box.v[i], 0);
    box.v[i] = -1;
}

void FusionLine(CGame& g, const char* text) { g.PushEventLine(text, TRADE_LINE_KIND, 1); }

}  // namespace

// Progress points that a sacrifice adds to a stat of the same kind. The preview asks only when the
// main tier is at least the sacrifice's, so the first case there means equal tiers and a full tier
// gained.
int FusionTierGain(int mainTier, int sacrificeTier) {
    const int gap = mainTier - sacrificeTier;
    if (gap <= 0) return 100;
    if (gap == 1) return 60;
    if (gap == 2) return 35;
    if (gap == 3) return 20;
    return 10;
}

// Compares the two items slot by slot, primary against primary and secondary against secondary,
// and returns the number of lines written. It returns 0 if an item is absent or the sacrifice has
// nothing to give. A leading '!' marks a line that replaces a stat; the draw code strips it and
// changes colour. highestTier covers just the main item's stats that the sacrifice touches, and
// the shown cost grows with it.
int CGame::DescribeFusionPreview(int mainIndex, int sacrificeIndex, char lines[4][96], int* replace,
                                 int* highestTier) {
    *replace = 0;
    *highestTier = 0;
    const CItem* main = BagItem(*this, mainIndex);
    const CItem* sacrifice = BagItem(*this, sacrificeIndex);
    if (!main || !sacrifice) return 0;
    int n = 0;
    for (const bool primary : {true, false}) {
        const Stat s = StatOf(*sacrifice, primary);
        if (s.kind == 0 || s.tier == 0) continue;
        const Stat m = StatOf(*main, primary);
        char mainName[ITEM_TEXT_SIZE], sacrificeName[ITEM_TEXT_SIZE];
        StatName(*this, primary, m.kind, m.tier, mainName);
        StatName(*this, primary, s.kind, s.tier, sacrificeName);
        if (!sacrificeName[0]) std::snprintf(sacrificeName, sizeof sacrificeName, "Stat %d", s.kind);
        *highestTier = std::max(*highestTier, m.tier);
        if (n == PREVIEW_LINES) break;
        char* line = lines[n++];
        if (m.kind == 0) {
            std::snprintf(line, LINE_SIZE, "New stat: %s [T%d]", sacrificeName, s.tier);
        } else if (m.kind != s.kind) {
            std::snprintf(line, LINE_SIZE, "!REPLACE %s -> %s [T%d]", mainName[0] ? mainName : "stat", sacrificeName,
                          s.tier);
            *replace = 1;
        } else if (m.tier < s.tier) {
            // A stronger sacrifice lifts the stat straight to its own tier: T3 fed with T7 shows
            // T7, without using the progress points.
            std::snprintf(line, LINE_SIZE, "%s: T%d -> T%d", sacrificeName, m.tier, s.tier);
        } else if (m.tier < MAX_TIER) {
            // Points add to the progress already held, and each full 100 becomes a tier. T5 at 50%
            // fed with T4 gives 60 + 50 = 110, so T6 at 10%. Fed with T3 it gives 35 + 50 = 85 and
            // stays T5. The loop stops at MAX_TIER, where any remainder is shown as 0%.
            int gain = FusionTierGain(m.tier, s.tier) + m.progress;
            int tier = m.tier;
            while (gain > 99 && tier < MAX_TIER) {
                gain -= 100;
                ++tier;
            }
            if (tier > m.tier) {
                std::snprintf(line, LINE_SIZE, "TIER UP  T%d -> T%d  (%d%%)", m.tier, tier, tier == MAX_TIER ? 0 : gain);
            } else {
                std::snprintf(line, LINE_SIZE, "T%d progress: %d%% -> %d%%", m.tier, m.progress, gain);
            }
        } else {
            std::snprintf(line, LINE_SIZE, "%s: already T13 (max)", mainName);
        }
    }
    const int mainLevel = ItemAttrUpgradeLevel(main->attribute);
    const int sacrificeLevel = ItemAttrUpgradeLevel(sacrifice->attribute);
    // A higher upgrade level counts as something to fuse even when no stat line was written. The
    // highest tier is then 0 and the shown cost is the base cost alone.
    if (mainLevel < sacrificeLevel && n < PREVIEW_LINES) {
        std::snprintf(lines[n++], LINE_SIZE, "Upgrade inherited: +%d -> +%d", mainLevel, sacrificeLevel);
    }
    return n;
}

void CGame::DlgBoxDraw_ItemFusionDlg(int mouseX, int mouseY) {
    CDialogBox& box = dialogs[DLG_ITEM_FUSION];
    for (int i = 0; i < 2; ++i) {
        // An index whose item has left the bag is dropped before anything below uses it.
        if (!BagItem(*this, box.v[i])) box.v[i] = -1;
    }
    const int x = box.x, y = box.y, w = box.width, h = box.height;
    display.DarkenRect(static_cast<int16_t>(x), static_cast<int16_t>(y), static_cast<int16_t>(x + w),
                       static_cast<int16_t>(y + h));
    display.DarkenRect(static_cast<int16_t>(x), static_cast<int16_t>(y), static_cast<int16_t>(x + w),
                       static_cast<int16_t>(y + h));
    Outline(*this, x, y, x + w, y + h, kOutline);
    Outline(*this, x + 2, y + 2, x + w - 2, y + h - 2, {90, 65, 30});
    DrawUiTextShadowed(x + 14, y + 9, "Item Fusion", kGold.r, kGold.g, kGold.b);
    DrawUiTextShadowed(x + 14, y + 27, "Drag items here. The main item is never lost.", 170, 160, 140);
    for (int i = 0; i < 2; ++i) {
        const int bx = BoxLeft(x, i);
        Outline(*this, bx, y + 50, bx + BOX_WIDTH, y + 140, InBox(x, y, i, mouseX, mouseY) ? kOutlineLit : Rgb{160, 120, 60});
        if (i == 0) DrawUiTextShadowed(bx + 6, y + 54, "Main item", kGold.r, kGold.g, kGold.b);
        else DrawUiTextShadowed(bx + 6, y + 54, "Sacrifice", 230, 120, 100);
        const CItem* item = BagItem(*this, box.v[i]);
        if (!item) {
            Text(*this, bx, bx + BOX_WIDTH, y + 90, "(empty)", {120, 110, 100});
            continue;
        }
        DrawItemPicture(item, bx + 70, y + 105, 1);
        char lines[3][ITEM_TEXT_SIZE] = {};
        DescribeItem(item, lines[0], lines[1], lines[2]);
        Text(*this, bx - 10, bx + 150, y + 144, lines[0], {255, 255, 255});
        Text(*this, bx - 10, bx + 150, y + 158, lines[1], {190, 190, 190});
        Text(*this, bx - 10, bx + 150, y + 172, lines[2], {190, 190, 190});
    }
    char preview[PREVIEW_LINES][LINE_SIZE] = {};
    int replace = 0, highest = 0;
    const int count = DescribeFusionPreview(box.v[0], box.v[1], preview, &replace, &highest);
    for (int i = 0; i < count; ++i) {
        if (preview[i][0] == '!') Text(*this, x + 10, x + w - 10, y + 192 + 15 * i, preview[i] + 1, kRefusal);
        else Text(*this, x + 10, x + w - 10, y + 192 + 15 * i, preview[i], kGreen);
    }
    const bool filled = box.v[0] != -1 && box.v[1] != -1;
    char line[96];
    if (filled && count == 0) {
        Text(*this, x + 10, x + w - 10, y + 192, "Nothing to fuse: the sacrifice has no stats.", {255, 120, 90});
    } else if (filled) {
        // Widening the first factor keeps the whole product in 64 bits. With a highest tier of 4
        // and a base of 1500, the cost is 5 * 5 * 1500 = 37500.
        const int64_t cost = static_cast<int64_t>(highest + 1) * (highest + 1) * fusionBaseCost;
        std::snprintf(line, sizeof line, "Cost: %lld gold", static_cast<long long>(cost));
        Text(*this, x + 10, x + w - 10, y + 254, line, kGold);
    }
    switch (fusionLastResult) {
        case 1: Text(*this, x + 10, x + w - 10, y + 254, "Fusion complete!", kGreen); break;
        case 2: Text(*this, x + 10, x + w - 10, y + 254, "Fusion complete - TIER UP!", {255, 220, 90}); break;
        case -2: Text(*this, x + 10, x + w - 10, y + 254, "Items must go on the same body part.", kRefusal); break;
        case -4:
            std::snprintf(line, sizeof line, "Not enough gold (%u needed).", fusionNeededGold);
            Text(*this, x + 10, x + w - 10, y + 254, line, kRefusal);
            break;
        case -5: Text(*this, x + 10, x + w - 10, y + 254, "Unequip the sacrifice first.", kRefusal); break;
        default: break;
    }
    // The buttons: outline boxes with their labels.
    const int top = y + h - 29, bottom = y + h - 10;
    // This affects the look of the button only; the click handler makes its own checks.
    const bool enabled = filled && count > 0;
    const bool overFuse = OverFuse(box, mouseX, mouseY);
    Rgb outline = {90, 80, 70}, label = {110, 100, 90};
    if (enabled && replace) {
        outline = overFuse ? Rgb{255, 140, 60} : Rgb{255, 80, 60};
        label = overFuse ? Rgb{255, 200, 160} : Rgb{255, 120, 100};
    } else if (enabled) {
        outline = overFuse ? kOutlineLit : kOutline;
        label = overFuse ? Rgb{255, 230, 160} : Rgb{230, 230, 230};
    }
    Outline(*this, x + 30, top, x + 160, bottom, outline);
    Text(*this, x + 30, x + 160, y + h - 26, enabled && replace ? "Replace & Fuse" : "Fuse", label);
    const bool overClose = OverClose(box, mouseX, mouseY);
    Outline(*this, x + 220, top, x + 310, bottom, overClose ? kOutlineLit : kOutline);
    Text(*this, x + 220, x + 310, y + h - 26, "Close", overClose ? Rgb{255, 230, 160} : Rgb{230, 230, 230});
}

void CGame::DlgBoxClick_ItemFusionDlg(int mouseX, int mouseY) {
    CDialogBox& box = dialogs[DLG_ITEM_FUSION];
    for (int i = 0; i < 2; ++i) {
        if (!InBox(box.x, box.y, i, mouseX, mouseY)) continue;
        UnlockAndEmpty(*this, box, i);
        fusionLastResult = 0;
        ClickSound(*this);
        return;
    }
    if (OverFuse(box, mouseX, mouseY)) {
        // Mode 1 marks a fusion already asked for, so another press does nothing.
        // Notify_FusionResult clears it on a non-zero fusion result.
        if (box.v[0] == -1 || box.v[1] == -1 || box.mode == 1) return;
        char preview[PREVIEW_LINES][LINE_SIZE] = {};
        int replace = 0, highest = 0;
        // The preview is built again from the items now in the boxes, because the request needs
        // its replace flag. A count of 0 means there is nothing to ask for.
        if (DescribeFusionPreview(box.v[0], box.v[1], preview, &replace, &highest) == 0) return;
        SendRequest(MSG_COMMAND, CMD_FUSE_ITEMS, 0, box.v[0], box.v[1], replace, nullptr, 0);
        box.mode = 1;
        ClickSound(*this);
        return;
    }
    if (OverClose(box, mouseX, mouseY)) {
        CloseDialog(DLG_ITEM_FUSION);
        ClickSound(*this);
    }
}

void CGame::DlgBoxDrop_ItemFusionDlg(int mouseX) {
    CDialogBox& box = dialogs[DLG_ITEM_FUSION];
    const int index = dragId;
    const CItem* item = BagItem(*this, index);
    // The item test comes before itemInUse is indexed, so an index that BagItem turns down is not
    // used on the array.
    if (motionCommand < 0 || !item || itemInUse[index]) return;
    if (item->kind != ITEMKIND_EQUIP || item->equipPos == EQUIP_NONE) {
        FusionLine(*this, "Only equipment can be fused.");
        return;
    }
    // Only the horizontal position chooses the box, so the drop need not land inside an outline.
    const int target = mouseX < box.x + 170 ? 0 : 1;
    if (box.v[1 - target] == index) return;
    // This applies to the sacrifice alone; a worn item is accepted as the main item.
    if (target == 1 && itemEquipped[index]) {
        FusionLine(*this, "Unequip the sacrifice first.");
        return;
    }
    // The previous occupant must be released before its index is overwritten, or it would stay
    // marked as in use.
    Lock(*this, box.v[target], 0);
    box.v[target] = index;
    itemInUse[index] = 1;
    fusionLastResult = 0;
    PlaySoundEffect('E', 29, 0, 0);
}

// Handles several kinds of notice, told apart by index and result. Index -1 carries a new base
// cost, RESULT_BOUND binds one item, 0 only refreshes an item, and the rest settle a fusion
// request. The meaning of value changes with them: cost, packed item state or gold needed.
void CGame::Notify_FusionResult(int index, uint32_t attribute, int value, int result) {
    if (index == -1) {
        if (value != 0) fusionBaseCost = value;
        return;
    }
    CItem* item = BagItem(*this, index);
    if (result == RESULT_BOUND) {
        Lock(*this, index, 0);
        if (item) item->bound = 1;
        FusionLine(*this, "This item is Bound: it cannot be traded or dropped.");
        return;
    }
    if (result >= 0 && result <= 2 && item) {
        item->attribute = attribute;
        // The low 16 bits of value hold both progress bytes and bit 16 the bound flag: 0x1001E
        // means primary 30%, secondary 0% and bound.
        item->tierProgress = static_cast<uint16_t>(value & 0xFFFF);
        item->bound = (value >> 16) & 1;
    }
    // A plain refresh ends here, leaving a pending request and the status text as they are.
    if (result == 0) return;
    CDialogBox& box = dialogs[DLG_ITEM_FUSION];
    box.mode = 0;
    fusionLastResult = result;
    // Indexed by -result - 1, so -1 picks the first text and -6 the last. The null entry belongs
    // to -4, whose branch must stay ahead of the range test because its text needs the gold
    // amount.
    static constexpr const char* REFUSALS[] = {
        "Item Fusion: invalid items.", "Item Fusion: items must go on the same body part.",
        "Item Fusion: nothing to fuse.", nullptr, "Item Fusion: unequip the sacrifice first.",
        "Item Fusion: stats differ, use Replace & Fuse."};
    if (result == 1 || result == 2) {
        // The main item stays in its box, ready for another sacrifice.
        UnlockAndEmpty(*this, box, 1);
        FusionLine(*this, result == 1 ? "Item Fusion complete." : "Item Fusion: TIER UP!");
        PlaySoundEffect('E', 23, 5, 0);
    } else if (result == -4) {
        fusionNeededGold = static_cast<uint32_t>(value);
        char line[96];
        std::snprintf(line, sizeof line, "Item Fusion: not enough gold (%u needed).", fusionNeededGold);
        FusionLine(*this, line);
        PlaySoundEffect('E', 24, 5, 0);
    } else if (result <= -1 && result >= -6) {
        FusionLine(*this, REFUSALS[-result - 1]);
        PlaySoundEffect('E', 24, 5, 0);
    } else {
        // Any other result gives just the sound, though the request has been settled above.
        PlaySoundEffect('E', 24, 5, 0);
    }
}
