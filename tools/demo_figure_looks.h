// What the demo's figures wear and hold: the look of each clothing and armour layer (taken from
// the name of the pack that fills its slots), of each weapon and shield number, and the whole
// figures of the keepers and monsters of human shape, by owner type.
#pragma once
#include <cstdint>
#include <vector>

namespace tools {

// The layers of a figure, numbered for the painter's layer map.
enum FigureLayer : uint8_t {
    kLayerBody = 1,
    kLayerUnderwear,
    kLayerHair,
    kLayerBoots,
    kLayerLegs,
    kLayerUpper,
    kLayerArmour,
    kLayerHelm,
    kLayerMantle,
    kLayerShield,
    kLayerWeapon,
};

struct FigureBuild {
    bool female = false;
    double height = 1.0;  // 1 is a player's height
    double bulk = 1.0;    // width of hips and shoulders
};

enum class GarmentShape { Tunic, Mail, Plate, Shirt, Bodice, Robe, Trousers, Leggings, Hoses, Skirt, Shoes, Boots, Cape, Helm, Hat };

struct GarmentLook {
    FigureLayer layer;
    GarmentShape shape;
    uint32_t colour;
    uint32_t trim;
    int crest = 0;  // helmets: 1 a crest, 2 horns; hats: 1 a feather
};

// The look of the layer whose motion-0 sprite lies in this slot (female slots included), or
// null when no pack fills it.
const GarmentLook* GarmentLookOfSlot(int slot);

enum class WeaponShape { Blade, Axe, Hammer, Pick, Staff, Rod, Bow };
struct WeaponLook {
    WeaponShape shape;
    double length;  // from the hand to the tip
    double width;   // of the blade or head
    uint32_t metal, grip, trim;
};
// Weapon numbers of the appearance word: 1 dagger, 2 short sword, 3 long sword, 4 battle axe,
// 5 pickaxe, 6 fishing rod, 7..19 and 29, 33 swords, 20..28 axes (25 a pickaxe, 27 a hoe),
// 30..32 hammers, 34..39 staves and wands, 40..59 bows.
WeaponLook WeaponLookOf(int weapon);

struct ShieldLook {
    double radius;
    bool tall;
    uint32_t colour, boss;
};
ShieldLook ShieldLookOf(int shield);

// A picture of the character window's paper doll: the worn item of paper-doll sprite `sprite`
// (slot 200 + sprite, 240 + sprite for female bodies), frame `frame`, is drawn as the look that
// the appearance words give it on a figure: equip position 1 helmet, 2 armour, 3 upper body,
// 4 legs, 5 boots, 6 cape (look number `look`), 7 shield, 8 and 9 weapon (their numbers).
struct DollPicture {
    int sprite;
    int frame;
    int equipPos;
    int look;
};
const std::vector<DollPicture>& DemoDollPictures();

// A keeper or monster drawn as one whole figure.
struct HumanoidLook {
    FigureBuild build;
    uint32_t skin;
    uint32_t eyes;
    bool bones = false;
    bool armsAhead = false;
    bool underwear = true;
    uint32_t underwearColour = 0;
    std::vector<GarmentLook> garments;
    int hair = -1;  // style, -1 none
    uint32_t hairColour = 0;
    int weapon = 0;
    int shield = 0;
};
const HumanoidLook* HumanoidLookOf(int ownerType);

// The frame of the dying motion that the corpse of an owner type shows.
int CorpseFrameOf(int ownerType);
// Frames of a monster motion (0 stand, 1 walk, 2 attack, 3 hit, 4 dying) the drawers show, and
// whether the walk drawer halves the walk's frames.
int MonsterMotionFrames(int ownerType, int motion);
bool MonsterWalkHalved(int ownerType);

}  // namespace tools
