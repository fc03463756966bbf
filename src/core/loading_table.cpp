/*
 * Builds the constant list that says which sprites of which pack go into which slots, and at which
 * loading step. Constexpr helpers turn short calls into full rows, and nothing here changes at run
 * time. Rows stand in rising step order, from 0 to 100 by fours, so the rows of one step are
 * together. Order also matters inside a step, since a fallback row refers to the row just before
 * it. Slots of tiles and effects count from the start of their own table, and the checks at the
 * end tie those starts to the sprite counts.
 */
#include "core/loading_table.h"
#include "core/game.h"

namespace {
// The two values of a row's dn flag, named so that a table line can be read without counting
// arguments. S, P and T take DAY unless told otherwise, E fixes DAY, and G and Repeat fix DN.
constexpr bool DN = true;
constexpr bool DAY = false;

// A run of sprites of one pack into consecutive slots.
constexpr LoadingRow S(uint8_t step, const char* pack, int firstSprite, int count, int slot, bool dn = DAY) {
    // One group, so the strides are 0 and no group is skipped. The casts are needed because brace
    // initialisation rejects narrowing from int, but they also silence a value above 32767, so
    // sprite numbers and counts must stay within that. Newmaps with first sprite 0, count 5 and
    // slot 35 fills slots 35 to 39 with sprites 0 to 4.
    return {step, SlotTable::Sprite, pack, int16_t(firstSprite), int16_t(count), slot, dn, LoadMode::Range, 1, 0, 0, -1};
}
// The sprite loader: sprites 0 .. count-1 of the pack.
constexpr LoadingRow P(uint8_t step, const char* pack, int slot, int count, bool dn = DAY) {
    // The argument order differs between the two helpers: slot comes before count here, while S
    // takes first sprite, count, slot. Telescope with 420, 32 fills slots 420 to 451; swapping the
    // two numbers would still compile.
    return S(step, pack, 0, count, slot, dn);
}
// Same shape as S but for the tile table, so tile 0 and sprite slot 0 are different places. A run
// may start past the pack's first sprite: structures1 with first sprite 5 and count 1 puts that
// one sprite at tile 55. Packs named after a range follow it: Tile370-381 brings 12 sprites from
// tile 370, and the last lands on 381.
constexpr LoadingRow T(uint8_t step, const char* pack, int firstSprite, int count, int tile, bool dn = DAY) {
    return {step, SlotTable::Tile, pack, int16_t(firstSprite), int16_t(count), tile, dn, LoadMode::Range, 1, 0, 0, -1};
}
// Rows for the effect table, without a dn argument because each row made here is DAY. The effect
// number is independent of the pack's name: effect5 with first sprite 1 and count 7 fills effects
// 24 to 30, and CruEffect1 goes on at 31.
constexpr LoadingRow E(uint8_t step, const char* pack, int firstSprite, int count, int effect) {
    return {step, SlotTable::Effect, pack, int16_t(firstSprite), int16_t(count), effect, DAY, LoadMode::Range, 1, 0, 0, -1};
}
// Groups of equipment sprites: group g takes sprites firstSprite + g*spriteStride.
constexpr LoadingRow G(uint8_t step, const char* pack, int firstSprite, int count, int slot, int groups, int spriteStride,
                       int slotStride, int skipGroup = -1) {
    // Group g goes to slot + g*slotStride, and a skipped group keeps its place in both numberings.
    // Msw has 12 groups of 56 sprites from slot 3064 with a slot stride of 64 and skips group 4;
    // that place, 3064 + 4*64 = 3320, is filled by Mswx. Group 5 then takes sprites 280 to 335
    // into slots 3384 to 3439. Groups and skipGroup are cast to int8_t, so both must stay at or
    // below 127, and the default -1 matches no group.
    return {step, SlotTable::Sprite, pack, int16_t(firstSprite), int16_t(count), slot, DN, LoadMode::Range,
            int8_t(groups), int16_t(spriteStride), int16_t(slotStride), int8_t(skipGroup)};
}
// A one-sprite row meant for when the row before it is missing, so it must follow that row
// directly and name the same slot. CreateNewAcc is listed for slot 54 and New-Dialog sprite 2
// follows as its fallback; a row put between them would change which one counts as the previous.
constexpr LoadingRow Fallback(uint8_t step, const char* pack, int sprite, int slot) {
    LoadingRow r = S(step, pack, sprite, 1, slot);
    r.mode = LoadMode::IfPreviousMissing;
    return r;
}
// Puts one sprite into a whole run of slots, so count is the number of slots here, not of
// different sprites. Effect5 sprite 0 covers slots 18400 to 18439 this way, in the place a
// 40-sprite pack would take between Dummy at 18344 and GT-Arrow at 18456.
constexpr LoadingRow Repeat(uint8_t step, const char* pack, int sprite, int count, int slot) {
    LoadingRow r = S(step, pack, sprite, count, slot, DN);
    r.mode = LoadMode::RepeatFirst;
    return r;
}
}  // namespace

// Slot numbers follow fixed strides, which new rows should keep: creatures from 17000 stand 56
// apart, clothes, hair and helmets 15 apart, weapons 64 apart and shields 8 apart, each with fewer
// sprites than its stride. From step 48 on, female equipment sits 10000 above the male: Msw starts
// at 3064 and Wsw at 13064. The character-window pictures in step 16 use a distance of 40 instead,
// 200 against 240.
const LoadingRow LOADING_ROWS[] = {
    // Step 0: interface pictures
    S(0, "interface", 0, 1, 0), S(0, "interface", 1, 1, 22), S(0, "Newmaps", 0, 5, 35),
    S(0, "LoginDialog", 0, 1, 53), S(0, "LoginDialog", 2, 1, 56),
    S(0, "CreateNewAcc", 0, 1, 54), Fallback(0, "New-Dialog", 2, 54),
    S(0, "New-Dialog", 1, 1, 52), S(0, "New-Dialog", 2, 1, 55),
    S(0, "GameDialog", 0, 4, 60), S(0, "GameDialog", 4, 1, 72), S(0, "GameDialog", 6, 1, 64),
    S(0, "GameDialog", 7, 1, 67), S(0, "GameDialog", 8, 3, 57),
    S(0, "GameDialog2", 6, 1, 65), S(0, "DialogText", 0, 2, 70),
    P(0, "Telescope", 420, 32), P(0, "Telescope2", 455, 4), P(0, "monster", 50, 1),
    // Step 4: tiles
    T(4, "maptiles1", 0, 32, 0, DN), T(4, "structures1", 1, 1, 51, DN), T(4, "structures1", 5, 1, 55, DN),
    T(4, "Sinside1", 0, 27, 70), T(4, "Trees1", 0, 46, 100, DN), T(4, "TreeShadows", 0, 46, 150, DN),
    T(4, "objects1", 0, 10, 200, DN), T(4, "objects2", 0, 5, 211, DN), T(4, "objects3", 0, 4, 216, DN),
    T(4, "objects4", 0, 2, 220, DN),
    // Step 8
    T(8, "Tile223-225", 0, 3, 223, DN), T(8, "Tile226-229", 0, 4, 226, DN), T(8, "objects5", 0, 9, 230, DN),
    T(8, "objects6", 0, 4, 238, DN), T(8, "objects7", 0, 7, 242, DN), T(8, "maptiles2", 0, 15, 300, DN),
    T(8, "maptiles4", 0, 10, 320, DN), T(8, "maptiles5", 0, 19, 330, DN), T(8, "maptiles6", 0, 4, 349, DN),
    T(8, "maptiles353-361", 0, 9, 353, DN), T(8, "Tile363-366", 0, 4, 363, DN), T(8, "Tile367-367", 0, 1, 367, DN),
    T(8, "Tile370-381", 0, 12, 370, DN), T(8, "Tile382-387", 0, 6, 382, DN), T(8, "Tile388-402", 0, 15, 388, DN),
    // Step 12
    T(12, "Tile403-405", 0, 3, 403, DN), T(12, "Tile406-421", 0, 16, 406, DN), T(12, "Tile422-429", 0, 8, 422, DN),
    T(12, "Tile430-443", 0, 14, 430, DN), T(12, "Tile444-444", 0, 1, 444, DN), T(12, "Tile445-461", 0, 17, 445, DN),
    T(12, "Tile462-473", 0, 12, 462, DN), T(12, "Tile474-478", 0, 5, 474, DN), T(12, "Tile479-488", 0, 10, 479, DN),
    T(12, "Tile489-522", 0, 34, 489, DN), T(12, "Tile523-530", 0, 8, 523, DN), T(12, "Tile531-540", 0, 10, 531, DN),
    T(12, "Tile541-545", 0, 5, 541, DN),
    P(12, "item-pack", 301, 27), S(12, "item-pack", 17, 3, 320), P(12, "item-ground", 101, 19),
    S(12, "item-ground", 17, 3, 120), P(12, "item-dynamic", 400, 3),
    // Step 16: equipment pictures of the character window, and the human bodies
    S(16, "item-equipM", 0, 6, 200), S(16, "item-equipM", 6, 3, 207), S(16, "item-equipM", 9, 2, 218),
    S(16, "item-equipM", 11, 1, 215), S(16, "item-equipM", 12, 1, 217), S(16, "item-equipM", 13, 2, 220),
    S(16, "item-pack", 15, 1, 216, DN), S(16, "item-pack", 19, 1, 222, DN),
    S(16, "item-equipW", 0, 4, 240), S(16, "item-equipW", 4, 1, 245), S(16, "item-equipW", 5, 4, 250),
    S(16, "item-equipW", 9, 2, 258), S(16, "item-equipW", 11, 1, 255), S(16, "item-equipW", 12, 1, 257),
    S(16, "item-equipW", 13, 2, 260), S(16, "item-pack", 15, 1, 256, DN), S(16, "item-pack", 19, 1, 262, DN),
    P(16, "Bm", 500, 96, DN), P(16, "Wm", 620, 96, DN), P(16, "Ym", 740, 96, DN),
    // Step 20
    P(20, "TutelarAngel1", 10800, 48), P(20, "TutelarAngel2", 10850, 48), P(20, "TutelarAngel3", 10900, 48),
    P(20, "TutelarAngel4", 10950, 48), P(20, "Bw", 860, 96, DN), P(20, "Ww", 980, 96, DN), P(20, "Yw", 1100, 96, DN),
    // Step 24: monsters and NPCs
    P(24, "slm", 17000, 40, DN), P(24, "ske", 17056, 40, DN), P(24, "Gol", 17112, 40, DN), P(24, "Cyc", 17168, 40, DN),
    P(24, "Orc", 17224, 40, DN), P(24, "Shopkpr", 17280, 8, DN), P(24, "Ant", 17336, 40, DN),
    P(24, "Scp", 17392, 40, DN), P(24, "Zom", 17448, 40, DN), P(24, "Merrow", 17504, 8, DN),
    P(24, "Tobrin", 17560, 8, DN), P(24, "Guard", 17616, 40, DN), P(24, "Amp", 17672, 40, DN),
    P(24, "Cla", 17728, 40, DN), P(24, "pim", 17784, 8, DN), P(24, "Halvorn", 17840, 8, DN),
    // Step 28
    P(28, "Dunstal", 17896, 8, DN), P(28, "Quor", 17952, 40, DN), P(28, "Troll", 18008, 40, DN),
    P(28, "Orge", 18064, 40, DN), P(28, "Liche", 18120, 40, DN), P(28, "Demon", 18176, 40, DN),
    P(28, "Unicorn", 18232, 40, DN), P(28, "WereWolf", 18288, 40, DN), P(28, "Dummy", 18344, 40, DN),
    Repeat(28, "Effect5", 0, 40, 18400),
    // Step 32
    P(32, "GT-Arrow", 18456, 40, DN), P(32, "GT-Cannon", 18512, 40, DN), P(32, "ManaCollector", 18568, 40, DN),
    P(32, "Detector", 18624, 40, DN), P(32, "ESG", 18680, 40, DN), P(32, "GMG", 18736, 40, DN),
    P(32, "ManaStone", 18792, 40, DN), P(32, "LWB", 18848, 40, DN), P(32, "GHK", 18904, 40, DN),
    P(32, "GHKABS", 18960, 40, DN), P(32, "TK", 19016, 40, DN), P(32, "BG", 19072, 40, DN),
    // Step 36
    P(36, "Stalker", 19128, 40, DN), P(36, "Hellclaw", 19184, 40, DN), P(36, "Tigerworm", 19240, 40, DN),
    P(36, "Catapult", 19296, 40, DN), P(36, "Gagoyle", 19352, 40, DN), P(36, "Beholder", 19408, 40, DN),
    P(36, "DarkElf", 19464, 40, DN), P(36, "Bunny", 19520, 40, DN), P(36, "Cat", 19576, 40, DN),
    P(36, "GiantFrog", 19632, 40, DN), P(36, "MTGiant", 19688, 40, DN),
    // Step 40
    P(40, "Ettin", 19744, 40, DN), P(40, "CanPlant", 19800, 40, DN), P(40, "Rudolph", 19856, 40, DN),
    P(40, "DireBoar", 19912, 40, DN), P(40, "frost", 19968, 40, DN), P(40, "Crop", 20024, 40, DN),
    P(40, "IceGolem", 20080, 40, DN), P(40, "Wyvern", 20136, 24, DN), P(40, "Orrick", 20192, 16, DN),
    P(40, "Lisle", 20248, 16, DN), P(40, "Quill", 20304, 16, DN), P(40, "Barlog", 20360, 40, DN),
    P(40, "Centaurus", 20416, 40, DN), P(40, "ClawTurtle", 20472, 40, DN), P(40, "FireWyvern", 20528, 24, DN),
    P(40, "GiantCrayfish", 20584, 40, DN), P(40, "GiantLizard", 20640, 40, DN),
    // Step 44
    P(44, "GiantPlant", 20696, 40, DN), P(44, "MasterMageOrc", 20752, 40, DN), P(44, "Minotaurs", 20808, 40, DN),
    P(44, "Nizie", 20864, 40, DN), P(44, "Tentocle", 20920, 40, DN), P(44, "yspro", 20976, 32, DN),
    P(44, "Sorceress", 21032, 40, DN), P(44, "TPKnight", 21088, 40, DN), P(44, "ElfMaster", 21144, 40, DN),
    P(44, "DarkKnight", 21200, 40, DN), P(44, "QVTank", 21256, 32, DN), P(44, "CBTurret", 21312, 32, DN),
    P(44, "Babarian", 21368, 40, DN), P(44, "ACannon", 21424, 32, DN),
    // Step 48: male undies
    P(48, "Vesk", 21480, 8, DN), P(48, "Gate", 21536, 24, DN), G(48, "Mpt", 0, 12, 1400, 8, 12, 15),
    // Step 52: male hair and upper bodies
    G(52, "Mhr", 0, 12, 1600, 8, 12, 15),
    P(52, "MLArmor", 1815, 12, DN), P(52, "MCMail", 1830, 12, DN), P(52, "MSMail", 1845, 12, DN),
    P(52, "MPMail", 1860, 12, DN), P(52, "Mtunic", 1875, 12, DN), P(52, "MRobe1", 1890, 12, DN),
    P(52, "MSanta", 1905, 12, DN), P(52, "MHRobe1", 1950, 12, DN), P(52, "MHRobe2", 1965, 12, DN),
    P(52, "MHPMail1", 1920, 12, DN), P(52, "MHPMail2", 1935, 12, DN), P(52, "MShirt", 2115, 12, DN),
    P(52, "MHauberk", 2130, 12, DN), P(52, "MHHauberk1", 2145, 12, DN), P(52, "MHHauberk2", 2160, 12, DN),
    // Step 56: male legs, boots and swords
    P(56, "MTrouser", 2315, 12, DN), P(56, "MHTrouser", 2330, 12, DN), P(56, "MCHoses", 2345, 12, DN),
    P(56, "MLeggings", 2360, 12, DN), P(56, "MHLeggings1", 2375, 12, DN), P(56, "MHLeggings2", 2390, 12, DN),
    P(56, "MShoes", 2515, 12, DN), P(56, "MLBoots", 2530, 12, DN),
    G(56, "Msw", 0, 56, 3064, 12, 56, 64, 4),
    // Step 60: male weapons
    P(60, "Mswx", 3320, 56, DN), P(60, "Msw2", 3832, 56, DN), P(60, "Msw3", 3896, 56, DN),
    P(60, "MStormBringer", 3960, 56, DN), P(60, "MDarkExec", 4024, 56, DN), P(60, "MVarnethBlade", 4088, 56, DN),
    P(60, "MVarnethAstock", 4152, 56, DN), P(60, "MDebastator", 4216, 56, DN), P(60, "MAxe1", 4280, 56, DN),
    P(60, "MAxe2", 4344, 56, DN), P(60, "MAxe3", 4408, 56, DN), P(60, "MAxe4", 4472, 56, DN),
    P(60, "MAxe5", 4536, 56, DN), P(60, "MPickAxe1", 4600, 56, DN), P(60, "MAxe6", 4664, 56, DN),
    P(60, "Mhoe", 4728, 56, DN), P(60, "MVarnethAxe", 4792, 56, DN), P(60, "MLightBlade", 4856, 56, DN),
    // Step 64
    P(64, "MHammer", 4920, 56, DN), P(64, "MBHammer", 4984, 56, DN), P(64, "MBabHammer", 5048, 56, DN),
    P(64, "MBShadowSword", 5112, 56, DN), P(64, "MBerserkWand", 5176, 56, DN), P(64, "Mstaff1", 5240, 56, DN),
    P(64, "Mstaff2", 5304, 56, DN), P(64, "MStaff3", 5368, 56, DN), P(64, "MReMagicWand", 5432, 56, DN),
    P(64, "MVarnethWand", 5496, 56, DN), P(64, "MDirectBow", 5688, 56, DN), P(64, "MFireBow", 5752, 56, DN),
    // Step 68: male bows and shields
    P(68, "Mbo", 5560, 56, DN), S(68, "Mbo", 56, 56, 5624, DN), G(68, "Msh", 0, 7, 6508, 9, 7, 8),
    // Step 72: male mantles and helmets
    P(72, "Mmantle01", 2615, 12, DN), P(72, "Mmantle02", 2630, 12, DN), P(72, "Mmantle03", 2645, 12, DN),
    P(72, "Mmantle04", 2660, 12, DN), P(72, "Mmantle05", 2675, 12, DN), P(72, "Mmantle06", 2690, 12, DN),
    P(72, "MHelm1", 2815, 12, DN), P(72, "MHelm2", 2830, 12, DN), P(72, "MHelm3", 2845, 12, DN),
    P(72, "MHelm4", 2860, 12, DN), P(72, "MHCap1", 2965, 12, DN), P(72, "MHCap2", 2980, 12, DN),
    P(72, "MHHelm1", 2935, 12, DN), P(72, "MHHelm2", 2950, 12, DN), P(72, "NMHelm1", 2875, 12, DN),
    P(72, "NMHelm2", 2890, 12, DN), P(72, "NMHelm3", 2905, 12, DN), P(72, "NMHelm4", 2920, 12, DN),
    // Step 76: female undies and hair
    G(76, "Wpt", 0, 12, 11400, 8, 12, 15), G(76, "Whr", 0, 12, 11600, 8, 12, 15),
    // Step 80: female clothes
    P(80, "WBodice1", 11815, 12, DN), P(80, "WBodice2", 11830, 12, DN), P(80, "WLArmor", 11845, 12, DN),
    P(80, "WCMail", 11860, 12, DN), P(80, "WSMail", 11875, 12, DN), P(80, "WPMail", 11890, 12, DN),
    P(80, "WRobe1", 11905, 12, DN), P(80, "WSanta", 11920, 12, DN), P(80, "WHRobe1", 11965, 12, DN),
    P(80, "WHRobe2", 11980, 12, DN), P(80, "WHPMail1", 11935, 12, DN), P(80, "WHPMail2", 11950, 12, DN),
    P(80, "WChemiss", 12115, 12, DN), P(80, "WShirt", 12130, 12, DN), P(80, "WHauberk", 12145, 12, DN),
    P(80, "WHHauberk1", 12160, 12, DN), P(80, "WHHauberk2", 12175, 12, DN), P(80, "WSkirt", 12315, 12, DN),
    P(80, "WTrouser", 12330, 12, DN), P(80, "WHTrouser", 12345, 12, DN), P(80, "WHLeggings1", 12390, 12, DN),
    P(80, "WHLeggings2", 12405, 12, DN), P(80, "WCHoses", 12360, 12, DN), P(80, "WLeggings", 12375, 12, DN),
    P(80, "WShoes", 12515, 12, DN), P(80, "WLBoots", 12530, 12, DN),
    // Step 84: female swords
    G(84, "Wsw", 0, 56, 13064, 12, 56, 64, 4),
    P(84, "Wswx", 13320, 56, DN), P(84, "Wsw2", 13832, 56, DN), P(84, "Wsw3", 13896, 56, DN),
    P(84, "WStormBringer", 13960, 56, DN), P(84, "WDarkExec", 14024, 56, DN), P(84, "WVarnethBlade", 14088, 56, DN),
    P(84, "WVarnethAstock", 14152, 56, DN), P(84, "WDebastator", 14216, 56, DN),
    // Step 88: female weapons
    P(88, "WAxe1", 14280, 56, DN), P(88, "WAxe2", 14344, 56, DN), P(88, "WAxe3", 14408, 56, DN),
    P(88, "WAxe4", 14472, 56, DN), P(88, "WAxe5", 14536, 56, DN), P(88, "WpickAxe1", 14600, 56, DN),
    P(88, "WAxe6", 14664, 56, DN), P(88, "Whoe", 14728, 56, DN), P(88, "WVarnethAxe", 14792, 56, DN),
    P(88, "WLightBlade", 14856, 56, DN), P(88, "WHammer", 14920, 56, DN), P(88, "WBHammer", 14984, 56, DN),
    P(88, "WBabHammer", 15048, 56, DN), P(88, "WBShadowSword", 15112, 56, DN), P(88, "WBerserkWand", 15176, 56, DN),
    P(88, "Wstaff1", 15240, 56, DN), P(88, "Wstaff2", 15304, 56, DN), P(88, "WStaff3", 15368, 56, DN),
    P(88, "WVarnethWand", 15496, 56, DN), P(88, "WReMagicWand", 15432, 56, DN), P(88, "WDirectBow", 15688, 56, DN),
    P(88, "WFireBow", 15752, 56, DN),
    // Step 92: female mantles and helmets
    P(92, "Wmantle01", 12615, 12, DN), P(92, "Wmantle02", 12630, 12, DN), P(92, "Wmantle03", 12645, 12, DN),
    P(92, "Wmantle04", 12660, 12, DN), P(92, "Wmantle05", 12675, 12, DN), P(92, "Wmantle06", 12690, 12, DN),
    P(92, "WHelm1", 12815, 12, DN), P(92, "WHelm4", 12860, 12, DN), P(92, "WHHelm1", 12935, 12, DN),
    P(92, "WHHelm2", 12950, 12, DN), P(92, "WHCap1", 12965, 12, DN), P(92, "WHCap2", 12980, 12, DN),
    P(92, "NWHelm1", 12875, 12, DN), P(92, "NWHelm2", 12890, 12, DN), P(92, "NWHelm3", 12905, 12, DN),
    P(92, "NWHelm4", 12920, 12, DN),
    // Step 96: female bows and shields
    P(96, "Wbo", 15560, 56, DN), S(96, "Wbo", 56, 56, 15624, DN), G(96, "Wsh", 0, 7, 16508, 9, 7, 8),
    // Step 100: effects (then the sounds)
    E(100, "effect", 0, 10, 0), E(100, "effect2", 0, 3, 10), E(100, "effect3", 0, 6, 13), E(100, "effect4", 0, 5, 19),
    E(100, "effect5", 1, 7, 24), E(100, "CruEffect1", 0, 9, 31), E(100, "effect6", 0, 5, 40),
    E(100, "effect7", 0, 12, 45), E(100, "effect8", 0, 9, 57), E(100, "effect9", 0, 21, 66),
    E(100, "effect10", 0, 2, 87), E(100, "effect11", 0, 14, 89), E(100, "effect11s", 0, 1, 104),
    E(100, "yseffect2", 0, 8, 140), E(100, "effect12", 0, 4, 148), E(100, "yseffect3", 0, 16, 152),
    E(100, "yseffect4", 0, 7, 133),
};

// Taken from the array's size, so adding or removing a row needs no other change. It has to be
// computed here, where the array is complete; an extern declaration without a size would not allow
// it.
const int LOADING_ROW_COUNT = static_cast<int>(sizeof LOADING_ROWS / sizeof LOADING_ROWS[0]);

// Both checks run at compile time. Tiles and general sprites share one numbering in which tile 0
// comes at SPRITE_GENERAL_COUNT, so a base that no longer matches the count stops the build
// instead of shifting the tile rows.
static_assert(LoadingSlotBase(SlotTable::Tile) == SPRITE_GENERAL_COUNT, "tiles follow the general sprites");
// Effects start after both earlier ranges, so this base must move whenever either count changes.
// Effect 24, for example, has the shared slot of the two counts plus 24.
static_assert(LoadingSlotBase(SlotTable::Effect) == SPRITE_GENERAL_COUNT + SPRITE_TILE_COUNT, "effects follow the tiles");
