// The character window: the player's standing and numbers, the paper doll of the worn items,
// taking worn items into the hand or off, equipping a dropped item, and the three buttons.
#include <cstdio>
#include <cstring>
#include "core/game.h"
#include "world/notify_tables.h"
#include "core/item.h"
#include "core/message_ids.h"
#include "core/saturate.h"
#include "platform/sprite.h"
#include "ui/item_picture.h"

namespace {
constexpr int CHARACTER_SPRITE = 70;
constexpr int BUTTON_SPRITE = 71;
// A doll picture is found by adding to one of these bases: 0 for the body, 18 for the hair, 19 for
// the layer beneath the worn items, or a worn item's own sprite number. An item with sprite 12 is
// 212 on the male doll and 252 on the female.
constexpr int MALE_DOLL = 200;
constexpr int FEMALE_DOLL = 240;
constexpr int POSITIONS = CGame::EQUIP_SLOT_COUNT;

struct Point {
    int16_t x, y;
};
// Paper-doll places by equip position (index 0 unused), male and female.
constexpr Point MALE_PLACES[POSITIONS] = {{0, 0},     {72, 135}, {171, 290}, {171, 290}, {171, 290},
                                          {171, 290}, {35, 120}, {90, 170},  {57, 186},  {57, 186},
                                          {32, 193},  {98, 182}, {41, 137},  {171, 290}, {0, 0}};
// Offsets are from the dialog's top left corner. Positions 2 to 5 and 13 share 171, 290, the point
// at which the body itself is drawn; the female table differs from the male one at 1, 7, 8, 9 and
// 12.
constexpr Point FEMALE_PLACES[POSITIONS] = {{0, 0},     {72, 139}, {171, 290}, {171, 290}, {171, 290},
                                            {171, 290}, {35, 120}, {84, 175},  {60, 191},  {60, 191},
                                            {32, 193},  {98, 182}, {45, 143},  {171, 290}, {0, 0}};
// Drawing orders; the female order with a skirt draws position 5 before position 4.
constexpr int DRAW_ORDER[] = {12, 4, 3, 5, 2, 13, 7, 8, 9, 6, 10, 11, 1};
constexpr int SKIRT_DRAW_ORDER[] = {12, 5, 4, 3, 2, 13, 7, 8, 9, 6, 10, 11, 1};
// Press orders, the first hit winning.
constexpr int MALE_PRESS_ORDER[] = {1, 10, 11, 6, 9, 8, 7, 13, 2, 5, 3, 4, 12};
// Both press lists run roughly from the top layer down, since the search stops at the first hit.
// This one differs from the male list in testing 2 before 13.
constexpr int FEMALE_PRESS_ORDER[] = {1, 10, 11, 6, 9, 8, 7, 2, 13, 5, 3, 4, 12};
// Length of all four order arrays. The loops index them by this number alone, so a position added
// to one array has to be added to the others and counted here.
constexpr int DOLL_ITEMS = 13;

struct Button {
    int x, frame, dialog;
    int8_t mode;
};
// The buttons cover 15 to 89, 98 to 172 and 180 to 254 across, so they never overlap and the click
// handler can stop at its first hit.
constexpr Button BUTTONS[] = {{15, 4, DLG_QUEST, 1}, {98, 44, DLG_PARTY, 0}, {180, 10, DLG_LEVEL_UP, 0}};
constexpr int BUTTON_Y = 340;
constexpr int BUTTON_WIDTH = 74;
constexpr int BUTTON_HEIGHT = 20;

// Types 4 to 6 are the female ones, but any other number also gives false, so callers test HasDoll
// before relying on the answer.
bool IsMale(int type) { return type >= 1 && type <= 3; }
bool HasDoll(int type) { return type >= 1 && type <= 6; }

// The bag index worn at each position, from the bag items flagged worn.
void WornMap(const CGame& game, int worn[POSITIONS]) {
    // -1 marks an empty position. An entry of 0 or more always names a bag slot that holds an
    // item, which lets the callers use bagItems without a null test.
    for (int p = 0; p < POSITIONS; ++p) worn[p] = -1;
    for (int i = 0; i < MAX_BAG_ITEMS; ++i) {
        const CItem* item = game.bagItems[i];
        // If two worn items claim one position, the higher bag index wins. Position 0 is refused,
        // so worn[0] stays -1 and HoveredPosition can return 0 for no hit.
        if (item && game.itemEquipped[i] && item->equipPos > 0 && item->equipPos < POSITIONS) worn[item->equipPos] = i;
    }
}

bool WearsSkirt(const CGame& game, const int worn[POSITIONS]) {
    const int i = worn[EQUIP_ARMOR4];
    return i >= 0 && game.bagItems[i]->sprite == 12 && game.bagItems[i]->frame == 0;
}

const int* DrawOrderFor(const CGame& game, const int worn[POSITIONS]) {
    return !IsMale(game.playerType) && WearsSkirt(game, worn) ? SKIRT_DRAW_ORDER : DRAW_ORDER;
}

CSprite* DollSprite(CGame& game, const CItem& item) {
    CSprite** slot = game.SpriteSlot((IsMale(game.playerType) ? MALE_DOLL : FEMALE_DOLL) + item.sprite);
    return slot ? *slot : nullptr;
}

Point PlaceOf(const CGame& game, int position) {
    return IsMale(game.playerType) ? MALE_PLACES[position] : FEMALE_PLACES[position];
}

// The worn position under the cursor for a double click: the last hit in the plain drawing
// order (position 5 always after position 3); 0 none.
int HoveredPosition(CGame& game, const int worn[POSITIONS], int x, int y, int mouseX, int mouseY) {
    const int* order = DRAW_ORDER;
    int hovered = 0;
    for (int k = 0; k < DOLL_ITEMS; ++k) {
        const int p = order[k];
        if (worn[p] < 0) continue;
        const CItem& item = *game.bagItems[worn[p]];
        CSprite* s = DollSprite(game, item);
        const Point at = PlaceOf(game, p);
        if (s && s->HitTest(x + at.x, y + at.y, item.frame, mouseX, mouseY)) hovered = p;
    }
    return hovered;
}

bool InButton(const Button& b, int rx, int ry) {
    return rx >= b.x && rx <= b.x + BUTTON_WIDTH && ry >= BUTTON_Y && ry <= BUTTON_Y + BUTTON_HEIGHT;
}

// The sum is taken in 64 bits and then held to the 32-bit range, so it cannot wrap. Any bonus
// other than zero changes the colour of the text; vitality and charisma are passed 0 and keep the
// plain one.
void DrawStat(CGame& game, int left, int right, int top, int32_t value, int32_t bonus) {
    char text[16];
    std::snprintf(text, sizeof text, "%d", SaturateInt32(int64_t{value} + bonus));
    if (bonus) game.DrawUiTextCentred(left, right, top, text, 0, 0, 192);
    else game.DrawUiTextCentred(left, right, top, text, 45, 25, 25);
}
}  // namespace

// Worked wide and held to 0..INT32_MAX: the level, stats and bonuses come from the server.
int32_t CGame::MaxHitPoints() {
    // With strength 50, angelStr 5, vitality 20 and level 10 this is 55 / 2 = 27, plus 60, plus
    // 20, giving 107; the halving drops the remainder.
    return SaturateMaximum((int64_t{strength} + angelStr) / 2 + int64_t{vitality} * 3 + int64_t{level} * 2);
}
int32_t CGame::MaxMana() {
    return SaturateMaximum((int64_t{intelligence} + angelInt) / 2 + (int64_t{magic} + angelMag + level) * 2);
}
int32_t CGame::MaxStamina() { return SaturateMaximum((int64_t{strength} + angelStr + level) * 2); }

// Paints from back to front: panel, text, doll, buttons. The worn map is rebuilt from the bag on
// each call, so a change to itemEquipped shows at the next draw.
void CGame::DlgBoxDraw_CharacterDlg(int mouseX, int mouseY) {
    const int x = dialogs[DLG_CHARACTER].x, y = dialogs[DLG_CHARACTER].y;
    DrawInterfaceSprite(CHARACTER_SPRITE, x, y, 0, 0, transparentDialogs ? 1 : 0);
    char text[160];
    char part[64];

    // Name line and standing.
    std::snprintf(text, sizeof text, "%.10s : ", playerName);
    if (pkCount > 0) {
        std::snprintf(part, sizeof part, "Criminal (%d)", pkCount);
        std::strncat(text, part, sizeof text - std::strlen(text) - 1);
    }
    std::snprintf(part, sizeof part, "Contribution (%d)", contribution);
    std::strncat(text, part, sizeof text - std::strlen(text) - 1);
    std::snprintf(part, sizeof part, " Glory(%d)", gloryPoints);
    std::strncat(text, part, sizeof text - std::strlen(text) - 1);
    DrawUiTextCentred(x + 24, x + 252, y + 52, text, 45, 20, 20);

    if (!isCitizen) {
        std::snprintf(text, sizeof text, "Traveller");
    } else {
        const char* town = townSide == 1 ? "Torvale" : "Kessra";
        std::snprintf(text, sizeof text, "%s %s", town, isHunter ? "Civilian" : "Combatant");
    }
    if (guildRank >= 0) {
        char guild[sizeof guildName];
        // The copy gets a terminator in its last byte, so %s stops even if guildName fills its
        // whole array.
        std::memcpy(guild, guildName, sizeof guild);
        guild[sizeof guild - 1] = 0;
        std::snprintf(part, sizeof part, "(%s%s", guild, guildRank == 0 ? " Guildmaster)" : " Guildsman)");
        std::strncat(text, part, sizeof text - std::strlen(text) - 1);
    }
    DrawUiTextCentred(x, x + 275, y + 69, text, 45, 25, 25);

    // Numbers.
    std::snprintf(text, sizeof text, "%d", level);
    DrawUiTextCentred(x + 180, x + 250, y + 106, text, 45, 25, 25);
    // FormatThousands leaves its result in textBuffer, which the next call reuses, so each value
    // is drawn before another is formatted.
    FormatThousands(experience);
    DrawUiTextCentred(x + 180, x + 250, y + 125, textBuffer, 45, 25, 25);
    FormatThousands(static_cast<int32_t>(ExpToReachLevel(SaturateInt32(int64_t{level} + 1))));
    DrawUiTextCentred(x + 180, x + 250, y + 142, textBuffer, 45, 25, 25);
    std::snprintf(text, sizeof text, "%d/%d", hp, MaxHitPoints());
    DrawUiTextCentred(x + 180, x + 250, y + 173, text, 45, 25, 25);
    std::snprintf(text, sizeof text, "%d/%d", mp, MaxMana());
    DrawUiTextCentred(x + 180, x + 250, y + 191, text, 45, 25, 25);
    std::snprintf(text, sizeof text, "%d/%d", sp, MaxStamina());
    DrawUiTextCentred(x + 180, x + 250, y + 208, text, 45, 25, 25);
    // A percentage outside 50 to 1000 counts as 100. Strength 50, angelStr 5 and level 10 then
    // give 65 * 100 * 5 / 100 = 325; at 150 percent it is 487, as the division comes last and
    // drops the half.
    const int64_t capacity =
        weightCapacityPercent >= 50 && weightCapacityPercent <= 1000 ? weightCapacityPercent : 100;
    const int64_t limit = (static_cast<int64_t>(strength) + angelStr + level) * capacity * 5 / 100;
    std::snprintf(text, sizeof text, "%d/%lld", BagWeight() / 100, static_cast<long long>(limit));
    DrawUiTextCentred(x + 180, x + 250, y + 240, text, 45, 25, 25);
    std::snprintf(text, sizeof text, "%d", enemyKills);
    DrawUiTextCentred(x + 180, x + 250, y + 257, text, 45, 25, 25);
    DrawStat(*this, x + 48, x + 82, y + 285, strength, angelStr);
    DrawStat(*this, x + 48, x + 82, y + 302, dexterity, angelDex);
    DrawStat(*this, x + 135, x + 167, y + 285, intelligence, angelInt);
    DrawStat(*this, x + 135, x + 167, y + 302, magic, angelMag);
    DrawStat(*this, x + 218, x + 251, y + 285, vitality, 0);
    DrawStat(*this, x + 218, x + 251, y + 302, charisma, 0);

    // Paper doll.
    if (HasDoll(playerType)) {
        const bool male = IsMale(playerType);
        const int base = male ? MALE_DOLL : FEMALE_DOLL;
        const int dollX = x + 171, dollY = y + 290;
        const uint32_t time = gameFrameTime;
        int worn[POSITIONS];
        WornMap(*this, worn);
        // The frame runs from 0 to 2 for either doll: types 1 to 3 subtract 1, types 4 to 6
        // subtract 4.
        if (CSprite** body = SpriteSlot(base); body && *body) {
            (*body)->Blit_Keyed(dollX, dollY, playerType - (male ? 1 : 4), time);
        }
        // Packed in groups of four bits: the lowest is the frame of the under layer, the next the
        // hair tint, the third the hair frame. 0x0321 means under frame 1, tint 2, hair frame 3.
        const int appr = playerAppr[0];
        if (worn[EQUIP_ARMOR1] < 0) {
            int dR = 0, dG = 0, dB = 0;
            GetTintOffsets((appr >> 4) & 0x0F, &dR, &dG, &dB);
            if (CSprite** hair = SpriteSlot(base + 18); hair && *hair) {
                (*hair)->Blit_Tinted(dollX, dollY, (appr >> 8) & 0x0F, dR, dG, dB, time);
            }
        }
        if (CSprite** under = SpriteSlot(base + 19); under && *under) {
            (*under)->Blit_Keyed(dollX, dollY, appr & 0x0F, time);
        }
        const int* order = DrawOrderFor(*this, worn);
        // The loop keeps overwriting these, so they end as the topmost item under the cursor. The
        // highlight is drawn after the loop so that no later item covers it.
        CSprite* hoveredSprite = nullptr;
        int hoveredX = 0, hoveredY = 0, hoveredFrame = 0;
        for (int k = 0; k < DOLL_ITEMS; ++k) {
            const int p = order[k];
            if (worn[p] < 0) continue;
            const CItem& item = *bagItems[worn[p]];
            CSprite* s = DollSprite(*this, item);
            if (!s) continue;
            const Point at = PlaceOf(*this, p);
            ui::DrawItemPicture(*this, s, x + at.x, y + at.y, item.frame, itemInUse[worn[p]] != 0, item.colour, false);
            if (s->HitTest(x + at.x, y + at.y, item.frame, mouseX, mouseY)) {
                hoveredSprite = s;
                hoveredX = x + at.x;
                hoveredY = y + at.y;
                hoveredFrame = item.frame;
            }
        }
        if (hoveredSprite) hoveredSprite->Blit_Additive100(hoveredX, hoveredY, hoveredFrame, time);
    }

    // Buttons.
    for (const Button& b : BUTTONS) {
        const int frame = InButton(b, mouseX - x, mouseY - y) ? b.frame + 1 : b.frame;
        DrawInterfaceSprite(BUTTON_SPRITE, x + b.x, y + BUTTON_Y, frame, 0, transparentDialogs ? 1 : 0);
    }
}

void CGame::DlgBoxClick_CharacterDlg(int mouseX, int mouseY) {
    const int rx = mouseX - dialogs[DLG_CHARACTER].x, ry = mouseY - dialogs[DLG_CHARACTER].y;
    for (const Button& b : BUTTONS) {
        if (!InButton(b, rx, ry)) continue;
        OpenDialog(b.dialog, b.mode, 0, 0, nullptr);
        CloseDialog(DLG_CHARACTER);
        PlaySoundEffect('E', 14, 5, 0);
        return;
    }
}

// Returns 1 only when a worn item was taken into the hand. While the quantity dialog is open, or
// when the player type has no doll, nothing can be picked up.
int CGame::DlgBoxPress_CharacterDlg(int mouseX, int mouseY) {
    if (dialogEnabled[DLG_QUANTITY] || !HasDoll(playerType)) return 0;
    const int x = dialogs[DLG_CHARACTER].x, y = dialogs[DLG_CHARACTER].y;
    int worn[POSITIONS];
    WornMap(*this, worn);
    const int* order = IsMale(playerType) ? MALE_PRESS_ORDER : FEMALE_PRESS_ORDER;
    for (int k = 0; k < DOLL_ITEMS; ++k) {
        const int p = order[k];
        if (worn[p] < 0) continue;
        const CItem& item = *bagItems[worn[p]];
        CSprite* s = DollSprite(*this, item);
        const Point at = PlaceOf(*this, p);
        if (!s || !s->HitTest(x + at.x, y + at.y, item.frame, mouseX, mouseY)) continue;
        // dragId is a bag index, not an equip position; the double click and drop handlers read it
        // later.
        dragKind = 2;
        dragId = static_cast<int16_t>(worn[p]);
        grabOffsetX = 0;
        grabOffsetY = 0;
        return 1;
    }
    return 0;
}

void CGame::DlgBoxDblClick_CharacterDlg(int mouseX, int mouseY) {
    if (dialogEnabled[DLG_QUANTITY] || !HasDoll(playerType)) return;
    const int x = dialogs[DLG_CHARACTER].x, y = dialogs[DLG_CHARACTER].y;
    int worn[POSITIONS];
    WornMap(*this, worn);
    const int p = HoveredPosition(*this, worn, x, y, mouseX, mouseY);
    if (p == 0) return;
    const int index = worn[p];
    const CItem& item = *bagItems[index];
    if (item.kind == ITEMKIND_STACK || item.kind == ITEMKIND_STACK_USE || item.kind == ITEMKIND_EAT) return;
    if (item.count >= 2) return;
    // In this state the double click sends a repair query for the item under the cursor and leaves
    // it worn.
    if (dialogEnabled[DLG_SHOP] && !dialogEnabled[DLG_SELL_REPAIR] && dialogs[DLG_NPC_CONTEXT].v[2] == 24) {
        SendRequest(MSG_COMMAND, CMD_REPAIR_QUERY, 0, index, 24, 0, item.name, dialogs[DLG_NPC_CONTEXT].v[3]);
        return;
    }
    // The item released is the one named by dragId, which the press handler stores, and it must
    // still be worn. The hand is emptied afterwards so the item is not left being dragged.
    if (dragId >= 0 && dragId < MAX_BAG_ITEMS && bagItems[dragId] && itemEquipped[dragId]) {
        ReleaseEquippedItem(dragId);
        dragKind = 0;
        dragId = 0;
    }
}

void CGame::DlgBoxDrop_CharacterDlg() {
    if (dragId < 0 || dragId >= MAX_BAG_ITEMS) return;
    UseOrEquipItem(dragId);
}

// Takes the item off locally without waiting for an answer: the message, bonus and flags change in
// this call, and the server is sent CMD_RELEASE_ITEM. The item itself stays in bagItems.
void CGame::ReleaseEquippedItem(int bagIndex) {
    if (bagIndex < 0 || bagIndex >= MAX_BAG_ITEMS || !bagItems[bagIndex]) return;
    const CItem& item = *bagItems[bagIndex];
    ui::DialogLine(*this, "Item %s: equipment has been released.", &item);
    PlaySoundEffect('E', std::strncmp(item.name, "AngelicPendant", 14) == 0 ? 53 : 29, 0, 0);
    if (item.equipPos >= 11 && item.kind == ITEMKIND_EQUIP) {
        struct Pendant {
            const char* name;
            int32_t CGame::*bonus;
        };
        static constexpr Pendant pendants[] = {{"AngelicPandent(STR)", &CGame::angelStr},
                                               {"AngelicPandent(DEX)", &CGame::angelDex},
                                               {"AngelicPandent(INT)", &CGame::angelInt},
                                               {"AngelicPandent(MAG)", &CGame::angelMag}};
        // The comparison covers only the table name's length, so an item name with more text after
        // it still matches. The bonus goes to zero at once, and the stat is drawn without it from
        // then on.
        for (const Pendant& pendant : pendants) {
            if (std::strncmp(item.name, pendant.name, std::strlen(pendant.name)) == 0) this->*pendant.bonus = 0;
        }
    }
    SendRequest(MSG_COMMAND, CMD_RELEASE_ITEM, 0, bagIndex, 0, 0, nullptr, 0);
    itemEquipped[bagIndex] = 0;
    if (item.equipPos < EQUIP_SLOT_COUNT) equipSlots[item.equipPos] = -1;
}
