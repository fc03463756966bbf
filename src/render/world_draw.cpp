// The world pass: every map object cell by cell over the view (ground items, corpses, living
// objects, static map objects and cell objects), the object under the mouse with its caption
// drawn in a second pass, and the mouse cursor's frame.
#include <cstring>
#include "core/game.h"
#include "core/in_game_targets.h"
#include "core/options.h"
#include "host/random.h"
#include "platform/sprite.h"
#include "render/character_draw.h"
#include "world/map_data.h"

namespace {

// Draws the map's contents from back to front and finds out what the mouse points at.
// DrawWorldObjects walks the cells row by row, loads each corpse or living figure into the shared
// drawObject, and lets the motion drawers read it from there; static and cell objects follow in
// the same cell. Each hit overwrites the focus fields, so the last one drawn wins. FinishWorldPass
// then puts the focused figure back into drawObject, draws it again with its caption and chooses
// the cursor. The hostile focus it stores is used in the next frame.
constexpr int SPR_ITEM_GROUND = 100;
constexpr int SPR_ITEM_PACK = 300;
constexpr int SPR_ITEM_DYNAMIC = 400;
constexpr int SPR_CELL_OBJECT = 401;
constexpr int SPR_CELL_MARK = 402;
constexpr int FIRST_MONSTER_ID = 10000;
constexpr int FOCUS_MAX_MOUSE_Y = 552;
constexpr uint32_t ITEM_CURSOR_BLINK_MS = 200;
constexpr uint32_t OBJECT_EFFECT_INTERVAL_MS = 400;
constexpr int TREE_SNOW_SPARKS = 100;
constexpr int TREE_SNOW_CYCLE = 76;
constexpr int NIGHT = 2;

// The upper bound matters as much as the lower: such ids index the tables objectOwnerType and
// monsterHpTime.
bool IsMonsterId(int id) { return id >= FIRST_MONSTER_ID && id < OBJECT_TABLE_SIZE; }

// Tile sprite n (slot 25,000 + n); null outside the tile table.
CSprite* TileSprite(CGame& game, int n) {
    if (n < 0 || n >= SPRITE_TILE_COUNT) return nullptr;
    return game.tileSprites[n];
}

void FillFromCorpse(CDrawObject& o, const CTile& t) {
    // Resetting first clears what the previous figure left. Action and effect fields are not
    // filled for a corpse, so they keep their defaults, and the caller sets the action itself when
    // the corpse takes the focus.
    o = CDrawObject{};
    o.objectId = static_cast<uint16_t>(t.corpseId);
    o.ownerType = t.corpseType;
    o.frame = t.corpseFrame;
    o.dir = t.corpseDir;
    std::memcpy(o.appr, t.corpseAppr, sizeof o.appr);
    o.colour = t.corpseColour;
    o.status = t.corpseStatus;
    std::memcpy(o.name, t.corpseName, sizeof o.name);
    // The copied name may fill the field, so its last byte is forced to zero.
    o.name[sizeof o.name - 1] = 0;
    o.chatIndex = t.corpseChat;
}

void FillFromLiving(CDrawObject& o, const CTile& t) {
    // The same object held this cell's corpse a moment ago; the reset keeps any of its values from
    // showing on the living figure.
    o = CDrawObject{};
    o.objectId = static_cast<uint16_t>(t.ownerId);
    o.ownerType = t.ownerType;
    o.action = t.ownerAction;
    o.frame = t.ownerFrame;
    o.dir = t.ownerDir;
    std::memcpy(o.appr, t.ownerAppr, sizeof o.appr);
    o.colour = t.ownerColour;
    o.status = t.ownerStatus;
    std::memcpy(o.name, t.ownerName, sizeof o.name);
    o.name[sizeof o.name - 1] = 0;
    o.chatIndex = t.ownerChat;
    o.effectKind = t.ownerEffect;
    o.effectFrame = t.ownerEffectFrame;
}

// The owner types whose walk frames the walk drawer halves.
bool WalkFramesHalved(int type) {
    // Types below 1 and above 90 count as halved too. FinishWorldPass relies on this list to undo
    // the halving before the second draw, so it has to agree with the walk drawer.
    return (type >= 7 && type <= 27) || (type >= 34 && type <= 42) || type == 51 || type == 64 ||
           (type >= 67 && type <= 69) || type < 1 || type > 90;
}

// The replacement tree of low detail.
int LowDetailTree(int n) { return n <= 110 ? 104 : n <= 122 ? 109 : n <= 131 ? 123 : 132; }

// The periodic effects of static map objects: object sprite, frame, offset, at night only.
struct Emitter {
    int16_t sprite;
    int16_t frame;
    int16_t dx;
    int16_t dy;
    bool nightOnly;
};
// A sprite and frame may be listed twice, as 376 frame 12 is, to give one object two effects; the
// search must therefore run through the whole table.
constexpr Emitter kEmitters[] = {
    {370, 9, 14, -350, true},  {370, 11, 1, -316, true},  {374, 2, -7, -122, true},  {374, 6, -14, -321, true},
    {374, 7, 7, -356, true},   {376, 12, -16, -346, true}, {376, 12, 11, -308, true}, {378, 11, 0, -91, true},
    {382, 9, 73, -264, true},  {382, 9, 23, -228, true},  {429, 2, -15, -224, false},
};

// The flickering street-lamp lights of sprite 223 frame 4.
constexpr int16_t kLampLights[3][2] = {{-15, -162}, {-1, -111}, {-36, -141}};

}  // namespace

int CGame::DrawMotionOfAction(int action, int cx, int cy, int x, int y, int captionPass, int mouseX, int mouseY,
                              int frameToggle) {
    // Passes on the result of the drawer, where 1 means to the world pass that the figure may take
    // the mouse focus. Only the walk, run, pushed and default branches differ from the rest: the
    // first three also need the frame toggle, and an unlisted action draws nothing and gives 0.
    const int t = static_cast<int>(gameFrameTime);
    switch (action) {
        case ACT_STAND: return DrawMotion_Stand(cx, cy, x, y, captionPass, t, mouseX, mouseY);
        case ACT_WALK: return DrawMotion_Walk(cx, cy, x, y, captionPass, t, mouseX, mouseY, frameToggle);
        case ACT_RUN: return DrawMotion_Run(cx, cy, x, y, captionPass, t, mouseX, mouseY, frameToggle);
        case ACT_ATTACK: return DrawMotion_Attack(cx, cy, x, y, captionPass, t, mouseX, mouseY);
        case ACT_CAST: return DrawMotion_Cast(cx, cy, x, y, captionPass, t, mouseX, mouseY);
        case ACT_PICKUP: return DrawMotion_PickUp(cx, cy, x, y, captionPass, t, mouseX, mouseY);
        case ACT_DAMAGE: return DrawMotion_Damaged(cx, cy, x, y, captionPass, t, mouseX, mouseY);
        case ACT_DAMAGE_MOVE: return DrawMotion_DamagedPushed(cx, cy, x, y, captionPass, t, mouseX, mouseY, frameToggle);
        case ACT_ATTACK_MOVE: return DrawMotion_DashAttack(cx, cy, x, y, captionPass, t, mouseX, mouseY);
        case ACT_DYING: return DrawMotion_Dying(cx, cy, x, y, captionPass, t, mouseX, mouseY);
        case ACT_DEAD: return DrawMotion_Corpse(cx, cy, x, y, captionPass, t, mouseX, mouseY);
        default: return 0;
    }
}

void CGame::DrawWorldObjects(int pivotX, int pivotY, int viewCellX, int viewCellY, int offsetX, int offsetY,
                             int mouseX, int mouseY) {
    // Last frame's hostile focus is saved before it is cleared, because this frame's is known only
    // at the end of the pass. GetFocusedObjectId reads the saved one while the figures are drawn.
    prevHostileFocusId = hostileFocusId;
    hostileFocusId = 0;
    captionPassActive = 0;
    if (viewCellX < 0 || viewCellY < 0) return;
    focusCellX = focusCellY = 0;
    std::memset(focusName, 0, sizeof focusName);
    focusIsCellObject = 0;
    focusOwnerType = 0;
    focusStatus = 0;
    cursorFrame = 0;
    if (itemCursorTime == 0) itemCursorTime = gameFrameTime;
    if (!mapData) return;

    const uint32_t now = gameFrameTime;
    // Set once the player's own figure has been drawn, so that only trees later in the order,
    // which are painted over it, can turn translucent.
    int ownDrawn = 0;
    auto takeFocus = [&](int cx, int cy, int x, int y, int toggle) {
        focusCellX = cx;
        focusCellY = cy;
        // Copied after the figure was drawn, with any illusion look already applied, so the second
        // pass repeats the same picture.
        focusDrawObject = drawObject;
        focusScreenX = static_cast<int16_t>(x);
        focusScreenY = static_cast<int16_t>(y);
        focusFrameToggle = toggle;
        focusIsCellObject = 0;
        focusOwnerType = drawObject.ownerType;
        focusStatus = drawObject.status;
        std::memcpy(focusName, drawObject.name, sizeof focusName);
    };

    // The walk starts 7 rows and 4 columns before the view cell, 224 and 128 pixels, so the view
    // cell itself lands at -offsetX, -offsetY. It also runs well past the right and bottom edges,
    // so that tall map objects rooted outside the screen still reach into it.
    for (int cy = pivotY + viewCellY - 7, y = -offsetY - 224; y <= 951; ++cy, y += 32) {
        for (int cx = pivotX + viewCellX - 4, x = -offsetX - 128; x <= 927; ++cx, x += 32) {
            // Items, figures and cell objects are drawn for cells in or near the screen only; the
            // wider margin gets static map objects alone.
            const bool visible = x >= -offsetX && x <= 815 && y >= -offsetY && y <= 647;
            const CTile* tile = visible ? mapData->WindowCell(cx, cy) : nullptr;
            if (tile) {
                FillFromCorpse(drawObject, *tile);
                drawFrameToggle = tile->frameToggle;

                // Lets through item sprites 1 to 199, so the slot stays between 101 and 299.
                if (tile->itemSprite > 0 && SPR_ITEM_GROUND + tile->itemSprite < SPR_ITEM_PACK) {
                    CSprite* item = sprites[SPR_ITEM_GROUND + tile->itemSprite];
                    const int c = tile->itemColour;
                    if (item) {
                        // Colours 1 to 15 tint the item; anything else is drawn plain.
                        if (c <= 0 || c >= 16) {
                            item->Blit_Keyed(x, y, tile->itemFrame, now);
                        } else {
                            const int s = tile->itemSprite;
                            const bool weapon = s == 1 || s == 2 || s == 3 || s == 15;
                            const uint16_t* r = weapon ? weaponColourR : itemColourR;
                            const uint16_t* g = weapon ? weaponColourG : itemColourG;
                            const uint16_t* b = weapon ? weaponColourB : itemColourB;
                            // Entry 0 of the item colours is the base for weapons as well, so the
                            // tint is the distance from that one reference.
                            item->Blit_Tinted(x, y, tile->itemFrame, r[c] - itemColourR[0], g[c] - itemColourG[0],
                                              b[c] - itemColourB[0], now);
                        }
                    }
                    if (x - 13 < mouseX && mouseX < x + 13 && y - 13 < mouseY && mouseY < y + 13) {
                        // Setting the time to now also keeps a second item under the mouse from
                        // flipping the frame back within the same pass.
                        if (now - itemCursorTime > ITEM_CURSOR_BLINK_MS) {
                            itemCursorFrame = itemCursorFrame == 1 ? 2 : 1;
                            itemCursorTime = now;
                        }
                        cursorFrame = itemCursorFrame;
                    }
                }

                // The drawing call has to stand before the mouse test: the other way round,
                // corpses would vanish whenever the mouse is in the bottom strip from y 552 down.
                if (drawObject.objectId != 0 &&
                    DrawMotion_Corpse(cx, cy, x, y, 0, static_cast<int>(now), mouseX, mouseY) == 1 &&
                    mouseY < FOCUS_MAX_MOUSE_Y) {
                    takeFocus(cx, cy, x, y, tile->frameToggle);
                    // The second pass chooses its drawer by action, and a corpse's own action was
                    // left at the default.
                    focusDrawObject.action = static_cast<int8_t>(ACT_DEAD);
                }

                // The living figure comes after the corpse, so it is painted over it and takes the
                // focus from it when both are hit.
                FillFromLiving(drawObject, *tile);
                drawFrameToggle = tile->frameToggle;
                const int id = drawObject.objectId;
                if (IsMonsterId(id)) {
                    // An id that now belongs to another owner type, or whose monster is dying or
                    // dead, loses its stored hit-point time, so it is not carried over to the next
                    // user of the id.
                    if (objectOwnerType[id] != static_cast<uint16_t>(drawObject.ownerType) ||
                        drawObject.action == ACT_DYING || drawObject.action == ACT_DEAD) {
                        monsterHpTime[id] = 0;
                    }
                    objectOwnerType[id] = static_cast<uint16_t>(drawObject.ownerType);
                }
                // Under the illusion all other figures with types below 10 get the same borrowed
                // look but keep their names. This follows the owner type record above, which
                // therefore holds the real type.
                if (illusionActive != 0 && std::strncmp(drawObject.name, playerName, 10) != 0 &&
                    drawObject.ownerType < 10) {
                    drawObject.ownerType = static_cast<int16_t>(illusionType);
                    drawObject.status = illusionStatus;
                    std::memcpy(drawObject.appr, illusionAppr, sizeof drawObject.appr);
                    drawObject.colour = illusionApprColour;
                }
                // An empty name marks a cell without a living figure.
                if (drawObject.name[0] != 0) {
                    if (DrawMotionOfAction(drawObject.action, cx, cy, x, y, 0, mouseX, mouseY, drawFrameToggle) == 1 &&
                        mouseY < FOCUS_MAX_MOUSE_Y) {
                        takeFocus(cx, cy, x, y, tile->frameToggle);
                    }
                    if (std::strncmp(drawObject.name, playerName, 10) == 0) {
                        if (!observerMode) {
                            // Aims the view so that the player's cell sits at 400, 304 on the
                            // screen: cell 100 gives a target x of 2800. EaseViewOrigin moves the
                            // view there; an observer's target is left alone.
                            viewTargetX = static_cast<int16_t>(32 * cx - 400);
                            viewTargetY = static_cast<int16_t>(32 * cy - 304);
                        }
                        // Taken at once, before the next figure's drawing can replace bodyRect.
                        ownBodyRect = bodyRect;
                        ownDrawn = 1;
                    }
                }
            }

            DrawStaticMapObject(cx, cy, x, y, ownDrawn);
            if (tile) DrawCellObject(*tile, cx, cy, x, y, mouseX, mouseY);
        }
    }
    FinishWorldPass(mouseX, mouseY);
}

void CGame::DrawStaticMapObject(int cx, int cy, int x, int y, int ownDrawn) {
    const CTileSpr* cell = mapData ? mapData->StaticCell(cx, cy) : nullptr;
    if (!cell || cell->objSprite == 0) return;
    const int n = cell->objSprite;
    const int f = cell->objFrame;
    const uint32_t now = gameFrameTime;
    const bool night = dayNightMode == NIGHT;

    if (n >= 100 && n <= 199) {
        CSprite* tree = TileSprite(*this, n);
        // Brings lastRect up to date for this place without drawing, as the cover test below needs
        // the rectangle before the tree is painted.
        if (tree) tree->ComputeFrameRect(x - 16, y - 16, f);
        if (detailLevel == 0) {
            if (CSprite* plain = TileSprite(*this, LowDetailTree(n))) plain->Blit_Keyed(x - 16, y - 16, f, now);
            return;
        }
        // The shadow of a tree is the sprite 50 places on: tree 104 uses 154.
        CSprite* shadow = TileSprite(*this, n + 50);
        const RECT t = tree ? tree->lastRect : RECT{};
        const RECT& o = ownBodyRect;
        // True only when the tree's rectangle encloses the whole body of the player. The tree is
        // then drawn half transparent, with its shadow as a dark silhouette, so the player stays
        // visible behind it.
        const bool covers = tree && ownDrawn && detailLevel == 2 && t.left <= o.left && t.top <= o.top &&
                            t.right >= o.right && t.bottom >= o.bottom;
        if (covers) {
            if (shadow) shadow->Blit_DarkSilhouette(x, y, f, now);
            tree->Blit_Alpha50(x - 16, y - 16, f, now);
        } else {
            if (shadow) shadow->Blit_Keyed(x, y, f, now);
            if (tree) tree->Blit_Keyed(x - 16, y - 16, f, now);
        }
        if (snowSettling == 1 && night) {
            // The counter moves on with each tree drawn, not with each frame, and all trees share
            // one set of offsets. After 76 the offsets are drawn anew: up to 200 pixels sideways
            // and up to 299 upward.
            if (treeSnowCounter < 0 || treeSnowCounter > TREE_SNOW_CYCLE) treeSnowCounter = 0;
            if (treeSnowCounter == TREE_SNOW_CYCLE) {
                for (int k = 0; k < TREE_SNOW_SPARKS; ++k) {
                    treeSnowDx[k] = host::rand() % 400 - 200;
                    treeSnowDy[k] = -(host::rand() % 300);
                }
                treeSnowCounter = 0;
            } else {
                ++treeSnowCounter;
            }
            if (tree) {
                for (int k = 0; k < TREE_SNOW_SPARKS; ++k) {
                    const int sx = x + treeSnowDx[k], sy = y + treeSnowDy[k];
                    // Sparks are kept only where they hit the tree's own picture, so the random
                    // square takes on its outline.
                    if (!tree->HitTest(x - 16, y - 16, f, sx, sy)) continue;
                    if (CSprite* spark = EffectSprite(*this, 66 + k % 6)) {
                        // Four counts share one picture, so the frame runs from 0 to 19.
                        spark->Blit_Additive100(sx, sy, treeSnowCounter >> 2, now);
                    }
                }
            }
        }
        return;
    }

    CSprite* object = TileSprite(*this, n);
    // For sprite 224, frame 24 and frames 34 to 38 cast no shadow. The shadow goes first so that
    // the object covers it.
    const bool castsShadow = n == 200 || n == 223 || (n == 224 && f != 24 && (f < 34 || f > 38));
    if (object && castsShadow) object->Blit_Shadow(x - 16, y - 16, f, now);
    // Sprites 6 and 9 are left out at the lowest detail.
    if (object && !(detailLevel == 0 && (n == 6 || n == 9))) object->Blit_Keyed(x - 16, y - 16, f, now);

    if (n == 223 && f == 4 && night) {
        if (CSprite* light = EffectSprite(*this, 0)) {
            for (const auto& p : kLampLights) {
                // A new dimming of 0 to 4 for each lamp and frame makes the lights flicker.
                const int d = -(host::rand() % 5);
                light->Blit_AdditiveTinted(x + p[0], y + p[1], 1, d, d, d, now);
            }
        }
    }
    // The timer is not restarted here but in FinishWorldPass; otherwise the first object due would
    // silence all others in the same pass.
    if (now - objectEffectTime > OBJECT_EFFECT_INTERVAL_MS) {
        for (const Emitter& e : kEmitters) {
            if (e.sprite != n || e.frame != f || (e.nightOnly && !night)) continue;
            // Adding the view origin turns the screen position into the world position the effect
            // is placed at.
            SpawnEffect(65, viewX + x + e.dx, viewY + y + e.dy, 0, 0, 0, 0);
        }
    }
}

void CGame::DrawCellObject(const CTile& tile, int cx, int cy, int x, int y, int mouseX, int mouseY) {
    const int f = tile.cellObjectFrame;
    const uint32_t now = gameFrameTime;
    auto randomGlow = [&] {
        CSprite* glow = EffectSprite(*this, 0);
        // Drawn before the sprite test, so the number is used up even without a sprite. The three
        // strengths make the glow waver.
        const int pick = host::rand() % 3;
        if (!glow) return;
        if (pick == 0) glow->Blit_Additive25NoKey(x, y, 1, now);
        else if (pick == 1) glow->Blit_Additive50NoKey(x, y, 1, now);
        else glow->Blit_Additive70NoKey(x, y, 1, now);
    };
    auto additive70 = [&](int k, int frame) {
        if (CSprite* s = EffectSprite(*this, k)) s->Blit_Additive70NoKey(x, y, frame, now);
    };
    auto flicker = [&](int frame) {
        const int jx = host::rand() % 2, jy = host::rand() % 2;
        if (CSprite* s = EffectSprite(*this, 23)) s->Blit_Additive50NoKey(x + jx, y + jy, frame, now);
    };

    switch (tile.cellObjectKind) {
        case 1:
        case 14:
            randomGlow();
            // Each picture lasts three object frames.
            additive70(9, f / 3);
            break;
        case 2: {
            const int mx = tile.cellObjectMotion[0], my = tile.cellObjectMotion[1];
            const int vx = tile.cellObjectMotion[2], vy = tile.cellObjectMotion[3];
            // The direction comes from the present offset and the offset one movement further on.
            // Each direction has four pictures, one picked at random: direction 3 gives frames 8
            // to 11.
            const int d = misc.GetDirectionBySlope(static_cast<int16_t>(mx), static_cast<int16_t>(my),
                                                   static_cast<int16_t>(mx + vx), static_cast<int16_t>(my + vy));
            const int frame = 4 * (d - 1) + host::rand() % 4;
            if (CSprite* s = sprites[SPR_ITEM_DYNAMIC]) s->Blit_Alpha50(x + mx, y + my, frame, now);
            break;
        }
        case 4:
        case 5: {
            CSprite* s = sprites[SPR_CELL_OBJECT];
            if (!s) break;
            const int frame = tile.cellObjectKind == 4 ? 0 : 1;
            if (detailLevel != 0) s->Blit_Shadow(x, y, frame, now);
            s->Blit_Keyed(x, y, frame, now);
            // Read after the keyed draw, so it is the rectangle of the object and not of its
            // shadow. A top of -1 is taken as nothing to hit.
            const RECT& r = s->lastRect;
            if (r.top != -1 && r.left < mouseX && mouseX < r.right && r.top < mouseY && mouseY < r.bottom) {
                focusCellX = cx;
                focusCellY = cy;
                // Name and status of a figure hit earlier are wiped, so the cursor choice at the
                // end of the pass does not judge the object by that figure's status.
                std::memset(focusName, 0, sizeof focusName);
                std::memset(focusDrawObject.name, 0, sizeof focusDrawObject.name);
                focusDrawObject.status = 0;
                focusOwnerType = 0;
                focusStatus = 0;
                focusIsCellObject = 1;
            }
            break;
        }
        case 6:
        case 7:
            if (CSprite* s = sprites[SPR_CELL_MARK]) s->Blit_Keyed(x, y, f, now);
            break;
        case 8: {
            const int r = -(host::rand() % 5);
            if (CSprite* s = EffectSprite(*this, 0)) s->Blit_AdditiveTinted(x, y, 1, r, r, r, now);
            additive70(13, f);
            break;
        }
        case 9: additive70(17, f); break;
        case 10:
            // Kinds 10, 11 and 12 share one sprite and start at its frames 0, 8 and 16; a negative
            // frame of kind 10 is not drawn.
            if (f >= 0) flicker(f);
            break;
        case 11: flicker(f + 8); break;
        case 12: flicker(f + 16); break;
        case 13: randomGlow(); break;
        default: break;
    }
}

void CGame::FinishWorldPass(int mouseX, int mouseY) {
    const uint32_t now = gameFrameTime;
    // Restarted only now, after every static object has had its chance to give off an effect in
    // this pass.
    if (now - objectEffectTime > OBJECT_EFFECT_INTERVAL_MS) objectEffectTime = now;

    int focusRelation = 0;
    if (focusCellX != 0 && focusIsCellObject) {
        cursorFrame = 6;
    } else if (focusCellX != 0) {
        // The motion drawers read drawObject, which by now holds the last cell's figure, so the
        // focused one has to be put back.
        drawObject = focusDrawObject;
        focusRelation = RelationTo(drawObject.status);
        cursorFrame = focusRelation >= 0 ? 6 : 3;
        const int action = drawObject.action;
        // A figure with a negative frame is not drawn again; the cursor chosen above stands.
        if (action != ACT_DEAD && drawObject.frame < 0) return;
        const int id = drawObject.objectId;
        // Only a living hostile monster is remembered, and the next pass hands it to
        // GetFocusedObjectId for the ellipse.
        if (IsMonsterId(id) && drawObject.ownerType > 6 && focusRelation < 0 && action != ACT_DYING &&
            action != ACT_DEAD) {
            hostileFocusId = static_cast<uint16_t>(id);
        }
        if (action != ACT_PICKUP && action != 9) {
            captionPassActive = 1;
            if (action == ACT_WALK && WalkFramesHalved(drawObject.ownerType)) {
                // The saved frame was already halved in the first pass. Doubling it lets the walk
                // drawer halve it again to the same picture: 3 goes in as 6 and comes out as 3.
                drawObject.frame = static_cast<int8_t>(drawObject.frame * 2);
            }
            // Uses the saved position and toggle, so the second picture falls exactly on the
            // first. The flag is set around this call only, since DrawFocusMarker leaves out the
            // ellipse while it is on.
            DrawMotionOfAction(action, focusCellX, focusCellY, focusScreenX, focusScreenY, 1, mouseX, mouseY,
                               focusFrameToggle);
            captionPassActive = 0;
        }
    }

    // Targeting replaces the cursor chosen so far. Actions 100 to 199 show 8 until a command may
    // be given, then 5 over an enemy and 4 elsewhere; actions outside both ranges leave the cursor
    // as it was.
    if (targetMode == 1) {
        const int a = targetAction;
        if (a >= 0 && a <= 49) {
            cursorFrame = 10;
        } else if (a >= 100 && a <= 199) {
            // The cell test comes first because focusDrawObject still holds an earlier figure when
            // nothing is in focus.
            if (commandReady != 1) cursorFrame = 8;
            else cursorFrame = focusCellX != 0 && RelationTo(focusDrawObject.status) < 0 ? 5 : 4;
        }
    }
}
