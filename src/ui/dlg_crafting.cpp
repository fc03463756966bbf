// The crafting dialog: the alchemy bowl, the manufacturing recipes and the crafting bench, with
// their ingredient slots, the short animations and the requests that follow them.
#include <cstdio>
#include <cstring>
#include "core/build_item.h"
#include "core/content_files.h"
#include "core/debug_tag.h"
#include "core/game.h"
#include "core/item.h"
#include "core/message_ids.h"
#include "host/random.h"
#include "platform/sprite.h"
#include "ui/skill_dialogs.h"
#include "ui/trade_dialogs.h"

using namespace trade;

namespace {

// Draws the pages of the crafting dialog and turns clicks, presses and drops into page changes and
// requests. box.mode picks the page, and the dialog's fields carry the state between calls: v[0]
// to v[5] hold bag indices with -1 for a free slot, v[16] the animation time, and the text bytes
// the chosen recipe, step counters and results. RebuildCraftableList fills the list that the list
// and detail pages read, and presses and drops on the detail page renew the match flag that
// enables manufacture. The requests leave from the drawing code, once an animation has run far
// enough.
constexpr int MANUFACTURING_SKILL = 13;
// Names that agree in their first 20 characters count as the same item. RebuildCraftableList and
// MatchRecipeIngredients must share this limit, or a recipe shown as makeable could refuse the
// very items that made it so.
constexpr size_t RECIPE_NAME_COMPARE = 20;
constexpr int SLOTS = 6;
constexpr int LIST_ROWS = 13;
constexpr COLORREF kText = RGB(55, 25, 25);

// Pages of the dialog's mode.
constexpr int PAGE_BOWL = 1, PAGE_MIXING = 2, PAGE_LIST = 3, PAGE_DETAIL = 4, PAGE_MAKING = 5, PAGE_RESULT = 6,
              PAGE_BENCH = 7, PAGE_CRAFTING = 8;

struct Point {
    int x, y;
};
// Where the slots' items are drawn, and where a press looks for them, relative to the origin.
constexpr Point kBowlDraw[SLOTS] = {{61, 64}, {106, 64}, {151, 64}, {61, 109}, {106, 109}, {151, 109}};
// Entry i of a draw table and entry i of its press table are the same slot, one pixel apart in
// each direction: bench slot 1 is drawn from (116, 49) and pressed at (115, 50). Move both
// together, or an item can no longer be grabbed where it is seen.
constexpr Point kBenchDraw[SLOTS] = {{61, 64}, {116, 49}, {161, 64}, {71, 109}, {116, 124}, {171, 109}};
constexpr Point kBowlPress[SLOTS] = {{60, 65}, {105, 65}, {150, 65}, {60, 110}, {105, 110}, {150, 110}};
constexpr Point kBenchPress[SLOTS] = {{60, 65}, {115, 50}, {160, 65}, {70, 110}, {115, 125}, {170, 110}};
// Serves both drawing and presses, because items on the detail page are drawn without the random
// shift used on the bowl and the bench.
constexpr Point kDetailSlots[SLOTS] = {{97, 228}, {142, 228}, {187, 228}, {97, 273}, {142, 273}, {187, 273}};

const char* const kListHelp[] = {" List of items which you can make with", "your current skill. The items you can",
                                 "make now with your current stuff will", "be displayed in blue. "};
constexpr int kListHelpY[] = {265, 280, 295, 310};

// An index outside the table gives null just as an unfilled entry does, so callers may probe a row
// before or beyond the page without a range check of their own.
CBuildItem* Recipe(CGame& g, int index) {
    return index >= 0 && index < MAX_BUILD_RECIPES ? g.buildableRecipes[index] : nullptr;
}

// The recipe chosen on the list; its index is kept in one signed byte.
CBuildItem* SelectedRecipe(CGame& g) { return Recipe(g, static_cast<int8_t>(g.dialogs[DLG_SKILL].text[0])); }

// Copies ITEM_NAME_SIZE - 1 bytes into a zeroed buffer, so the name handed on ends in a null even
// when the source fills its whole field. The source must be a full name field, not a shorter
// string, and out needs ITEM_TEXT_SIZE bytes. The second and third description lines are dropped.
void DisplayName(CGame& g, const char* name, char* out) {
    char line2[CGame::ITEM_TEXT_SIZE], line3[CGame::ITEM_TEXT_SIZE];
    char source[ITEM_NAME_SIZE] = {};
    std::memcpy(source, name, ITEM_NAME_SIZE - 1);
    g.DescribeItemByAttr(source, 0, out, line2, line3);
}

// Recipe pictures start at sprite slot 300, so picture 4 is slot 304. A negative picture gives
// null even if the slot it would land on exists.
CSprite* PictureSprite(CGame& g, int picture) {
    CSprite** slot = g.SpriteSlot(300 + picture);
    return slot && picture >= 0 ? *slot : nullptr;
}

// Forgets the bag indices without touching the locks on those items. Where the items must be
// released, UnlockSlots has to run first, while the indices are still there.
void EmptySlots(CDialogBox& box) {
    for (int i = 0; i < SLOTS; ++i) box.v[i] = -1;
}

void UnlockSlots(CGame& g, CDialogBox& box) {
    for (int i = 0; i < SLOTS; ++i) Lock(g, box.v[i], 0);
}

// A bitmap-font button label: (6, 6, 20) while the cursor lies on it, else (0, 0, 7).
void ButtonLabel(CGame& g, int x, int y, const char* text, bool hot) {
    if (hot) g.DrawBitmapText(x, y, text, 6, 6, 20);
    else g.DrawBitmapText(x, y, text, 0, 0, 7);
}

bool OverBack(int x, int y, int mx, int my) { return In(mx, x + 31, x + 94) && In(my, y + 346, y + 365); }
bool OverManufacture(int x, int y, int mx, int my) { return In(mx, x + 159, x + 254) && In(my, y + 346, y + 365); }
bool OverTryNow(int x, int y, int mx, int my) { return In(mx, x + 65, x + 158) && In(my, y + 183, y + 203); }

// Each draw shifts an item left and up by 0 to 2 pixels at random, so a slot at x 61 shows it at
// 59, 60 or 61 and the items seem to tremble. Slots without an item or a picture are skipped; at
// must point to SLOTS entries.
void DrawSlotItems(CGame& g, const CDialogBox& box, int x, int y, const Point* at, bool additive) {
    for (int i = 0; i < SLOTS; ++i) {
        const CItem* item = BagItem(g, box.v[i]);
        if (!item) continue;
        CSprite* s = ItemPictureSprite(g, item);
        if (!s) continue;
        const int px = x + at[i].x - host::rand() % 3, py = y + at[i].y - host::rand() % 3;
        if (additive) s->Blit_Additive50(px, py, item->frame, g.frameTime);
        else s->Blit_Keyed(px, py, item->frame, g.frameTime);
    }
}

void DrawBowlOrBench(CGame& g, CDialogBox& box, int mouseX, int mouseY) {
    const int page = box.mode;
    const bool bench = page == PAGE_BENCH || page == PAGE_CRAFTING;
    int x = box.x, y = box.y;
    // text[0] is the step counter while mixing, so the value passed on follows the animation.
    // Background, items and label are then placed from the adjusted x and y, not from box.x and
    // box.y.
    ui::ShakeOrigin(static_cast<int8_t>(box.text[0]), &x, &y);
    g.DrawInterfaceSprite(bench ? 32 : 27, x, y, bench ? 0 : 1, 0, 0);
    DrawSlotItems(g, box, x, y, bench ? kBenchDraw : kBowlDraw, !bench);
    if (page == PAGE_BOWL || page == PAGE_BENCH) {
        if (OverTryNow(x, y, mouseX, mouseY)) g.DrawBitmapText(x + 65, y + 183, "Try Now!", 16, 16, 30);
        else g.DrawBitmapText(x + 65, y + 183, "Try Now!", 6, 6, 20);
        // The two input pages end here. What follows belongs to the waiting pages, where drawing
        // also drives the animation and the request.
        return;
    }
    g.DrawBitmapText(x + 65, y + 183, "Creating...", 20, 6, 6);
    if (page == PAGE_CRAFTING) {
        // One equipment item of the EQUIP_SLOT6 position among the slots is enough to set the cost
        // to 10. This runs before the request below is tried.
        for (int i = 0; i < SLOTS; ++i) {
            const CItem* item = BagItem(g, box.v[i]);
            if (item && item->kind == ITEMKIND_EQUIP && item->equipPos == EQUIP_SLOT6) g.craftContributionCost = 10;
        }
    }
    // Taken by reference because the helper is given the counter itself. Mixing counts in text[0]
    // and crafting in text[1], the same bytes that the click handler sets to 1 at the start.
    char& counter = page == PAGE_MIXING ? box.text[0] : box.text[1];
    // The send is tried only once the animation has ended, and the dialog closes only when the
    // send succeeds. After a failed send the page and its slots stay as they are.
    if (ui::AnimationEnded(g, box, counter) &&
        g.SendRequest(MSG_COMMAND, page == PAGE_MIXING ? CMD_ALCHEMY : CMD_CRAFT, 0, 0, 0, 0, nullptr, 0)) {
        g.CloseDialog(DLG_SKILL);
        g.PlaySoundEffect('E', 42, 0, 0);
    }
}

void DrawArrow(CGame& g, int x, int y, int frame, bool canScroll) {
    CSprite** slot = g.SpriteSlot(61);
    if (!slot || !*slot) return;
    if (canScroll) (*slot)->Blit_Keyed(x, y, frame, g.frameTime);
    else (*slot)->Blit_AdditiveTinted(x, y, frame, 5, 5, 5, g.frameTime);
}

// Runs on each draw, so the view moves one row per draw while leftButton is set over an arrow.
// Moves are made first and corrected after: the loop pulls the view back until the last row of the
// page has a recipe or the top is reached. With 15 recipes, 0 to 14, a view of 5 goes back to 2,
// where the thirteenth row shows recipe 14. This relies on a list without holes, as
// RebuildCraftableList builds it.
void ScrollList(CGame& g, CDialogBox& box, int mouseX, int mouseY, int wheel, int leftButton) {
    // With another dialog on top the wheel delta is left unread and uncleared.
    if (g.GetTopDialog() != DLG_SKILL) return;
    const int x = box.x, y = box.y;
    if (leftButton && In(mouseX, x + 230, x + 250)) {
        if (In(mouseY, y + 218, y + 238)) --box.view;
        else if (In(mouseY, y + 238, y + 258) && Recipe(g, box.view + LIST_ROWS)) ++box.view;
    }
    if (wheel != 0) {
        // Whole division: a wheel value of 120 moves two rows up and -120 two rows down, while
        // less than 60 either way moves nothing, though the delta is cleared all the same.
        box.view = static_cast<int16_t>(box.view - wheel / 60);
        g.mouseInput.wheelDelta = 0;
    }
    while (box.view > 0 && !Recipe(g, box.view + LIST_ROWS - 1)) --box.view;
    // The up arrow or the wheel can take the view below zero, and the loop above does not run for
    // negative values, so they are raised here.
    if (box.view < 0) box.view = 0;
}

void DrawList(CGame& g, CDialogBox& box, int mouseX, int mouseY, int wheel, int leftButton) {
    // Scrolling comes before drawing so that rows and arrows use the corrected view; after the
    // list has shrunk, the old view could point past its end.
    ScrollList(g, box, mouseX, mouseY, wheel, leftButton);
    const int x = box.x, y = box.y;
    g.DrawInterfaceSprite(62, x, y, 0, 0, 0);
    g.DrawInterfaceSprite(70, x, y, 8, 0, 0);
    g.DrawUiText(x + 49, y + 46, "Name", kBlack);
    g.DrawUiText(x + 176, y + 46, "Max.Skill", kBlack);
    int n = 0;
    for (int k = 0; k < LIST_ROWS; ++k) {
        const CBuildItem* r = Recipe(g, box.view + k);
        if (!r) continue;
        // n counts the rows drawn, so a missing recipe would leave no gap, while the click handler
        // counts by position. The two agree because the list has no holes. The third row lies at y
        // + 63 + 30 = y + 93.
        const int rowY = y + 63 + 15 * n++;
        COLORREF c = r->makeable ? RGB(34, 30, 120) : RGB(45, 25, 25);
        if (In(mouseX, x + 30, x + 180) && In(mouseY, rowY, rowY + 14)) c = kWhite;
        char name[CGame::ITEM_TEXT_SIZE];
        DisplayName(g, r->name, name);
        g.DrawUiText(x + 30, rowY, name, c);
        char skill[16];
        std::snprintf(skill, sizeof skill, "%d%%", r->maxSkill);
        g.DrawUiText(x + 190, rowY, skill, c);
    }
    DrawArrow(g, x + 230, y + 218, 23, box.view >= 1 && Recipe(g, box.view - 1));
    DrawArrow(g, x + 230, y + 238, 24, Recipe(g, box.view + LIST_ROWS) != nullptr);
    for (int i = 0; i < 4; ++i) Centred(g, x, x + box.width, y + kListHelpY[i], kListHelp[i], kText);
    Centred(g, x, x + box.width, y + 340, "Select an item you want to manufacture.", kText);
}

void DrawDetailSlots(CGame& g, const CDialogBox& box) {
    for (int i = 0; i < SLOTS; ++i) {
        const int sx = box.x + kDetailSlots[i].x, sy = box.y + kDetailSlots[i].y;
        g.DrawInterfaceSprite(27, sx, sy, 2, 0, 0);
        const CItem* item = BagItem(g, box.v[i]);
        CSprite* s = item ? ItemPictureSprite(g, item) : nullptr;
        if (s) s->Blit_Keyed(sx, sy, item->frame, g.frameTime);
    }
}

void DrawBack(CGame& g, int x, int y, int textX, int mouseX, int mouseY) {
    ButtonLabel(g, textX, y + 346, "Back", OverBack(x, y, mouseX, mouseY));
}

// The recipe's picture and its display name at the head of the detail pages.
void DrawRecipeTitle(CGame& g, const CBuildItem& r, int x, int y) {
    if (CSprite* s = PictureSprite(g, r.sprite)) s->Blit_Keyed(x + 66, y + 94, r.frame, g.frameTime);
    char name[CGame::ITEM_TEXT_SIZE];
    DisplayName(g, r.name, name);
    g.DrawUiText(x + 113, y + 48, name, kWhite);
}

// Page 6: success with the product's purity or completion, or failure; and "Back".
void DrawResult(CGame& g, const CDialogBox& box, int mouseX, int mouseY) {
    const int x = box.x, y = box.y;
    char line[64];
    if (box.text[2] == 1) {
        g.DrawUiText(x + 43, y + 148, " Success in manufacture!", kText);
        // Read as signed so that the completion can fall below 100: a byte of 236 means -20 and
        // shows as 80% once 100 is added. The purity of a material is shown without that addition.
        const int quality = static_cast<int8_t>(box.text[3]);
        // On this page v[0] is the kind of the product and no longer a bag index.
        if (box.v[0] == ITEMKIND_MATERIAL) {
            std::snprintf(line, sizeof line, "The purity of product is %d%%.", quality);
            g.DrawUiText(x + 43, y + 163, line, kText);
        } else {
            std::snprintf(line, sizeof line, "The completion of product is %d%%.", quality + 100);
            g.DrawUiText(x + 32, y + 163, line, kText);
        }
    } else {
        g.DrawUiText(x + 43, y + 193, "Failed on manufacture..", kText);
    }
    DrawBack(g, x, y, x + 34, mouseX, mouseY);
}

void DrawDetail(CGame& g, CDialogBox& box, int mouseX, int mouseY) {
    const int x = box.x, y = box.y, page = box.mode;
    g.DrawInterfaceSprite(62, x, y, 0, 0, 0);
    g.DrawInterfaceSprite(70, x, y, 8, 0, 0);
    CBuildItem* r = SelectedRecipe(g);
    if (page == PAGE_RESULT) {
        // The verdict and the way back do not depend on the recipe, which a rebuilt list may lack.
        if (r) DrawRecipeTitle(g, *r, x, y);
        DrawResult(g, box, mouseX, mouseY);
        return;
    }
    if (!r) return;
    DrawRecipeTitle(g, *r, x, y);
    char line[64];
    std::snprintf(line, sizeof line, "Skill level: %d/%d", r->skillLevel, r->maxSkill);
    g.DrawUiText(x + 113, y + 78, line, kBrown);
    g.DrawUiText(x + 113, y + 98, "Ingredients Needed:", kBrown);
    // Starting at 4 puts the first ingredient at y + 53 + 60 = y + 113, one line under its heading
    // at y + 98. n grows only for lines drawn, so unused ingredients leave no gaps.
    int n = 4;
    for (int k = 1; k <= BUILD_INGREDIENTS; ++k) {
        // Counts and found flags are numbered from 1 but names from 0, hence the k - 1 where the
        // name of the same ingredient is read.
        if (r->ingredientCount[k] == 0) continue;
        const COLORREF grey = page == PAGE_DETAIL ? RGB(150, 150, 150) : RGB(120, 120, 120);
        char name[CGame::ITEM_TEXT_SIZE];
        DisplayName(g, r->ingredient[k - 1], name);
        g.DrawUiText(x + 123, y + 53 + 15 * n++, name, r->ingredientFound[k] ? kBrown : grey);
    }
    if (page == PAGE_DETAIL) {
        if (!r->makeable) {
            Centred(g, x, x + box.width, y + 268, " There are not enough ingredients to", kText);
            Centred(g, x, x + box.width, y + 283, "manufacture. Needed materials are", kText);
            Centred(g, x, x + box.width, y + 298, "displayed in grey.", kText);
            DrawBack(g, x, y, x + 24, mouseX, mouseY);
            return;
        }
        DrawDetailSlots(g, box);
        Centred(g, x, x + box.width, y + 298, " Click MANUFACTURE button after", kText);
        Centred(g, x, x + box.width, y + 313, "dragging ingredients in the blanks", kText);
        Centred(g, x, x + box.width, y + 328, "to manufacture above item.", kText);
        DrawBack(g, x, y, x + 24, mouseX, mouseY);
        // text[4] is the stored answer of MatchRecipeIngredients, renewed when an item is dropped
        // in or taken out, so nothing is matched while drawing. The click handler tests the same
        // byte.
        if (box.text[4] == 1) {
            ButtonLabel(g, x + 152, y + 346, "Manufacture", OverManufacture(x, y, mouseX, mouseY));
        } else {
            g.DrawBitmapText(x + 152, y + 346, "Manufacture", 10, 10, 10);
        }
    } else {
        DrawDetailSlots(g, box);
        g.DrawUiText(x + 32, y + 298, " Manufacturing the items....", kText);
        g.DrawUiText(x + 32, y + 313, "Please wait until manufacture finishes.", kText);
        // The count waits at the fourth step until the request has left (a teleport pending
        // holds it back), so that it goes exactly once.
        if (g.gameFrameTime - static_cast<uint32_t>(box.v[16]) > ui::ANIMATION_STEP_MS) {
            // The click starts the count at 0, so step 4 comes after four intervals. Sending sets
            // it to 5, past the wait; it then runs on to 7 and stays there, and nothing in this
            // function leaves the page.
            if (box.text[1] < 7 && box.text[1] != 4) box.text[1] = static_cast<char>(box.text[1] + 1);
            // The field is signed, but the test above casts it back to unsigned, which restores
            // the same bits. The elapsed time therefore stays right even when the stored value
            // reads as negative.
            box.v[16] = static_cast<int32_t>(g.gameFrameTime);
        }
        if (box.text[1] == 4 && g.SendRequest(MSG_COMMAND, CMD_MANUFACTURE, 0, 0, 0, 0, r->name, 0)) box.text[1] = 5;
    }
}

// The slot positions a press looks at on the pages that take items, or null.
const Point* PressPoints(int page) {
    switch (page) {
        case PAGE_BOWL: return kBowlPress;
        case PAGE_DETAIL: return kDetailSlots;
        case PAGE_BENCH: return kBenchPress;
        default: return nullptr;
    }
}

// Pages that only list, animate or show a result fall to the default and take nothing. Together
// with the null from PressPoints this keeps the slots unchanged while an animation or its request
// is under way.
bool AcceptsKind(int page, int kind) {
    switch (page) {
        case PAGE_BOWL:
            return kind == ITEMKIND_NONE || kind == ITEMKIND_STACK || kind == ITEMKIND_EAT;
        case PAGE_DETAIL:
            return true;
        case PAGE_BENCH:
            return kind == ITEMKIND_NONE || kind == ITEMKIND_EQUIP || kind == ITEMKIND_STACK ||
                   kind == ITEMKIND_MATERIAL;
        default:
            return false;
    }
}

}  // namespace

// Rebuilds the list from the recipes whose skill level the player has reached, in the order of
// buildRecipes and packed without holes. A recipe may move to another index when the skill
// changes, so an index saved in text[0] can then name a different recipe or none, and a pointer
// from SelectedRecipe should not be held across this call.
void CGame::RebuildCraftableList() {
    DeleteTableEntries(buildableRecipes);
    int next = 0;
    for (const CBuildItem* recipe : buildRecipes) {
        if (!recipe || recipe->skillLevel > skillMastery[MANUFACTURING_SKILL]) continue;
        // A copy is made because the found and makeable flags depend on the bag and are kept per
        // list entry; the source recipe stays unmarked.
        auto* copy = new CBuildItem();
        std::memcpy(copy->name, recipe->name, sizeof copy->name);
        copy->skillLevel = recipe->skillLevel;
        copy->maxSkill = recipe->maxSkill;
        copy->sprite = recipe->sprite;
        copy->frame = recipe->frame;
        std::memcpy(copy->ingredient, recipe->ingredient, sizeof copy->ingredient);
        std::memcpy(copy->ingredientCount, recipe->ingredientCount, sizeof copy->ingredientCount);
        buildableRecipes[next++] = copy;

        // Each bag stack pays for the ingredients it matches out of what is left of it.
        int32_t remaining[MAX_BAG_ITEMS];
        for (int j = 0; j < MAX_BAG_ITEMS; ++j) remaining[j] = bagItems[j] ? bagItems[j]->count : 0;
        int satisfied = 0;
        for (int k = 1; k <= BUILD_INGREDIENTS; ++k) {
            const int32_t needed = copy->ingredientCount[k];
            // An unused ingredient counts as satisfied, so the total can be compared with
            // BUILD_INGREDIENTS whatever the length of the recipe. With two ingredients in use,
            // the other places bring the rest of the count.
            if (needed == 0) {
                ++satisfied;
                continue;
            }
            for (int j = 0; j < MAX_BAG_ITEMS; ++j) {
                const CItem* item = bagItems[j];
                if (!item || remaining[j] <= 0 || item->count < needed) continue;
                if (std::strncmp(item->name, copy->ingredient[k - 1], RECIPE_NAME_COMPARE) != 0) continue;
                copy->ingredientFound[k] = 1;
                remaining[j] -= needed;
                ++satisfied;
                break;
            }
        }
        copy->makeable = satisfied == BUILD_INGREDIENTS ? 1 : 0;
    }
}

// Gives 1 when each needed ingredient finds a slot of its own with the right name and a large
// enough count, and no slot is left over. The order of the slots does not matter, since each line
// searches all six and marks the one it takes. A missing recipe gives 0.
int CGame::MatchRecipeIngredients() {
    const CBuildItem* r = SelectedRecipe(*this);
    if (!r) return 0;
    const CDialogBox& box = dialogs[DLG_SKILL];
    bool used[SLOTS] = {};
    int lines = 0;
    for (int k = 1; k <= BUILD_INGREDIENTS; ++k) {
        const int32_t needed = r->ingredientCount[k];
        if (needed <= 0) continue;
        ++lines;
        bool found = false;
        for (int i = 0; i < SLOTS && !found; ++i) {
            const CItem* item = BagItem(*this, box.v[i]);
            if (used[i] || !item || item->count < needed) continue;
            if (std::strncmp(item->name, r->ingredient[k - 1], RECIPE_NAME_COMPARE) != 0) continue;
            used[i] = found = true;
        }
        if (!found) return 0;
    }
    int filled = 0;
    for (int i = 0; i < SLOTS; ++i) filled += box.v[i] != -1;
    // Extra items make the match fail: two ingredient lines with three filled slots give 0, even
    // when both lines were found.
    return lines == filled ? 1 : 0;
}

void CGame::DlgBoxDraw_SkillDlg(int mouseX, int mouseY, int wheel, int leftButton) {
    CDialogBox& box = dialogs[DLG_SKILL];
    switch (box.mode) {
        case PAGE_BOWL:
        case PAGE_MIXING:
        case PAGE_BENCH:
        case PAGE_CRAFTING:
            DrawBowlOrBench(*this, box, mouseX, mouseY);
            break;
        case PAGE_LIST:
            DrawList(*this, box, mouseX, mouseY, wheel, leftButton);
            break;
        case PAGE_DETAIL:
        case PAGE_MAKING:
        case PAGE_RESULT:
            DrawDetail(*this, box, mouseX, mouseY);
            break;
        default:
            break;
    }
}

void CGame::DlgBoxClick_SkillDlg(int mouseX, int mouseY) {
    CDialogBox& box = dialogs[DLG_SKILL];
    const int x = box.x, y = box.y;
    switch (box.mode) {
        case PAGE_BOWL:
            if (!OverTryNow(x, y, mouseX, mouseY)) return;
            box.mode = PAGE_MIXING;
            // The counter and the start time must be set together with the page, because the next
            // draw already runs the mixing animation from them.
            box.text[0] = 1;
            box.v[16] = static_cast<int32_t>(gameFrameTime);
            ClickSound(*this);
            PushEventLine("Mixing a potion...", TRADE_LINE_KIND, 1);
            PlaySoundEffect('E', 41, 0, 0);
            return;
        case PAGE_LIST:
            for (int i = 0; i < LIST_ROWS; ++i) {
                const int index = box.view + i;
                if (!Recipe(*this, index)) continue;
                // Row i answers on 14 pixels from y + 63 + 15 * i, so row 2 takes y + 93 to y +
                // 107.
                if (!In(mouseX, x + 49, x + 184) || !In(mouseY, y + 63 + 15 * i, y + 77 + 15 * i)) continue;
                // The choice is kept in one signed byte: rows past 127 cannot be chosen.
                if (index > 127) return;
                box.mode = PAGE_DETAIL;
                box.text[0] = static_cast<char>(index);
                ClickSound(*this);
                return;
            }
            return;
        case PAGE_DETAIL:
            if (OverBack(x, y, mouseX, mouseY)) {
                box.mode = PAGE_LIST;
                ClickSound(*this);
                // The order matters: the items are unlocked through the indices that the next call
                // wipes out.
                UnlockSlots(*this, box);
                EmptySlots(box);
                box.view = 0;
                box.text[4] = 0;
            } else if (OverManufacture(x, y, mouseX, mouseY)) {
                const CBuildItem* r = SelectedRecipe(*this);
                // Repeats the conditions under which the page draws the button as active, since
                // the click arrives at the same place when it is drawn grey.
                if (!r || !r->makeable || box.text[4] != 1) return;
                box.mode = PAGE_MAKING;
                box.text[1] = 0;
                box.v[16] = static_cast<int32_t>(gameFrameTime);
                ClickSound(*this);
                PlaySoundEffect('E', 44, 0, 0);
            }
            return;
        case PAGE_RESULT:
            if (!OverBack(x, y, mouseX, mouseY)) return;
            box.mode = PAGE_LIST;
            ClickSound(*this);
            // DrawResult reads v[0] as a product kind on this page, so the slots are emptied here
            // without being used as bag indices for unlocking.
            EmptySlots(box);
            box.view = 0;
            box.text[4] = 0;
            return;
        case PAGE_BENCH:
            if (!OverTryNow(x, y, mouseX, mouseY)) return;
            WriteDebugTag("Tag1 DlgBoxClick_SkillDlg");
            // Testing the first slot is enough for an empty bench, because a drop takes the lowest
            // free slot and the first item lands there.
            if (box.v[0] == -1) {
                PushEventLine("There is not enough crafting materials. Please put in more materials.",
                              TRADE_LINE_KIND, 1);
                ClickSound(*this);
                return;
            }
            box.mode = PAGE_CRAFTING;
            box.v[16] = static_cast<int32_t>(gameFrameTime);
            box.text[1] = 1;
            ClickSound(*this);
            PushEventLine("Crafting the item in progress", TRADE_LINE_KIND, 1);
            PlaySoundEffect('E', 51, 0, 0);
            return;
        default:
            return;
    }
}

// Finds the slot by the rectangle of the item's own picture, not by a fixed cell, so the edges of
// the hit area follow the sprite frame. A hit turns the slot's item into a drag and returns 1; 0
// means the press touched no item.
int CGame::DlgBoxPress_SkillDlg(int mouseX, int mouseY) {
    CDialogBox& box = dialogs[DLG_SKILL];
    const Point* at = PressPoints(box.mode);
    if (!at) return 0;
    for (int i = 0; i < SLOTS; ++i) {
        const int index = box.v[i];
        const CItem* item = BagItem(*this, index);
        CSprite* s = item ? ItemPictureSprite(*this, item) : nullptr;
        if (!s) continue;
        const int sx = box.x + at[i].x, sy = box.y + at[i].y;
        // The rectangle is kept in the sprite itself and changes with each computation, so it has
        // to be read before the sprite is used for another item.
        s->ComputeFrameRect(sx, sy, item->frame);
        const RECT& r = s->lastRect;
        if (!(mouseX > r.left && mouseX < r.right && mouseY > r.top && mouseY < r.bottom)) continue;
        box.v[i] = -1;
        Lock(*this, index, 0);
        dragKind = 2;
        dragId = static_cast<int16_t>(index);
        grabOffsetX = static_cast<int16_t>(mouseX - sx + 5);
        grabOffsetY = static_cast<int16_t>(mouseY - sy + 10);
        // Has to follow the emptying of the slot, or the match would still count the item that was
        // just taken out.
        if (box.mode == PAGE_DETAIL) box.text[4] = static_cast<char>(MatchRecipeIngredients());
        return 1;
    }
    return 0;
}

// Puts a dragged bag item into the first free slot. Checks that can refuse the item come before
// any change, so a refused drop leaves slots, locks and match flag untouched.
void CGame::DlgBoxDrop_SkillDlg() {
    CDialogBox& box = dialogs[DLG_SKILL];
    const int index = dragId;
    const CItem* item = ui::DroppedIngredient(*this);
    if (!item) return;
    const int page = box.mode;
    if (!AcceptsKind(page, item->kind)) return;
    if (item->kind == ITEMKIND_STACK && page != PAGE_BENCH) {
        int taken = 0;
        // One stack may fill several slots, but no more than it has pieces. A stack of 3 is
        // accepted while 0, 1 or 2 slots hold its index and ignored on the fourth drop.
        for (int i = 0; i < SLOTS; ++i) taken += box.v[i] == index;
        if (taken >= item->count) return;
    }
    int slot = 0;
    while (slot < SLOTS && box.v[slot] != -1) ++slot;
    if (slot == SLOTS) {
        PushEventLine("There is no more space for ingredients.", TRADE_LINE_KIND, 1);
        return;
    }
    box.v[slot] = index;
    if (page == PAGE_DETAIL) box.text[4] = static_cast<char>(MatchRecipeIngredients());
    // A stack of more than one stays unlocked so that it can be dragged in again; a single item is
    // marked in use, and a press on its slot releases it.
    if (!(item->kind == ITEMKIND_STACK && item->count > 1)) itemInUse[index] = 1;
}
