/*
 * Brings a cell of the view window to its empty state. The constructor gives every field a value,
 * while Clear resets a used cell for its next contents. A field added to the class needs a place
 * in both, unless it may keep its old value.
 */
#include "world/tile.h"
#include <cstring>

CTile::CTile()
    : frameToggle(0), ownerFrameTime(0), ownerEventTime(0), corpseFrameTime(0), cellObjectStepTime(0), ownerChat(0),
      itemColour(0), ownerEffect(0), corpseColour(0), ownerEffectFrame(0), ownerEffectLimit(0), ownerColour(0),
      corpseChat(0), corpseId(0), ownerId(0), ownerType(0), ownerAppr{}, ownerStatus(0), corpseType(0), corpseAppr{},
      corpseStatus(0), eventData{}, cellObjectKind(0), itemSprite(0), itemFrame(0), corpseFrame(-1), ownerAction(0),
      ownerFrame(0), ownerDir(0), corpseDir(0), cellObjectFrame(0), cellObjectMotion{}, ownerName{}, corpseName{} {}

// Works field by field: the class has virtual functions, so zeroing the whole object would destroy
// its virtual table pointer.
void CTile::Clear() {
    ownerId = 0;
    ownerType = 0;
    std::memset(ownerName, 0, sizeof ownerName);
    ownerStatus = 0;
    std::memset(ownerAppr, 0, sizeof ownerAppr);
    ownerColour = 0;
    ownerAction = 0;
    ownerFrame = 0;
    ownerDir = 0;
    std::memset(eventData, 0, sizeof eventData);
    ownerChat = 0;
    ownerEffect = 0;
    ownerEffectFrame = 0;
    ownerEffectLimit = 0;
    ownerFrameTime = 0;
    ownerEventTime = 0;

    corpseId = 0;
    corpseType = 0;
    std::memset(corpseName, 0, sizeof corpseName);
    corpseStatus = 0;
    corpseChat = 0;
    // 0 would already be a decay step.
    corpseFrame = -1;
    corpseFrameTime = 0;

    itemSprite = 0;
    itemFrame = 0;
    itemColour = 0;

    cellObjectKind = 0;
    cellObjectFrame = 0;
}
