// A new effect record: no type yet, frame -1, everything else 0.
#include "render/effect.h"

CEffect::CEffect()
    : type(0), frame(-1), lastFrame(0), dir(0), lastFrameTime(0), frameInterval(0), srcX(0), srcY(0), dstX(0),
      dstY(0), x(0), y(0), prevX(0), prevY(0), originX(0), originY(0), lineError(0), velX(0), velY(0), value(0) {}

CEffect::~CEffect() = default;
