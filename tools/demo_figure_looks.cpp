/*
 * Turns the plain numbers of the client (sprite slots, weapon and shield numbers, owner types)
 * into shapes, colours and sizes for the demo's figures. Clothing looks are derived: the loading
 * table gives the pack behind a slot, the slot's place gives the layer, and the words in the
 * pack's name give shape and colour. Weapons, shields and whole figures are written out by hand or
 * worked out from their number. The look tables are function statics, filled at the first call and
 * not changed afterwards, so the calls need no set-up or order and returned pointers stay valid
 * while the program runs.
 */
#include "demo_figure_looks.h"
#include <cstring>
#include <map>
#include <string>
#include "art_canvas.h"
#include "core/loading_table.h"
#include "render/character_draw.h"
#include "world/anim_timing.h"

namespace tools {
namespace {

// The match is case-sensitive and finds the part anywhere in the name, so the order of tests in
// LookOfPack decides when a name holds two of the words.
bool Has(const std::string& name, const char* part) { return name.find(part) != std::string::npos; }

// The layer of a slot's base: armour, upper body, legs, boots, cape or helmet.
FigureLayer LayerOfBase(int rel) {
    // The bases are tested from the highest down, so the first one that rel reaches is its layer.
    // This relies on the SPR_ constants rising from upper body to helmet; a new base has to be put
    // in at its place in that order. Anything below SPR_UPPER counts as armour, and
    // GarmentLookOfSlot has already dropped values outside the clothing range.
    if (rel >= SPR_HELM) return kLayerHelm;
    if (rel >= SPR_MANTLE) return kLayerMantle;
    if (rel >= SPR_BOOTS) return kLayerBoots;
    if (rel >= SPR_LEGS) return kLayerLegs;
    if (rel >= SPR_UPPER) return kLayerUpper;
    return kLayerArmour;
}

// A look from the pack's name: the material words of the name choose shape and colour, an "H"
// after the first letter marks the finer kind with its gold trim, a closing digit a variant.
GarmentLook LookOfPack(const std::string& pack, FigureLayer layer) {
    // Just the last character counts: a name ending in 12 gives 2, and a name without a closing
    // digit, or an empty one, gives 0.
    const int digit = !pack.empty() && pack.back() >= '0' && pack.back() <= '9' ? pack.back() - '0' : 0;
    const bool fine = pack.size() > 2 && pack[1] == 'H';
    const uint32_t gold = Rgb(220, 180, 70), dark = Rgb(70, 50, 34);
    // This brown tunic is what an armour pack keeps when none of the words below matches; the
    // other layers end in an else or a plain assignment and replace it.
    GarmentLook g{layer, GarmentShape::Tunic, Rgb(150, 104, 62), dark, 0};
    switch (layer) {
        case kLayerArmour:
            // Digit 2 picks the second colour of a bodice, a plate or a fine robe; any other
            // digit, or none, gives the first.
            if (Has(pack, "Bodice")) g = {layer, GarmentShape::Bodice, digit == 2 ? Rgb(60, 120, 80) : Rgb(170, 60, 60), gold};
            else if (Has(pack, "LArmor")) g = {layer, GarmentShape::Tunic, Rgb(140, 96, 58), dark};
            else if (Has(pack, "CMail")) g = {layer, GarmentShape::Mail, Rgb(150, 150, 160), dark};
            else if (Has(pack, "SMail")) g = {layer, GarmentShape::Mail, Rgb(110, 140, 160), dark};
            else if (Has(pack, "PMail")) g = {layer, GarmentShape::Plate, digit == 2 ? Rgb(110, 110, 126) : Rgb(190, 192, 204), fine ? gold : dark};
            else if (Has(pack, "tunic")) g = {layer, GarmentShape::Tunic, Rgb(80, 130, 80), dark};
            else if (Has(pack, "Santa")) g = {layer, GarmentShape::Tunic, Rgb(200, 40, 40), Rgb(240, 240, 240)};
            else if (Has(pack, "Robe")) g = {layer, GarmentShape::Robe, !fine ? Rgb(60, 76, 150) : digit == 2 ? Rgb(150, 40, 40) : Rgb(110, 50, 140), fine ? gold : Rgb(200, 200, 220)};
            break;
        case kLayerUpper:
            if (Has(pack, "Hauberk")) g = {layer, GarmentShape::Mail, fine ? (digit == 2 ? Rgb(110, 110, 120) : Rgb(170, 170, 150)) : Rgb(150, 150, 160), fine ? gold : dark};
            else g = {layer, GarmentShape::Shirt, Has(pack, "Chemiss") ? Rgb(226, 220, 200) : Rgb(200, 184, 150), dark};
            break;
        case kLayerLegs:
            if (Has(pack, "Skirt")) g = {layer, GarmentShape::Skirt, Rgb(70, 90, 150), gold};
            else if (Has(pack, "CHoses")) g = {layer, GarmentShape::Hoses, Rgb(150, 150, 160), dark};
            else if (Has(pack, "Leggings")) g = {layer, GarmentShape::Leggings, fine ? (digit == 2 ? Rgb(110, 110, 126) : Rgb(190, 192, 204)) : Rgb(130, 92, 56), dark};
            else g = {layer, GarmentShape::Trousers, fine ? Rgb(50, 60, 110) : Rgb(120, 96, 70), dark};
            break;
        case kLayerBoots:
            g = {layer, Has(pack, "Shoes") ? GarmentShape::Shoes : GarmentShape::Boots, Has(pack, "Shoes") ? Rgb(110, 76, 46) : Rgb(80, 56, 36), dark};
            break;
        case kLayerMantle: {
            // Adding 5 before the remainder lets variant 1 start at the first colour: digit 1
            // gives 6 % 6 = 0, red, and digit 2 gives 1, blue. A name without a digit gives 5, the
            // purple, and digit 7 is red again.
            const uint32_t capes[6] = {Rgb(170, 40, 40), Rgb(50, 70, 160), Rgb(50, 120, 60), Rgb(50, 46, 56), Rgb(220, 216, 200), Rgb(110, 50, 140)};
            g = {layer, GarmentShape::Cape, capes[(digit + 5) % 6], gold};
            break;
        }
        default:  // helmets and caps
            // The order matters here: a name that starts with N and goes on with H also counts as
            // fine, so the N test has to come first for it to get its horns. Among the plain helms
            // the shade repeats after four variants, from -20 for digit 4 to 22 for digit 3, and
            // even digits, 0 included, carry a crest.
            if (Has(pack, "Cap")) g = {layer, GarmentShape::Hat, digit == 2 ? Rgb(60, 80, 140) : Rgb(140, 60, 50), gold, 1};
            else if (pack[0] == 'N') g = {layer, GarmentShape::Helm, Shade(Rgb(150, 150, 160), digit * 12 - 30), Rgb(230, 220, 190), 2};
            else if (fine) g = {layer, GarmentShape::Helm, digit == 2 ? Rgb(110, 110, 126) : Rgb(200, 170, 80), Rgb(180, 40, 40), 1};
            else g = {layer, GarmentShape::Helm, Shade(Rgb(150, 150, 160), (digit % 4) * 14 - 20), dark, digit % 2 ? 0 : 1};
            break;
    }
    return g;
}

}  // namespace

const GarmentLook* GarmentLookOfSlot(int slot) {
    // Built once from the loading table and keyed by the real first slot, so a female slot is
    // looked up as it is, without taking off the offset.
    static const std::map<int, GarmentLook> looks = [] {
        std::map<int, GarmentLook> out;
        for (int i = 0; i < LOADING_ROW_COUNT; ++i) {
            const LoadingRow& r = LOADING_ROWS[i];
            // A clothing layer is told by the form of its row: a range of 12 sprites in a single
            // group. Rows of another form are passed over, even if their slots lie in the clothing
            // range.
            if (r.table != SlotTable::Sprite || r.count != 12 || r.groups != 1 || r.mode != LoadMode::Range) continue;
            // The female offset is taken off just for the range test and the layer, so that both
            // bodies share the same bases.
            const int rel = r.firstSlot >= SPR_FEMALE_OFFSET ? r.firstSlot - SPR_FEMALE_OFFSET : r.firstSlot;
            if (rel < SPR_ARMOR || rel >= SPR_WEAPON) continue;
            // If two rows start at the same slot, emplace keeps the look of the earlier one.
            out.emplace(r.firstSlot, LookOfPack(r.pack, LayerOfBase(rel)));
        }
        return out;
    }();
    // The slot must be the first of its row; the eleven slots after it are not keys and give null
    // unless another row starts there.
    auto it = looks.find(slot);
    return it == looks.end() ? nullptr : &it->second;
}

// As an example, {1, 4, 9, 40} says that frame 4 of sprite 1 is worn at position 9, where the look
// is a weapon number, so it is drawn as bow 40.
const std::vector<DollPicture>& DemoDollPictures() {
    // The worn goods of the demo's shops, by their content sprite and frame.
    static const std::vector<DollPicture> pictures = {
        {1, 0, 8, 1},  {1, 1, 8, 2},  {1, 2, 8, 3},  {1, 3, 9, 4}, {1, 4, 9, 40}, {15, 0, 8, 5}, {15, 1, 9, 6},
        {2, 0, 7, 1},  {3, 0, 1, 1},  {3, 1, 2, 1},  {3, 2, 4, 1}, {3, 3, 5, 1},
    };
    return pictures;
}

// Single numbers are tested before the ranges that contain them: 25 and 27 lie within 20..28 and
// would come out as axes if their lines stood lower.
WeaponLook WeaponLookOf(int w) {
    const uint32_t steel = Rgb(200, 204, 214), wood = Rgb(120, 80, 46), gold = Rgb(220, 180, 70);
    if (w == 1) return {WeaponShape::Blade, 8, 1.1, steel, wood, gold};
    if (w == 2) return {WeaponShape::Blade, 12, 1.3, steel, wood, gold};
    if (w == 3) return {WeaponShape::Blade, 16, 1.4, steel, Rgb(60, 40, 30), gold};
    if (w == 4) return {WeaponShape::Axe, 15, 3.2, Rgb(170, 174, 184), wood, gold};
    if (w == 5 || w == 25) return {WeaponShape::Pick, 14, 1.2, Rgb(150, 150, 156), wood, gold};
    if (w == 6) return {WeaponShape::Rod, 20, 0.6, wood, Rgb(150, 110, 60), gold};
    if (w == 27) return {WeaponShape::Pick, 15, 1.0, Rgb(150, 150, 156), wood, gold};
    // Sizes come from remainders, so neighbouring numbers differ: 9 gives length 12 + 4 * 1.5 = 18
    // and width 1.2. Lengths stay within 12 to 18 and widths within 1.2 to 1.8.
    if ((w >= 7 && w <= 19) || w == 29 || w == 33) {
        // 33 has to be tested before the remainder, since 33 % 3 is 0 and it would otherwise turn
        // golden.
        const uint32_t metal = w == 33 ? Rgb(90, 80, 120) : w == 29 ? Rgb(220, 230, 250) : w % 3 == 0 ? Rgb(230, 200, 120) : steel;
        return {WeaponShape::Blade, 12.0 + (w % 5) * 1.5, 1.2 + (w % 3) * 0.3, metal, wood, gold};
    }
    // For example 20 gives length 13 and width 2.6 + 2 * 0.5 = 3.6.
    if (w >= 20 && w <= 28) return {WeaponShape::Axe, 13.0 + (w % 4) * 1.5, 2.6 + (w % 3) * 0.5, Rgb(170, 174, 184), wood, gold};
    if (w >= 30 && w <= 32) return {WeaponShape::Hammer, 13.0 + (w - 30) * 2, 2.8, Rgb(140, 140, 150), wood, gold};
    if (w >= 34 && w <= 39) {
        // One colour for each number from 34 to 39, handed on in the metal field; widening the
        // range above needs more entries here.
        const uint32_t orbs[6] = {Rgb(200, 60, 60), Rgb(80, 140, 240), Rgb(120, 220, 120), Rgb(240, 220, 90), Rgb(200, 100, 240), Rgb(120, 230, 230)};
        // 34, 38 and 39 are the short ones.
        return {WeaponShape::Staff, w == 38 || w == 39 || w == 34 ? 8.0 : 18.0, 2.2, orbs[w - 34], Rgb(110, 76, 44), gold};
    }
    if (w >= 40 && w <= 59) return {WeaponShape::Bow, 10, 1.0, steel, w == 43 ? Rgb(190, 70, 40) : Rgb(130, 86, 46), gold};
    // Numbers outside the ranges above, 0 and negative ones included, get this plain blade, so a
    // caller for whom 0 means an empty hand has to test for it before asking.
    return {WeaponShape::Blade, 13, 1.3, steel, wood, gold};
}

ShieldLook ShieldLookOf(int s) {
    switch (s) {
        case 1: return {5.2, false, Rgb(140, 96, 56), Rgb(170, 170, 180)};
        case 2: return {5.6, false, Rgb(160, 160, 170), Rgb(200, 170, 80)};
        case 3: return {4.6, true, Rgb(60, 90, 170), Rgb(220, 200, 120)};
        case 4: return {6.4, false, Rgb(120, 90, 60), Rgb(150, 150, 160)};
        case 5: return {5.6, true, Rgb(150, 150, 160), Rgb(180, 50, 50)};
        case 6: return {4.8, true, Rgb(170, 50, 50), Rgb(230, 210, 140)};
        case 7: return {5.8, false, Rgb(210, 176, 80), Rgb(240, 230, 180)};
        case 8: return {5.4, true, Rgb(60, 56, 66), Rgb(170, 60, 60)};
        // Shield 0 and unknown numbers end here too; there is no result that stands for no shield.
        default: return {5.4, false, Rgb(60, 130, 70), Rgb(220, 210, 150)};
    }
}

const HumanoidLook* HumanoidLookOf(int type) {
    static const std::map<int, HumanoidLook> looks = [] {
        std::map<int, HumanoidLook> m;
        const uint32_t skin = Rgb(226, 188, 150), tan = Rgb(190, 140, 100), gold = Rgb(220, 180, 70),
                       dark = Rgb(70, 50, 34), eyes = Rgb(30, 22, 18);
        // Sets the parts shared by these figures and leaves the rest at the defaults of
        // HumanoidLook: no garments, empty hands, normal height and bulk. Hair style -1 means
        // none, and its colour is then passed as 0.
        auto person = [&](bool female, uint32_t s, int hair, uint32_t hairColour) {
            HumanoidLook h;
            h.build.female = female;
            h.skin = s;
            h.eyes = eyes;
            h.hair = hair;
            h.hairColour = hairColour;
            h.underwearColour = Rgb(200, 190, 170);
            return h;
        };
        HumanoidLook shop = person(false, skin, 0, Rgb(120, 80, 40));
        shop.garments = {{kLayerUpper, GarmentShape::Shirt, Rgb(220, 210, 180), dark},
                         {kLayerArmour, GarmentShape::Tunic, Rgb(200, 60, 50), Rgb(240, 230, 200)},
                         {kLayerLegs, GarmentShape::Trousers, Rgb(90, 70, 50), dark},
                         {kLayerBoots, GarmentShape::Shoes, Rgb(90, 60, 36), dark}};
        m[15] = shop;
        HumanoidLook sorcerer = person(false, skin, 1, Rgb(220, 220, 220));
        sorcerer.garments = {{kLayerArmour, GarmentShape::Robe, Rgb(90, 50, 140), gold},
                             {kLayerHelm, GarmentShape::Hat, Rgb(70, 40, 120), gold, 1}};
        // A number for WeaponLookOf: 36 gives a staff of length 18 with the third orb colour,
        // green.
        sorcerer.weapon = 36;
        m[19] = sorcerer;
        HumanoidLook keeper = person(false, skin, 2, Rgb(60, 40, 30));
        keeper.build.bulk = 1.15;
        keeper.garments = {{kLayerUpper, GarmentShape::Shirt, Rgb(170, 150, 110), dark},
                           {kLayerArmour, GarmentShape::Tunic, Rgb(120, 84, 50), dark},
                           {kLayerLegs, GarmentShape::Trousers, Rgb(70, 70, 90), dark},
                           {kLayerBoots, GarmentShape::Boots, Rgb(80, 56, 36), dark}};
        m[20] = keeper;
        HumanoidLook guard = person(false, skin, -1, 0);
        guard.garments = {{kLayerLegs, GarmentShape::Leggings, Rgb(170, 172, 184), dark},
                          {kLayerBoots, GarmentShape::Boots, Rgb(90, 70, 50), dark},
                          {kLayerArmour, GarmentShape::Plate, Rgb(180, 182, 196), gold},
                          {kLayerMantle, GarmentShape::Cape, Rgb(60, 80, 170), gold},
                          {kLayerHelm, GarmentShape::Helm, Rgb(170, 172, 184), Rgb(180, 40, 40), 1}};
        guard.weapon = 3;
        guard.shield = 3;
        m[21] = guard;
        HumanoidLook smith = person(false, tan, 6, Rgb(40, 30, 24));
        smith.build.bulk = 1.25;
        smith.garments = {{kLayerLegs, GarmentShape::Trousers, Rgb(80, 70, 60), dark},
                          {kLayerBoots, GarmentShape::Boots, Rgb(60, 44, 30), dark},
                          {kLayerArmour, GarmentShape::Tunic, Rgb(100, 70, 44), Rgb(60, 40, 26)}};
        smith.weapon = 30;
        m[24] = smith;
        HumanoidLook hall = person(true, skin, 3, Rgb(150, 100, 50));
        hall.garments = {{kLayerArmour, GarmentShape::Robe, Rgb(40, 70, 140), gold}};
        m[25] = hall;
        HumanoidLook guild = person(false, skin, 3, Rgb(30, 30, 30));
        guild.garments = {{kLayerLegs, GarmentShape::Trousers, Rgb(60, 60, 70), dark},
                          {kLayerBoots, GarmentShape::Boots, Rgb(60, 44, 30), dark},
                          {kLayerArmour, GarmentShape::Mail, Rgb(150, 150, 160), dark},
                          {kLayerMantle, GarmentShape::Cape, Rgb(50, 120, 60), gold}};
        m[26] = guild;
        HumanoidLook officer = person(false, tan, 1, Rgb(90, 60, 40));
        officer.garments = {{kLayerLegs, GarmentShape::Leggings, Rgb(120, 110, 100), dark},
                            {kLayerBoots, GarmentShape::Boots, Rgb(50, 36, 26), dark},
                            {kLayerArmour, GarmentShape::Mail, Rgb(140, 140, 150), gold},
                            {kLayerMantle, GarmentShape::Cape, Rgb(150, 40, 40), gold}};
        officer.weapon = 2;
        m[90] = officer;  // the war officer
        HumanoidLook skeleton = person(false, Rgb(228, 224, 206), -1, 0);
        skeleton.build.bulk = 0.8;
        // Bones go with underwear switched off, as it is on by default and person has already
        // given it a colour.
        skeleton.bones = true;
        skeleton.underwear = false;
        skeleton.eyes = Rgb(230, 40, 30);
        skeleton.weapon = 2;
        skeleton.shield = 1;
        m[11] = skeleton;
        HumanoidLook orc = person(false, Rgb(100, 140, 72), -1, 0);
        // The values are female, height and bulk, in the order of FigureBuild's fields; a field
        // added before them would shift their meaning.
        orc.build = {false, 1.08, 1.25};
        orc.eyes = Rgb(220, 40, 20);
        orc.garments = {{kLayerLegs, GarmentShape::Trousers, Rgb(90, 70, 50), dark},
                        {kLayerArmour, GarmentShape::Tunic, Rgb(110, 76, 46), Rgb(60, 40, 26)}};
        orc.weapon = 4;
        m[14] = orc;
        HumanoidLook zombie = person(false, Rgb(140, 158, 124), 7, Rgb(60, 60, 50));
        zombie.armsAhead = true;
        zombie.eyes = Rgb(240, 220, 60);
        zombie.garments = {{kLayerUpper, GarmentShape::Shirt, Rgb(110, 96, 80), dark},
                           {kLayerLegs, GarmentShape::Trousers, Rgb(70, 66, 80), dark}};
        m[18] = zombie;
        return m;
    }();
    // Types without an entry give null, so the caller has to check before reading the look.
    auto it = looks.find(type);
    return it == looks.end() ? nullptr : &it->second;
}

int CorpseFrameOf(int t) {
    // The groups are tested in turn and the first match wins; 51 and 52 are left out of the ranges
    // below, so 52 reaches its own line and 51 gets the usual frame 3.
    if ((t >= 28 && t <= 31) || t == 63) return 5;
    if (t == 32 || t == 33 || (t >= 43 && t <= 50) || (t >= 53 && t <= 62) || t == 64 || t == 65 || (t >= 70 && t <= 72) ||
        (t >= 74 && t <= 80) || (t >= 82 && t <= 85) || t == 88)
        return 7;
    if (t == OWNER_CATAPULT) return 0;
    if (t == 52) return 11;
    return 3;
}

bool MonsterWalkHalved(int t) {
    // As the walk drawer has it.
    return (t >= 7 && t <= 27) || (t >= 34 && t <= 42) || t == 51 || t == 64 || (t >= 67 && t <= 69) || t < 1 || t > 90;
}

int MonsterMotionFrames(int type, int motion) {
    // The timing table is filled once. The inner array is static as well, because the pointer to
    // its first row is kept after the lambda has returned.
    static const auto table = [] {
        static CAnimTiming t[TIMING_OWNER_TYPES][TIMING_ACTIONS];
        WriteAnimTimingTable(t);
        return &t[0];
    }();
    // Stops types outside the table before they are used as an index.
    if (type < 0 || type >= TIMING_OWNER_TYPES) return 8;
    // Translates the motion number into the action column of the timing table: attack is column 3,
    // hit 6, and dying 10. Any motion other than 0 to 3 counts as dying.
    const int action = motion == 0 ? 0 : motion == 1 ? 1 : motion == 2 ? 3 : motion == 3 ? 6 : 10;
    const int n = table[type][action].lastFrame + 1;
    // This return comes before the limit of 8, so a halved walk is not capped: a last frame of 7
    // makes 8 frames and gives 4. The lower bound keeps a one-frame walk from becoming 0.
    if (motion == 1 && MonsterWalkHalved(type)) return std::max(1, n / 2);
    // A hit has 4 frames whatever the table says.
    if (motion == 3) return 4;
    // The other motions are held to 1 to 8 frames: a last frame of 11 makes 12 and gives 8.
    return std::max(1, std::min(n, 8));
}

}  // namespace tools
