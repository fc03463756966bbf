// Sounds and effects at the key frames of the animation: footsteps, weapon swings, hit sounds and
// blood, cries, arrows and spell flashes, sparkles of glowing equipment, dust and the explosions of
// structures. Runs for one object right after its frame step, with its action and frame as they
// are after the step.
#include "core/game.h"
#include "host/random.h"
#include "world/map_data.h"

namespace {

// The monster sounds of owner types 10 and above; 0 = none (the tables of the actions decide).
struct MonsterSounds {
    // Indices into sound table 'M', one per action. A 0 in walk, attack or dying lets a general
    // 'C' sound take over in the later branches; a 0 in damage or pushed adds nothing to the hit
    // sound.
    int16_t walk, attack, damage, pushed, dying;
};

struct MonsterSoundRow {
    int16_t type;
    MonsterSounds sounds;
};

// Searched by type, so rows may stand in any order as long as no type appears twice: the first
// match would win. Several types have their own branches in the action methods, and there the
// branch is taken before the row is looked at.
constexpr MonsterSoundRow kMonsterSounds[] = {
    {10, {1, 2, 3, 3, 4}},         {11, {13, 14, 15, 15, 16}},    {12, {33, 34, 35, 35, 36}},
    {13, {41, 42, 43, 43, 44}},    {14, {9, 10, 11, 11, 12}},     {48, {9, 10, 11, 11, 12}},
    {16, {29, 30, 31, 31, 32}},    {43, {29, 30, 31, 31, 32}},    {17, {21, 22, 23, 23, 24}},
    {18, {17, 18, 19, 19, 20}},    {22, {25, 26, 27, 27, 28}},    {23, {37, 38, 39, 39, 40}},
    {27, {5, 6, 7, 7, 8}},         {28, {46, 47, 48, 48, 49}},    {29, {51, 52, 53, 53, 54}},
    {30, {55, 56, 57, 57, 58}},    {31, {59, 60, 61, 61, 62}},    {32, {63, 64, 65, 65, 66}},
    {33, {67, 68, 69, 69, 70}},    {34, {0, 0, 2, 0, 4}},         {35, {0, 0, 2, 0, 4}},
    {45, {63, 0, 0, 0, 0}},        {47, {33, 0, 0, 0, 36}},       {49, {41, 42, 43, 0, 44}},
    {50, {1, 0, 0, 0, 58}},        {52, {37, 0, 43, 0, 0}},       {53, {0, 0, 3, 0, 39}},
    {55, {71, 75, 79, 79, 83}},    {56, {72, 76, 80, 80, 84}},    {57, {73, 77, 81, 81, 85}},
    {58, {87, 88, 89, 89, 90}},    {59, {91, 92, 93, 93, 94}},    {60, {95, 96, 97, 97, 98}},
    {61, {0, 0, 69, 69, 65}},      {62, {87, 68, 78, 78, 94}},    {63, {25, 0, 0, 0, 0}},
    {65, {33, 34, 35, 35, 0}},     {70, {130, 131, 128, 128, 129}}, {71, {117, 119, 116, 116, 129}},
    {72, {114, 115, 112, 112, 113}}, {73, {106, 107, 0, 0, 105}}, {74, {87, 100, 101, 101, 98}},
    {75, {126, 127, 124, 124, 125}}, {76, {122, 123, 120, 120, 121}}, {77, {91, 78, 89, 89, 90}},
    {78, {46, 104, 102, 101, 103}}, {79, {134, 135, 132, 132, 133}}, {80, {110, 111, 108, 108, 109}},
    {81, {136, 137, 138, 138, 139}}, {82, {149, 0, 116, 116, 129}}, {83, {142, 140, 143, 143, 141}},
    {84, {0, 0, 0, 0, 150}},       {85, {147, 145, 148, 148, 146}}, {86, {0, 151, 0, 0, 152}},
    {87, {0, 153, 0, 0, 0}},       {88, {87, 78, 144, 144, 94}},  {89, {0, 155, 0, 0, 0}},
};

// Types without a row, the human types 1 to 6 among them, get the all-zero record. Both results
// have static storage, so callers may hold the reference.
const MonsterSounds& MonsterSoundsOf(int type) {
    static const MonsterSounds kNone = {0, 0, 0, 0, 0};
    for (const MonsterSoundRow& row : kMonsterSounds) {
        if (row.type == type) return row.sounds;
    }
    return kNone;
}

// Gives a value below n; n is a divisor and must not be 0.
int Random(int n) { return host::rand() % n; }
bool In(int v, int lo, int hi) { return v >= lo && v <= hi; }

// One object's key frame, with the drawing helpers of the tables.
class KeyFrame {
public:
    // Copies what the cues need out of the tile once, so the action methods work on plain values.
    // Column and row count within the map data; adding the pivot turns them into map cells, and 32
    // pixels make a cell.
    KeyFrame(CGame* game, const CTile& t, int c, int r, int pivotX, int pivotY, int centreCol, int centreRow)
        : g(game), tile(t) {
        type = t.ownerType;
        frame = t.ownerFrame;
        // Cues guarded by this flag are skipped when the toggle holds another value; unguarded
        // cues repeat on every call that finds the same frame.
        once = t.frameToggle == 1;
        px = (pivotX + c) * 32;
        py = (pivotY + r) * 32;
        mx = pivotX + c;
        my = pivotY + r;
        // Half the sum of the column and row gaps, rounded down: 5 columns and 2 rows away give 7
        // / 2 = 3.
        int dc = centreCol - c, dr = centreRow - r;
        distance = ((dc < 0 ? -dc : dc) + (dr < 0 ? -dr : dr)) / 2;
        // Signed, 800 per column: an object three columns left of the centre gets -2400.
        pan = (c - centreCol) * 800;
        // Bits 4 to 11 hold the weapon and the top four bits the attack mode. 0x10F0 gives weapon
        // 15 with attack mode on.
        uint16_t appr2 = static_cast<uint16_t>(t.ownerAppr[1]);
        weapon = (appr2 >> 4) & 0xFF;
        attackMode = (appr2 >> 12) != 0;
        glowing = (t.ownerAppr[3] & 0x0F) != 0;
        invisible = (t.ownerStatus & 0x10) != 0;
        ev1 = t.eventData[0];
        ev2 = t.eventData[1];
        ev3 = t.eventData[2];
        int dx, dy;
        DirectionStep(t.ownerDir, &dx, &dy);
        // Offset in pixels against the step direction, shrinking by 4 each frame, so that cues
        // follow a body still moving into its cell. With a step of +1 column it is -28 at frame 1
        // and -12 at frame 5.
        ox = -dx * (32 - 4 * frame);
        oy = -dy * (32 - 4 * frame);
    }

    // An attack runs two separate chains because its effects and its sounds pick their types and
    // frames differently. Actions not listed have no cues.
    void Run() {
        switch (tile.ownerAction) {
            case ACT_STAND: Stand(); break;
            case ACT_WALK: Walk(); break;
            case ACT_RUN: Run2(); break;
            case ACT_ATTACK_MOVE: Dash(); break;
            case ACT_ATTACK:
                AttackEffects();
                AttackSounds();
                break;
            case ACT_DAMAGE: Damage(); break;
            case ACT_DAMAGE_MOVE: Pushed(); break;
            case ACT_CAST: Cast(); break;
            case ACT_DYING: Dying(); break;
            default: break;
        }
    }

private:
    bool Human() const { return In(type, 1, 6); }
    void Sound(char table, int n) { g->PlaySoundEffect(table, n, distance, pan); }
    // Coordinates pass through unchanged, so the caller must use the unit that goes with the kind:
    // blood and the effects sent toward a target take map cells (mx, my), while sparkles, dust and
    // explosions take pixels (px, py). The start frame is narrowed to 8 bits; callers here stay
    // between -11 and 0.
    void Effect(int kind, int x, int y, int tx = 0, int ty = 0, int startFrame = 0, int param = 0) {
        g->SpawnEffect(kind, x, y, tx, ty, static_cast<int8_t>(startFrame), param);
    }
    // An effect from the object's cell to its cell plus the event's offset (cells).
    void TowardTarget(int kind, int param) { Effect(kind, mx, my, mx + ev1, my + ev2, 0, param); }

    void Glare(int offsetX, int offsetY) {
        if (!glowing || invisible) return;
        // Drawn into locals first because C++ leaves the evaluation order of call arguments open;
        // this keeps the sequence of random numbers fixed. The sparkle lands -10 to +9 pixels
        // across and 5 to 54 above the offset point.
        int a = Random(20), b = Random(50), s = Random(8);
        Effect(54, px + offsetX - 10 + a, py + offsetY - 5 - b, 0, 0, -s);
    }
    // Needs a nonzero value in status bits 12 to 15. Bits 8 to 11 set the chance in sixths: 3
    // shows a sparkle half the time, 0 never, 6 or more each time.
    void Companion() {
        uint32_t status = tile.ownerStatus;
        if ((status & 0xF000) == 0 || invisible) return;
        if (Random(6) >= static_cast<int>((status >> 8) & 0x0F)) return;
        int a = Random(15), b = Random(30), s = Random(8);
        Effect(54, px + 10 + a, py - 50 - b, 0, 0, -s);
    }
    // Two glare sparkles and one companion sparkle.
    void Sparkles(int offsetX, int offsetY) {
        Glare(offsetX, offsetY);
        Glare(offsetX, offsetY);
        Companion();
    }
    void Dust(int x, int y) {
        int rain = g->weatherType >= 1 && g->weatherType <= 3;
        Effect(rain ? 32 : 14, x, y);
    }
    // Values 1 to 39 of ev2 play sound 6, 40 to 59 play 7, and the rest, zero and negatives
    // included, play 5. This reading of ev2 holds for damage, pushes and deaths; in an attack the
    // same field is the row offset of the target.
    void HitSound() {
        if (ev2 <= 0 || ev2 >= 60) Sound('C', 5);
        else if (ev2 < 40) Sound('C', 6);
        else Sound('C', 7);
    }
    void Blood(int param) { Effect(1, mx, my, 0, 0, 0, param); }
    void WeaponSound() {
        if (In(weapon, 1, 2)) Sound('C', 1);
        else if (In(weapon, 3, 19)) Sound('C', 2);
        else if (In(weapon, 20, 39)) Sound('C', 18);
        else if (In(weapon, 40, 59)) Sound('C', 3);
    }
    // One effect 66, then five of kind 12 scattered within about 5 pixels and three of kind 65
    // within about 30. The raise lifts them all by that many pixels.
    void Explosion(int raise) {
        auto startFrame = [] { return -Random(2); };
        Effect(66, px, py - raise);
        for (int i = 0; i < 5; ++i) {
            int a = Random(10), b = Random(10);
            Effect(12, px + 5 - a, py + 5 - b - raise, 0, 0, startFrame());
        }
        for (int i = 0; i < 3; ++i) {
            int a = Random(60), b = Random(60);
            Effect(65, px + 30 - a, py + 30 - b - raise, 0, 0, startFrame());
        }
    }
    // The frame at which a monster-table sound of damage, pushed or dying plays.
    int MonsterFrame(int lowTypesFrame) const { return type < 55 || type == 65 ? lowTypesFrame : 1; }

    void Stand() {
        if (Human() && (frame == 1 || frame == 5)) {
            Glare(0, 0);
            Companion();
        } else if (In(type, 40, 42)) {
            // One call in 40 on average gives a burst of four sparkles, with no regard to the
            // frame.
            if (Random(40) == 0) {
                for (int i = 0; i < 4; ++i) {
                    int a = Random(60), b = Random(100), s = Random(12);
                    Effect(54, px - 30 + a, py - 5 - b, 0, 0, -s);
                }
            }
        } else if (type == 65 && In(frame, 1, 3)) {
            int kind = frame == 3 ? 75 : (frame == 2 ? 76 : 77);
            for (int i = 0; i < 2; ++i) {
                int a = Random(40), b = Random(40);
                Effect(kind, px - 20 + a, py - 20 + b, 0, 0, 0, 1);
            }
        }
    }

    void Walk() {
        // The special types are tested before the table. A type whose walk entry is 0, such as 34,
        // ends in the last branch and plays the plain footstep at frames 1 and 3.
        const MonsterSounds& m = MonsterSoundsOf(type);
        if (Human() || type == 46 || type == 53 || type == 54) {
            if ((frame == 1 || frame == 5) && once) {
                Sound('C', 8);
                Sparkles(ox, oy);
            }
        } else if (type == 61) {
            if (frame == 1) Sound('C', 11);
        } else if (type == 84) {
            if (frame == 1 && once) Sound('C', 10);
        } else if (m.walk != 0) {
            if (frame == 1) Sound('M', m.walk);
        } else if (frame == 1 || frame == 3) {
            Sound('C', 8);
        }
    }

    void Run2() {
        if (!(Human() || type == 44) || !(frame == 1 || frame == 5)) return;
        Dust(px + ox, py + oy);
        Sparkles(ox, oy);
        Sound('C', 10);
    }

    void Dash() {
        if (!Human()) return;
        if (frame == 2) {
            // Calls the game directly to pass a pan of 0: this sound stays centred, though it
            // still fades with distance.
            if (once) g->PlaySoundEffect('C', 4, distance, 0);
            Sparkles(ox, oy);
        } else if (frame == 4) {
            for (int i = 0; i < 5; ++i) {
                int a = Random(20), b = Random(20);
                Dust(px - 10 + a, py - 10 + b);
            }
            if (once) Sound('C', 11);
        } else if (frame == 5 && once) {
            WeaponSound();
        }
    }

    void AttackEffects() {
        if (Human()) {
            // Attack kinds above 19 are announced at frame 2 and released at frame 5. With weapon
            // 15, attack mode on and kind 20, frame 5 sends effect 20 with its sound, then effect
            // 81 as well.
            if (frame == 2 && ev3 > 19) {
                if (g->GetArmorSetKind(tile.ownerAppr[2], tile.ownerAppr[3], type) == 1) {
                    Effect(243, mx, my, mx, my, 0, 1);
                }
                if (once) Sound('C', type <= 3 ? 23 : 24);
            } else if (frame == 5) {
                if (attackMode) {
                    // The attack kind names an effect; kinds outside the effect table show none.
                    if (ev3 != 1 && ev3 >= 0 && ev3 < 252) {
                        TowardTarget(ev3, type);
                        if (ev3 > 19) Sound('E', 43);
                    }
                    TowardTarget(weapon == 15 ? 81 : 250, type);
                }
                Sparkles(0, 0);
            }
        } else if (type == 65) {
            if (frame == 2) Effect(73, px, py);
        } else if (type == 87 || type == 89) {
            if (frame == 2) TowardTarget(type == 87 ? 250 : 2, type);
        } else if (frame == 2 && ev3 == 2) {
            TowardTarget(2, type * 1000);
        }
    }

    void AttackSounds() {
        const MonsterSounds& m = MonsterSoundsOf(type);
        if (Human()) {
            if (!attackMode || weapon == 0 || !once) return;
            // The swing sound waits for a frame that depends on the weapon: 5 for weapons 1 to 19,
            // 2 for 20 to 39, 3 for 40 to 59. Other weapons get -1 and have no sound in
            // WeaponSound either.
            int at = In(weapon, 1, 19) ? 5 : (In(weapon, 20, 39) ? 2 : (In(weapon, 40, 59) ? 3 : -1));
            if (frame == at) WeaponSound();
        } else if (type == 44 || type == 45 || type == 46 || type == 52) {
            if (frame == 1 && once) Sound('C', 2);
        } else if (type == 50) {
            if (frame == 1 && once) Sound('C', 1);
        } else if (type == 53) {
            if (frame == 1) Sound('E', 46);
        } else if (type == 54) {
            if (frame == 1 && once) Sound('C', 3);
        } else if (type == 61) {
            if (frame == 1 && once) Sound('M', 38);
        } else if (type == 63) {
            if (frame == 1 && once) Sound('C', 4);
        } else if (type == 84) {
            if (frame == 1) Sound('C', 8);
        } else if (m.attack != 0) {
            if (frame == 1) Sound('M', m.attack);
        } else if (frame == 2 && once) {
            Sound('C', 2);
        }
    }

    void Damage() {
        if (frame == 4) {
            if (once) HitSound();
            // For ev2 from 40 to 59, types other than 1 to 6 and 44 to 46 show effect 14 instead
            // of blood. With ev2 = 45, type 20 gets effect 14 and type 2 gets blood, both with hit
            // sound 7.
            if (!Human() && !In(type, 44, 46) && In(ev2, 40, 59)) Effect(14, px, py, 0, 0, 0, type);
            else Blood(4);
        }
        const MonsterSounds& m = MonsterSoundsOf(type);
        // The cry follows the impact by one frame. Types 44 to 46 share the cry of types 1 to 3,
        // and type 54 that of types 4 to 6.
        if (In(type, 1, 3) || In(type, 44, 46)) {
            if (frame == 5 && once) Sound('C', 12);
        } else if (In(type, 4, 6) || type == 54) {
            if (frame == 5 && once) Sound('C', 13);
        } else if (type == 63) {
            if (frame == 1 && once) Sound('C', 13);
        } else if (type == 83 || type == 88) {
            if (frame == 1 && once) Sound('M', m.damage);
        } else if (type == 84) {
            if (frame == 1) Sound('C', 7);
        } else if (m.damage != 0 && frame == MonsterFrame(5)) {
            // Types below 55, and 65, cry at frame 5; the others at frame 1, before the impact at
            // frame 4.
            Sound('M', m.damage);
        }
    }

    void Pushed() {
        if (frame == 1) {
            if (once) HitSound();
            Blood(4);
        }
        // Impact and cry come at frames 1 and 2 here, not 4 and 5. Types 44 to 46 and 54 are not
        // grouped with the humans as in Damage, so they depend on the table.
        const MonsterSounds& m = MonsterSoundsOf(type);
        if (In(type, 1, 3)) {
            if (frame == 2 && once) Sound('C', 12);
        } else if (In(type, 4, 6)) {
            if (frame == 2 && once) Sound('C', 13);
        } else if (type == 84) {
            if (frame == 1 && once) Sound('C', 7);
        } else if (m.pushed != 0 && frame == MonsterFrame(2)) {
            Sound('M', m.pushed);
        }
    }

    void Cast() {
        if (!Human() || frame != 1) return;
        if (once) Sound('C', 16);
        Sparkles(0, 0);
        if (g->GetArmorSetKind(tile.ownerAppr[2], tile.ownerAppr[3], type) == 2) Effect(242, mx, my, mx, my, 0, 1);
        // In a cast ev1 is no longer an offset but selects extra effects. The two tests add up: 82
        // shows both 57 and 244.
        if (ev1 > 69) Effect(57, px, py);
        if (ev1 == 82) Effect(244, px, py);
    }

    void Dying() {
        bool male = In(type, 1, 3) || In(type, 44, 46);
        bool female = In(type, 4, 6) || type == 54;
        // Human-like types end here with a later impact, frame 6, and a cry at frame 7; the
        // general impact at frame 4 below must not run for them too.
        if (male || female) {
            if (frame == 6) {
                if (once) HitSound();
                Blood(12);
            } else if (frame == 7 && once) {
                Sound('C', male ? 14 : 15);
            }
            return;
        }
        if (frame == 4) {
            if (once) HitSound();
            Blood(12);
        }
        const MonsterSounds& m = MonsterSoundsOf(type);
        // Types with an ending of their own come before the table and the general cry, and the
        // empty branch for 63 and 91 keeps them from reaching that cry. The impact above still
        // applies: type 36 explodes at frame 3 and bleeds at frame 4.
        if (In(type, 36, 42)) {
            if (frame == 3) Explosion(0);
        } else if (type == 51) {
            if (frame == 1) Explosion(30);
        } else if (type == 52) {
            if (frame == 5) Sound('M', 44);
            if (frame == 11) Explosion(30);
        } else if (type == 65) {
            if (frame == 5) {
                Effect(74, px, py, 0, 0, 0, 1);
                Sound('M', 36);
            }
        } else if (type == 66) {
            if (frame == 1) Sound('E', 7);
        } else if (type == 87 || type == 89) {
            if (frame == 3) Explosion(0);
            if (frame == 1) Sound('M', type == 87 ? 154 : 156);
        } else if (type == 63 || type == 91) {
            // nothing more
        } else if (m.dying != 0) {
            if (frame == MonsterFrame(5)) Sound('M', m.dying);
        } else if (frame == 5 && once) {
            Sound('C', 15);
        }
    }

    CGame* g;
    // A reference, not a copy: the tile must outlive this object, which holds because KeyFrameCues
    // uses it within a single statement.
    const CTile& tile;
    int type, frame;
    bool once;
    int px, py, mx, my;
    int distance, pan;
    int weapon;
    bool attackMode, glowing, invisible;
    // Their meaning depends on the action: target offset and effect kind in an attack, hit
    // strength band in ev2 when struck, effect choice in ev1 when casting.
    int ev1, ev2, ev3;
    int ox, oy;
};

}  // namespace

void CMapData::KeyFrameCues(CTile& tile, int column, int row, int centreCol, int centreRow) {
    // Without a game there is nowhere to send sounds or effects. Nothing is remembered between
    // calls, so the caller decides how often a frame gives its cues.
    if (!game) return;
    KeyFrame(game, tile, column, row, pivotX, pivotY, centreCol, centreRow).Run();
}
