// Any bytes as a sprite pack: the frame tables of its first sprites read (from memory), their
// sheets loaded from the pack file, and every frame drawn with every blitter at places inside
// and across each edge of the screen, measured and hit-tested; a lost surface is restored and
// the night colours applied. Nothing may be read or written outside a sheet or the screen.
#include <cstdint>
#include <cstdio>
#include <string>
#include "fuzz_game.h"
#include "host/display.h"
#include "host/files.h"
#include "platform/sprite.h"

namespace {

struct Place {
    int x, y;
};
constexpr Place PLACES[] = {{0, 0}, {400, 300}, {-20, -20}, {790, 590}, {-300, 200}, {400, 580}};

void DrawEvery(CSprite& s, host::Surface* ground, int frame, uint32_t time) {
    for (const Place& p : PLACES) {
        s.Blit_Keyed(p.x, p.y, frame, time);
        s.Blit_Opaque(p.x, p.y, frame, time);
        s.Blit_OpaqueToSurface(ground, p.x, p.y, frame, time);
        s.Blit_KeyedPartial(p.x, p.y, frame, p.x & 63, time, 0);
        s.Blit_KeyedPartial(p.x, p.y, frame, p.y & 63, time, 1);
        s.Blit_Shadow(p.x, p.y, frame, time);
        s.Blit_ShadowClipped(p.x, p.y, frame, time);
        s.Blit_Additive100(p.x, p.y, frame, time);
        s.Blit_Additive100NoKey(p.x, p.y, frame, time);
        s.Blit_Additive70(p.x, p.y, frame, time);
        s.Blit_Additive70NoKey(p.x, p.y, frame, time);
        s.Blit_Additive50(p.x, p.y, frame, time);
        s.Blit_Additive50NoKey(p.x, p.y, frame, time);
        s.Blit_Additive25(p.x, p.y, frame, time);
        s.Blit_Additive25NoKey(p.x, p.y, frame, time);
        s.Blit_Alpha50(p.x, p.y, frame, time);
        s.Blit_Alpha50Window128(p.x, p.y, p.x & 255, p.y & 255, time);
        s.Blit_DarkSilhouette(p.x, p.y, frame, time);
        s.Blit_Tinted(p.x, p.y, frame, 40, -40, 90, time);
        s.Blit_AdditiveTinted(p.x, p.y, frame, -90, 30, 10, time);
        s.Blit_OpaqueWindow128(p.x, p.y, p.y & 255, p.x & 255, time);
        s.Blit_Subtractive(p.x, p.y, frame, time, p.x % 70);
        s.Blit_HalfSize(p.x, p.y, frame, time);
        s.ComputeFrameRect(p.x, p.y, frame);
        s.HitTest(p.x, p.y, frame, p.x + 3, p.y + 3);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    CGame& game = fuzzgame::GameWithDisplay();
    static host::Surface* ground = game.display.CreateOffscreenSurface(96, 80);
    static const bool folder = host::CreateDirectory("sprites");
    (void)folder;
    host::WriteWholeFile("sprites\\fuzz.pak", std::string(reinterpret_cast<const char*>(data), size), false);
    FILE* pack = fmemopen(const_cast<uint8_t*>(data), size, "rb");
    if (!pack) return 0;
    uint32_t time = 1000;
    for (int16_t index = 0; index < 3; ++index) {
        CSprite sprite(pack, &game.display, "fuzz", index, 1);
        const int frames = sprite.frameCount < 6 ? sprite.frameCount : 6;
        dayNightMode = 1;
        for (int frame = -1; frame <= frames; ++frame) DrawEvery(sprite, ground, frame, ++time);
        // The surface lost and restored, then drawn at night.
        host::LoseSurfaces(false);
        game.display.PresentFrame();
        ground->Restore();
        sprite.RestoreSurface();
        dayNightMode = 2;
        DrawEvery(sprite, ground, 0, ++time);
        sprite.ReleaseSurface();
    }
    std::fclose(pack);
    return 0;
}
