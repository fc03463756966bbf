// Character composition from body and equipment layers.
#include "render/character_draw.h"
#include "core/game.h"
#include "platform/sprite.h"
#include "render/draw_object.h"
#include "platform/msg.h"
#include "world/map_data.h"
#include <cstring>

// Indexed by direction 1 to 8; entry 0 serves a direction out of range. A 1 draws the weapon
// before the shadow and body, a 0 draws it last.
const int8_t weaponBehindByDir[9] = {0, 1, 0, 0, 0, 0, 0, 1, 1};
// The values say when DrawComposedFigure draws the mantle: 0 before the underwear, 2 between helm
// and shield, 1 after the shield.
const int8_t mantleLayerByDir[9] = {0, 1, 1, 1, 0, 0, 0, 2, 2};
const int8_t mantleLayerByDirRun[9] = {0, 1, 1, 1, 1, 1, 1, 1, 1};
const int8_t mantleLayerAfterHelm[9] = {2, 2, 2, 2, 2, 2, 2, 2, 2};

namespace {

// One past the last slot; the effect sprites close the slot numbering.
constexpr int SPRITE_SLOTS_END = SPR_EFFECT + SPRITE_EFFECT_COUNT;

int Nibble(uint32_t word, int shift) { return static_cast<int>((word >> shift) & 0xF); }

}  // namespace

bool CastsShadow(int ownerType) {
    switch (ownerType) {
        case 10: case 35: case 50: case 51: case 60: case 65: case 81: case 91: return false;
        default: return true;
    }
}

// A layer that is not worn has slot -1 and gives null here, so callers pass layer slots without
// testing them first.
CSprite* SpriteAtSlot(CGame& game, int slot) {
    if (slot < 0 || slot >= SPRITE_SLOTS_END) return nullptr;
    if (slot < SPRITE_GENERAL_COUNT) return game.sprites[slot];
    if (slot < SPR_EFFECT) return game.tileSprites[slot - SPR_TILE];
    return game.effectSprites[slot - SPR_EFFECT];
}

// Turns an object's type, direction and packed appearance words into sprite slots, frames and
// colour numbers. It draws nothing itself; DrawComposedFigure takes the result.
void ComposeCharacterLayers(const CDrawObject& object, int bodyMotion, int weaponMotion, int monsterMotion,
                            int framesPerDir, int frame, CharacterLayers* out) {
    CharacterLayers& l = *out;
    l = CharacterLayers{};
    // 0 is a valid slot, so an absent layer has to be marked with -1.
    l.body = l.underwear = l.hair = l.armor = l.upper = l.legs = l.boots = l.mantle = l.helm = l.weapon = l.shield = -1;
    const int type = object.ownerType;
    const int dir = object.dir;
    l.dir = dir;
    l.bodyFrame = frame;
    // A body has one sprite per direction, while most equipment sprites hold all eight directions
    // in a row. With 8 frames per direction, direction 3 and frame 2 give layer frame 2 + 8 * 2 =
    // 18.
    l.layerFrame = frame + framesPerDir * (dir - 1);
    // With a bad direction all slots stay -1, so no layer is drawn.
    if (dir < 1 || dir > 8) return;
    if (type < 1 || type > 6) {
        if (type < 0) return;
        // Each type takes 56 slots, 8 for each motion. Type 10, motion 2, direction 3 lies 560 +
        // 16 + 2 = 578 slots after SPR_MONSTER.
        const int slot = SPR_MONSTER + 56 * type + 8 * monsterMotion + dir - 1;
        // A larger number would land among the tile sprites, so the body is left out instead.
        if (slot < SPRITE_GENERAL_COUNT) l.body = slot;
        return;
    }
    l.human = 1;
    const uint16_t a1 = static_cast<uint16_t>(object.appr[0]);
    const uint16_t a2 = static_cast<uint16_t>(object.appr[1]);
    const uint16_t a3 = static_cast<uint16_t>(object.appr[2]);
    const uint16_t a4 = static_cast<uint16_t>(object.appr[3]);
    const bool female = type >= 4;
    const int offset = female ? SPR_FEMALE_OFFSET : 0;
    // Each variant takes 15 slots, one for each body motion: variant 2 in motion 3 is base + 33.
    auto layer = [&](int base, int variant) { return offset + base + 15 * variant + bodyMotion; };

    // Bodies need a slot for each direction as well. Type 4, motion 2, direction 5 gives 8 * 62 +
    // 4 = 500 slots after SPR_BODY.
    l.body = SPR_BODY + 8 * (15 * type + bodyMotion) + dir - 1;
    l.underwear = layer(SPR_UNDERWEAR, a1 & APPR1_UNDERWEAR);
    // A helm replaces the hair, so exactly one of the two layers is set.
    const int helm = (a3 & APPR3_HELM) >> 4;
    if (helm) l.helm = layer(SPR_HELM, helm);
    else l.hair = layer(SPR_HAIR, (a1 & APPR1_HAIR_STYLE) >> 8);
    l.hairTint = (a1 & APPR1_HAIR_COLOUR) >> 4;
    const int armor = (a3 & APPR3_ARMOR) >> 12;
    // Bit 0x80 of the fourth word hides armour that is worn.
    if (armor && !(a4 & 0x80)) l.armor = layer(SPR_ARMOR, armor);
    const int upper = a3 & APPR3_UPPER;
    if (upper) l.upper = layer(SPR_UPPER, upper);
    const int legs = (a3 & APPR3_LEGS) >> 8;
    if (legs) l.legs = layer(SPR_LEGS, legs);
    // Legs variant 1 on a female figure changes the drawing order of the boots.
    l.skirt = female && legs == 1;
    const int boots = (a4 & APPR4_BOOTS) >> 12;
    if (boots) l.boots = layer(SPR_BOOTS, boots);
    const int mantle = (a4 & APPR4_MANTLE) >> 8;
    if (mantle) l.mantle = layer(SPR_MANTLE, mantle);
    const int weapon = (a2 & APPR2_WEAPON) >> 4;
    if (weapon) {
        // Weapons have a sprite per direction, like bodies, and so are drawn with bodyFrame.
        // Weapon 3, motion 2, direction 1 lies 192 + 16 = 208 slots after the weapon base.
        const int slot = offset + SPR_WEAPON + 64 * weapon + 8 * weaponMotion + dir - 1;
        if (slot < SPRITE_GENERAL_COUNT) l.weapon = slot;
    }
    const int shield = a2 & APPR2_SHIELD;
    // The direction is missing from the shield's slot because layerFrame already selects it.
    if (shield) l.shield = offset + SPR_SHIELD + 8 * shield + weaponMotion;

    const uint32_t colour = static_cast<uint32_t>(object.colour);
    // A colour number of 0 means that the layer is drawn untinted.
    l.weaponColour = Nibble(colour, APPRCOL_WEAPON);
    l.shieldColour = Nibble(colour, APPRCOL_SHIELD);
    l.armorColour = Nibble(colour, APPRCOL_ARMOR);
    l.mantleColour = Nibble(colour, APPRCOL_MANTLE);
    l.upperColour = Nibble(colour, APPRCOL_UPPER);
    l.legsColour = Nibble(colour, APPRCOL_LEGS);
    l.bootsColour = Nibble(colour, APPRCOL_BOOTS);
    l.helmColour = Nibble(colour, APPRCOL_HELM);
}

CSprite* EffectSprite(CGame& game, int k) {
    if (k < 0 || k >= SPRITE_EFFECT_COUNT) return nullptr;
    return game.effectSprites[k];
}

void FrozenOffsets(const CGame& game, int* dR, int* dG, int* dB) {
    *dR = game.itemColourR[10] - game.itemColourR[0] / 2;
    *dG = game.itemColourG[10] - game.itemColourG[0] / 2;
    *dB = game.itemColourB[10] - game.itemColourB[0] / 2;
}

void SwingOffsets(const CGame& game, int* dR, int* dG, int* dB) {
    *dR = game.itemColourR[10] - game.itemColourR[0] / 3;
    *dG = game.itemColourG[10] - game.itemColourG[0] / 3;
    *dB = game.itemColourB[10] - game.itemColourB[0] / 3;
}

// Draws from back to front, so the order of the calls decides what covers what. Returns the body
// sprite, or null if there is none; the equipment of a human figure is drawn even then.
CSprite* DrawComposedFigure(CGame& game, const CharacterLayers& l, int x, int y, uint32_t time,
                            const FigureStyle& style) {
    CSprite* body = SpriteAtSlot(game, l.body);
    const int pulse = game.glarePulse;
    // One equipment layer: additive 25 % on a translucent figure, keyed in its own colours, or
    // tinted by its colour nibble.
    auto drawLayer = [&](int slot, int frame, int nibble, bool weapon) {
        CSprite* s = SpriteAtSlot(game, slot);
        if (!s) return;
        // Tested first, so a translucent figure shows none of its equipment colours.
        if (style.translucent) {
            s->Blit_Additive25(x, y, frame, time);
            return;
        }
        if (!style.useColours) nibble = 0;
        if (nibble == 0) {
            s->Blit_Keyed(x, y, frame, time);
            return;
        }
        const uint16_t* r = weapon ? game.weaponColourR : game.itemColourR;
        const uint16_t* g = weapon ? game.weaponColourG : game.itemColourG;
        const uint16_t* b = weapon ? game.weaponColourB : game.itemColourB;
        // A tint is the difference from item colour 0, and this holds for the weapon palette too.
        s->Blit_Tinted(x, y, frame, r[nibble] - game.itemColourR[0], g[nibble] - game.itemColourG[0],
                       b[nibble] - game.itemColourB[0], time);
    };
    // The weapon, then its glare: a second additive pass by the (adjusted) glare code.
    auto drawWeapon = [&]() {
        drawLayer(l.weapon, l.bodyFrame, l.weaponColour, true);
        CSprite* s = SpriteAtSlot(game, l.weapon);
        if (!s) return;
        int g = style.glare ? style.weaponGlare : 0;
        if (style.glare) game.AdjustWeaponGlare(style.useColours ? l.weaponColour : 0, l.weapon, g);
        // Codes 1, 2 and 3 pulse in red, green and blue.
        if (g >= 1 && g <= 3) {
            s->Blit_AdditiveTinted(x, y, l.bodyFrame, g == 1 ? pulse : 0, g == 2 ? pulse : 0, g == 3 ? pulse : 0, time);
        } else if (g >= 11 && g <= 13) {
            // Codes 11 to 13 scale the pulse by 1 to 3, and 13 is drawn twice. A pulse of 12 with
            // code 12 gives a = 24, so red 16, green 6 and blue 32.
            const int a = pulse * (g - 10);
            for (int pass = 0; pass < (g == 13 ? 2 : 1); ++pass) {
                s->Blit_AdditiveTinted(x, y, l.bodyFrame, 2 * a / 3, a / 4, 4 * a / 3, time);
            }
        }
        if (style.swingAfterimage) {
            // The afterimage uses frame 2 whatever frame the body is in.
            int dR, dG, dB;
            SwingOffsets(game, &dR, &dG, &dB);
            s->Blit_AdditiveTinted(x, y, 2, dR, dG, dB, time);
        }
    };
    auto drawShield = [&]() {
        // The flash stands in for the shield and its glare.
        if (style.shieldFlash) {
            if (CSprite* flash = EffectSprite(game, 45)) flash->Blit_Additive100(x - 13, y - 34, 0, time);
            return;
        }
        drawLayer(l.shield, l.layerFrame, l.shieldColour, false);
        CSprite* s = SpriteAtSlot(game, l.shield);
        if (!style.glare || !s) return;
        const int g = style.shieldGlare;
        if (g == 1) {
            if (CSprite* flash = EffectSprite(game, 45)) flash->Blit_Additive100(x - 13, y - 34, 0, time);
        }
        // Codes 1 and 2 both pulse in green, and 1 has the flash as well; 3 pulses in blue.
        if (g == 1 || g == 2) s->Blit_AdditiveTinted(x, y, l.layerFrame, 0, pulse, 0, time);
        else if (g == 3) s->Blit_AdditiveTinted(x, y, l.layerFrame, 0, 0, pulse, time);
    };
    // A direction out of range falls back to entry 0, which keeps the table reads in bounds.
    const int dir = l.dir >= 0 && l.dir <= 8 ? l.dir : 0;
    const int mantlePosition = style.mantleTable ? style.mantleTable[dir] : 0;
    const bool weaponBehind = weaponBehindByDir[dir] != 0;

    if (weaponBehind) drawWeapon();
    if (body && style.shadow) {
        // A negative setting leaves the choice to the position: the shadow is clipped when x is
        // below 50.
        const bool clipped = style.shadowClipped >= 0 ? style.shadowClipped != 0 : x < 50;
        if (clipped) body->Blit_ShadowClipped(x, y, l.bodyFrame, time);
        else body->Blit_Shadow(x, y, l.bodyFrame, time);
    }
    // Drawn after the shadow and before the body, so the figure stands in front of the light.
    if (style.sphereLight) {
        if (CSprite* light = EffectSprite(game, 0)) light->Blit_Additive100(style.sphereX, style.sphereY, 1, time);
    }
    if (body) {
        switch (style.bodyBlend) {
            case BodyBlend::Keyed: body->Blit_Keyed(x, y, l.bodyFrame, time); break;
            case BodyBlend::Additive100: body->Blit_Additive100(x, y, l.bodyFrame, time); break;
            case BodyBlend::Additive70: body->Blit_Additive70(x, y, l.bodyFrame, time); break;
            case BodyBlend::Alpha50: body->Blit_Alpha50(x, y, l.bodyFrame, time); break;
            case BodyBlend::Frozen: {
                int dR, dG, dB;
                FrozenOffsets(game, &dR, &dG, &dB);
                body->Blit_Tinted(x, y, l.bodyFrame, dR, dG, dB, time);
                break;
            }
        }
    }
    // Other figures consist of a body alone.
    if (!l.human) return body;
    if (mantlePosition == 0) drawLayer(l.mantle, l.layerFrame, l.mantleColour, false);
    if (CSprite* under = SpriteAtSlot(game, l.underwear)) {
        if (style.translucent || style.underwearAlpha) under->Blit_Alpha50(x, y, l.layerFrame, time);
        else under->Blit_Keyed(x, y, l.layerFrame, time);
    }
    if (CSprite* hair = SpriteAtSlot(game, l.hair)) {
        int dR = 0, dG = 0, dB = 0;
        GetTintOffsets(l.hairTint, &dR, &dG, &dB);
        hair->Blit_Tinted(x, y, l.layerFrame, dR, dG, dB, time);
    }
    // With a skirt the boots come before the legs, so that the skirt falls over them; otherwise
    // they are drawn over the legs and the upper layer.
    if (l.skirt) drawLayer(l.boots, l.layerFrame, l.bootsColour, false);
    drawLayer(l.legs, l.layerFrame, l.legsColour, false);
    drawLayer(l.upper, l.layerFrame, l.upperColour, false);
    if (!l.skirt) drawLayer(l.boots, l.layerFrame, l.bootsColour, false);
    drawLayer(l.armor, l.layerFrame, l.armorColour, false);
    drawLayer(l.helm, l.layerFrame, l.helmColour, false);
    if (mantlePosition == 2) drawLayer(l.mantle, l.layerFrame, l.mantleColour, false);
    drawShield();
    if (mantlePosition == 1) drawLayer(l.mantle, l.layerFrame, l.mantleColour, false);
    if (!weaponBehind) drawWeapon();
    return body;
}

// Decides whether a figure may be seen. An invisible one is shown only to its own player and to
// those with relation 1. The translucent flag is only ever set, so the caller must clear it
// beforehand.
bool FigureShown(CGame& game, const CDrawObject& object, bool* translucent) {
    if (!(object.status & STATUS_INVISIBLE)) return true;
    if (std::strncmp(object.name, game.playerName, 10) == 0 || game.RelationTo(object.status) == 1) {
        *translucent = true;
        return true;
    }
    return false;
}

void DrawAttachedEffect(CGame& game, const CDrawObject& object, int x, int y, uint32_t time) {
    // Any other kind gives -1, for which EffectSprite returns null.
    const int k = object.effectKind == 1 ? 26 : object.effectKind == 2 ? 27 : -1;
    if (CSprite* s = EffectSprite(game, k)) s->Blit_Additive100(x, y, object.effectFrame, time);
}

void DrawObjectCaption(CGame& game, const CDrawObject& object, int x, int y) {
    if (object.name[0] == 0) return;
    if (object.ownerType >= 1 && object.ownerType <= 6) game.DrawPlayerCaption(static_cast<int16_t>(x), static_cast<int16_t>(y));
    else game.DrawMonsterCaption(static_cast<int16_t>(x), static_cast<int16_t>(y));
}

// Moves the object's floating text along with it, or clears the map cell's link once the text is
// gone.
void FollowFloatingText(CGame& game, const CDrawObject& object, int cellX, int cellY, int x, int y, bool corpse) {
    if (object.chatIndex == 0) return;
    const int k = object.chatIndex;
    CMsg* text = k > 0 && k < MAX_FLOATING_TEXTS ? game.floatingTexts[k] : nullptr;
    // The entry may hold another object's text by now, so its owner is compared before it is
    // moved.
    if (text && text->objectId == object.objectId) {
        text->x = static_cast<int16_t>(x);
        text->y = static_cast<int16_t>(y);
        return;
    }
    if (!game.mapData) return;
    if (corpse) game.mapData->DropCorpseChat(cellX, cellY);
    else game.mapData->DropObjectChat(cellX, cellY);
}

RECT BodyRectOf(CGame& game, int bodySlot) {
    if (CSprite* body = SpriteAtSlot(game, bodySlot)) return body->lastRect;
    RECT empty;
    // A top of -1 marks the rectangle as empty, and MouseInRect tests for it.
    empty.left = empty.right = empty.bottom = 0;
    empty.top = -1;
    return empty;
}

int MouseInRect(const RECT& r, int mouseX, int mouseY) {
    if (r.top == -1) return 0;
    // The edges do not count as inside.
    return mouseX > r.left && mouseX < r.right && mouseY > r.top && mouseY < r.bottom ? 1 : 0;
}

void DrawBerserkOverlay(CGame& game, int bodySlot, int x, int y, int frame, uint32_t time) {
    // Taking 5 from green and blue shifts the body towards red.
    if (CSprite* body = SpriteAtSlot(game, bodySlot)) body->Blit_AdditiveTinted(x, y, frame, 0, -5, -5, time);
}

bool IsArmed(const CDrawObject& o) { return (static_cast<uint16_t>(o.appr[1]) & APPR2_STANCE) != 0; }

void DrawEffectAt(CGame& game, int k, int x, int y, int frame, uint32_t time, bool additive100) {
    CSprite* s = EffectSprite(game, k);
    if (!s) return;
    if (additive100) s->Blit_Additive100(x, y, frame, time);
    else s->Blit_Additive70(x, y, frame, time);
}

// Six fixed parts share frame q; two more change place with the direction and run on the object's
// own effect frame.
void DrawBossExtras(CGame& game, const CDrawObject& o, int x0, int y0, int q, uint32_t time) {
    static const int PARTS[6][3] = {{154, -50, -50}, {155, -20, -80}, {156, 70, -50},
                                    {157, -30, 0},   {158, -60, 90},  {159, 65, 85}};
    for (const auto& p : PARTS) DrawEffectAt(game, p[0], x0 + p[1], y0 + p[2], q, time, false);
    static const int BY_DIR[9][4] = {{0, 0, 0, 0},       {0, 108, -50, 10}, {0, 95, -70, 10},
                                     {0, 105, -90, 10},  {-35, 100, -80, 10}, {0, 95, -65, -5},
                                     {45, 95, -31, 10},  {40, 110, -30, 10}, {20, 110, -20, 16}};
    // The six parts are already drawn by now; a bad direction drops only the last two.
    if (o.dir < 1 || o.dir > 8) return;
    // The first pair of offsets belongs to effect 153, the second to 164. Direction 4 puts them at
    // (-35, 100) and (-80, 10) from the origin.
    const int* d = BY_DIR[static_cast<int>(o.dir)];
    // The two loops differ in length: effect frame 30 shows frame 2 here and frame 0 in the next.
    DrawEffectAt(game, 153, x0 + d[0], y0 + d[1], o.effectFrame % 28, time, false);
    DrawEffectAt(game, 164, x0 + d[2], y0 + d[3], o.effectFrame % 15, time, false);
}
