// Composition of a character figure from its body and equipment layers: the sprite-slot
// arithmetic, the direction tables and the layer order shared by the lobby figure and the world
// drawers.
#pragma once
#include "world/owner_types.h"
#include <cstdint>
#include "host/win_types.h"

class CSprite;
class CGame;
struct CDrawObject;

// Sprite-slot bases of the character layers (the loading screen fills these slots).
constexpr int SPR_BODY = 380;
constexpr int SPR_UNDERWEAR = 1400;
constexpr int SPR_HAIR = 1600;
constexpr int SPR_ARMOR = 1800;
constexpr int SPR_UPPER = 2100;
constexpr int SPR_LEGS = 2300;
constexpr int SPR_BOOTS = 2500;
constexpr int SPR_MANTLE = 2600;
constexpr int SPR_HELM = 2800;
constexpr int SPR_WEAPON = 3000;
constexpr int SPR_SHIELD = 6500;
constexpr int SPR_FEMALE_OFFSET = 10000;
constexpr int SPR_ANGEL = 10800;  // four companion angels of 50 slots each
constexpr int SPR_MONSTER = 16440;
constexpr int SPR_TILE = 25000;
constexpr int SPR_EFFECT = 26000;

// Appearance word masks (word 1 is appr[0]).
constexpr uint16_t APPR1_UNDERWEAR = 0x000F;
constexpr uint16_t APPR1_HAIR_COLOUR = 0x00F0;
constexpr uint16_t APPR1_HAIR_STYLE = 0x0F00;
constexpr uint16_t APPR2_SHIELD = 0x000F;
constexpr uint16_t APPR2_WEAPON = 0x0FF0;
constexpr uint16_t APPR2_STANCE = 0xF000;
constexpr uint16_t APPR3_UPPER = 0x000F;
constexpr uint16_t APPR3_HELM = 0x00F0;
constexpr uint16_t APPR3_LEGS = 0x0F00;
constexpr uint16_t APPR3_ARMOR = 0xF000;
constexpr uint16_t APPR4_SHIELD_GLARE = 0x0003;
constexpr uint16_t APPR4_WEAPON_GLARE = 0x000C;
constexpr uint16_t APPR4_EFFECT = 0x00F0;
constexpr uint16_t APPR4_MANTLE = 0x0F00;
constexpr uint16_t APPR4_BOOTS = 0xF000;

// Colour-word nibbles: the bit position of each field.
constexpr int APPRCOL_WEAPON = 28;
constexpr int APPRCOL_SHIELD = 24;
constexpr int APPRCOL_ARMOR = 20;
constexpr int APPRCOL_MANTLE = 16;
constexpr int APPRCOL_UPPER = 12;
constexpr int APPRCOL_LEGS = 8;
constexpr int APPRCOL_BOOTS = 4;
constexpr int APPRCOL_HELM = 0;

// Body motions of the human bodies.
constexpr int BMOTION_STAND = 0;
constexpr int BMOTION_STAND_ARMED = 1;
constexpr int BMOTION_WALK = 2;
constexpr int BMOTION_WALK_ARMED = 3;
constexpr int BMOTION_RUN = 4;
constexpr int BMOTION_ATTACK = 5;
constexpr int BMOTION_ATTACK_MELEE = 6;
constexpr int BMOTION_ATTACK_BOW = 7;
constexpr int BMOTION_CAST = 8;
constexpr int BMOTION_PICKUP = 9;
constexpr int BMOTION_DAMAGED = 10;
constexpr int BMOTION_DYING = 11;

// Status bits the drawers read.
constexpr uint32_t STATUS_INVISIBLE = 0x10;
constexpr uint32_t STATUS_BERSERK = 0x20;
constexpr uint32_t STATUS_FROZEN = 0x40;
constexpr uint32_t STATUS_AURA7 = 0x80;
constexpr uint32_t STATUS_ABILITY = 0xF00;     // the special ability of a monster, 1..8
constexpr uint32_t STATUS_ANGEL1 = 0x1000;     // angels 1..4 are bits 12..15
constexpr uint32_t STATUS_AURA16 = 0x10000;
constexpr uint32_t STATUS_AURA17 = 0x20000;
constexpr uint32_t STATUS_CONFUSED = 0x200000;
constexpr uint32_t STATUS_AURA22 = 0x400000;
constexpr uint32_t STATUS_AURA23 = 0x800000;
constexpr uint32_t STATUS_AURA24 = 0x1000000;
constexpr uint32_t STATUS_AURA25 = 0x2000000;
constexpr uint32_t STATUS_AURA26 = 0x4000000;
constexpr uint32_t STATUS_AURA27 = 0x8000000;
constexpr uint32_t STATUS_HUNTER = 0x10000000;
constexpr uint32_t STATUS_SIDE1 = 0x20000000;
constexpr uint32_t STATUS_CITIZEN = 0x40000000;
constexpr uint32_t STATUS_CRIMINAL = 0x80000000;

// Indexed by direction 0..8.
extern const int8_t weaponBehindByDir[9];
extern const int8_t mantleLayerByDir[9];
extern const int8_t mantleLayerByDirRun[9];
// The mantle over the helmet in every direction (figures without weapon and shield).
extern const int8_t mantleLayerAfterHelm[9];

// The equipment layers of a figure in drawing terms; a slot of -1 is an absent layer.
struct CharacterLayers {
    int human;        // owner types 1..6
    int body;
    int underwear;
    int hair;
    int armor;
    int upper;
    int legs;
    int boots;
    int mantle;
    int helm;
    int weapon;
    int shield;
    int skirt;        // legs variant 1 of a female body: boots go under the legs
    int bodyFrame;    // the body and the weapon hold one direction each
    int layerFrame;   // the layers and the shield hold all eight directions
    int dir;
    // Colour nibbles of the layers (0: the sprite's own colours).
    int armorColour, upperColour, legsColour, bootsColour, mantleColour, helmColour, weaponColour, shieldColour;
    int hairTint;     // APPR1_HAIR_COLOUR
};

// Slots of a figure in one motion: bodyMotion and weaponMotion for human bodies, monsterMotion
// for every other owner type; layers hold framesPerDir frames per direction. A direction
// outside 1..8 or an owner type without sprites leaves every slot absent.
void ComposeCharacterLayers(const CDrawObject& object, int bodyMotion, int weaponMotion, int monsterMotion,
                            int framesPerDir, int frame, CharacterLayers* out);

// Owner types 10, 35, 50, 51, 60, 65, 81 and 91 cast no shadow.
bool CastsShadow(int ownerType);

// The sprite-table entry of any slot (general, tile or effect), null when out of range or empty.
CSprite* SpriteAtSlot(CGame& game, int slot);

// How the body itself is blended.
enum class BodyBlend { Keyed, Additive100, Additive70, Alpha50, Frozen };

// How DrawComposedFigure draws the figure.
struct FigureStyle {
    const int8_t* mantleTable = nullptr;  // mantleLayerByDir or mantleLayerByDirRun
    int shadow = 0;                       // 1: the cast shadow under the body
    int shadowClipped = -1;               // 1/0: clipped shadow or not; -1: clipped when x < 50
    int useColours = 0;                   // 0: every colour nibble counts as 0
    int translucent = 0;                  // layers: underwear at 50 %, the others additive 25 %
    int underwearAlpha = 0;               // 1: only the underwear at 50 %, the others opaque
    BodyBlend bodyBlend = BodyBlend::Keyed;
    int glare = 0;                        // 1: weapon and shield glare passes
    int weaponGlare = 0;                  // APPR4_WEAPON_GLARE, before AdjustWeaponGlare
    int shieldGlare = 0;                  // APPR4_SHIELD_GLARE
    int sphereLight = 0;                  // 1: effect sprite 0 frame 1 at (sphereX, sphereY) before the body
    int sphereX = 0, sphereY = 0;
    int swingAfterimage = 0;              // 1: the weapon's frame 2 once more after its glare
    int shieldFlash = 0;                  // 1: effect sprite 45 in place of the shield and its glare
};

// Draws the figure at (x, y) in the layer order of the world drawers: the weapon behind the body
// when the direction says so, the shadow, the body, the mantle, underwear, hair (tinted, not under
// a helmet), boots, legs, upper body, armour, helmet, shield and the weapon in front, with the
// glares. Layers with a colour nibble are tinted from the item (weapon) colour tables. Returns the
// body sprite, whose lastRect tells where it was drawn (null when there is none).
CSprite* DrawComposedFigure(CGame& game, const CharacterLayers& layers, int x, int y, uint32_t time,
                            const FigureStyle& style);

// Shared steps of the per-action drawers.
// False when the object may not be seen (invisible, neither the player nor friendly); sets
// *translucent for a shown invisible object.
bool FigureShown(CGame& game, const CDrawObject& object, bool* translucent);
// Effect sprite k (0..299), null when empty.
CSprite* EffectSprite(CGame& game, int k);
// The attached effect: kind 1 effect sprite 26, kind 2 effect sprite 27, additive at (x, y).
void DrawAttachedEffect(CGame& game, const CDrawObject& object, int x, int y, uint32_t time);
// The name caption of the caption pass (player caption for types 1..6), when there is a name.
void DrawObjectCaption(CGame& game, const CDrawObject& object, int x, int y);
// The floating text follows the figure to (x, y); a missing text or one of another object is
// deleted (living slot) or only detached (corpse slot).
void FollowFloatingText(CGame& game, const CDrawObject& object, int cellX, int cellY, int x, int y, bool corpse);
// The body's last drawn rectangle, or the empty rectangle (top -1) when there is no body sprite.
RECT BodyRectOf(CGame& game, int bodySlot);
// 1 when the mouse lies strictly inside the rectangle.
int MouseInRect(const RECT& r, int mouseX, int mouseY);
// The berserk overlay: the body once more, additive with (0, -5, -5).
void DrawBerserkOverlay(CGame& game, int bodySlot, int x, int y, int frame, uint32_t time);
// The tint of the swing afterimages: entry 10 of the item colour tables against a third of entry 0.
void SwingOffsets(const CGame& game, int* dR, int* dG, int* dB);
// The frozen tint of a body: entry 10 of the item colour tables against half of entry 0.
void FrozenOffsets(const CGame& game, int* dR, int* dG, int* dB);
// A figure is armed when its stance nibble is set.
bool IsArmed(const CDrawObject& object);
// Effect sprite k at (x, y), additive 100 % or 70 %; nothing when empty.
void DrawEffectAt(CGame& game, int k, int x, int y, int frame, uint32_t time, bool additive100);
// The boss's glowing parts around its cell point (x0, y0), frame q for the six fixed ones and the
// two placed by direction.
void DrawBossExtras(CGame& game, const CDrawObject& object, int x0, int y0, int q, uint32_t time);
