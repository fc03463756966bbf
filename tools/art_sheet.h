// Turns pictures into one sprite of a pack: frames packed into a sheet with a transparent gutter
// (the sheet's top-left pixel, black, is the colour key), with a palette of 4 or 8 bits when the
// colours allow, else 24-bit. Frames without a picture become the slot's solid test frames.
#pragma once
#include <vector>
#include "art_canvas.h"
#include "sprite_pack_writer.h"

namespace tools {

struct ArtFrame {
    ArtCanvas picture;  // empty: the solid test frame of the slot
    int pivotX = 0;
    int pivotY = 0;
};

// A frame cut to its painted pixels from a picture laid out in screen coordinates, with the pivot
// that puts it back in place when the frame is drawn at (drawX, drawY). Nothing painted gives an
// empty frame.
ArtFrame CutFrame(const ArtCanvas& screen, int drawX, int drawY);
// A frame of the whole picture with the given pivot (glyph cells, pictures drawn opaque).
ArtFrame WholeFrame(ArtCanvas picture, int pivotX = 0, int pivotY = 0);

// The sprite of `slot`; `solidW` x `solidH` is the size of its solid test frames.
PackSprite BuildArtSprite(int slot, const std::vector<ArtFrame>& frames, int solidW, int solidH);

}  // namespace tools
