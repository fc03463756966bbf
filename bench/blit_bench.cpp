// Times every blitter per pixel on 64 x 64 and 256 x 256 sprites drawn into the 800 x 600 back
// buffer, and in the same run the nearest SDL2 blit (vs_sdl = SDL's time / ours) and a memcpy of
// the same bytes (vs_memcpy = memcpy's time / ours). A second benchmark draws a synthetic frame,
// against a copy of the whole 800 x 600 picture in the same run (vs_memcpy).
#include <SDL.h>
#include <benchmark/benchmark.h>
#include <unistd.h>
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <vector>
#include "bench_timing.h"
#include "host/backend.h"
#include "host/window.h"
#include "platform/blend_tables.h"
#include "platform/ddraw.h"
#include "platform/sprite.h"
#include "sprite_pack_writer.h"

namespace {

// Magenta in RGB565: red 31, green 0, blue 31. The sheets draw their random colours as random() %
// 0xF800, so these end at 0xF7FF and none can equal the key by chance.
constexpr uint16_t kKey = 0xF81F;
// Far enough from the edges that the 256-pixel sheet drawn from here ends at (556, 456), inside
// the 800 x 600 buffer, so the references copy whole rectangles without clipping.
constexpr int kX = 300, kY = 200;

// A square sheet: a disc of random colours on the key colour (about a fifth of it transparent).
tools::PackSprite DiscSprite(int side, uint32_t seed) {
    // The fixed seed gives the same pixels in every run, so timings of different runs compare the
    // same sheet.
    std::mt19937 random(seed);
    tools::PackSprite s;
    s.sheet.width = s.sheet.height = side;
    const double r = side / 2.0;
    for (int y = 0; y < side; ++y) {
        for (int x = 0; x < side; ++x) {
            double dx = x + 0.5 - r, dy = y + 0.5 - r;
            // Tests the pixel's centre against the circle: for side 64, pixel (0, 0) has dx = dy =
            // -31.5, and 1984.5 is above 32 squared = 1024. The last condition keeps the first
            // pixel the key at any size.
            bool inside = dx * dx + dy * dy < r * r && !(x == 0 && y == 0);
            uint16_t p = inside ? static_cast<uint16_t>(random() % 0xF800) : kKey;
            s.sheet.pixels.push_back(tools::Rgb565To24(p));
        }
    }
    // One frame covers the whole sheet, which is why the draws in this benchmark pass frame 0.
    tools::PackFrame f;
    f.width = f.height = static_cast<int16_t>(side);
    s.frames.push_back(f);
    return s;
}

// A standing figure layer: w x h with the key around a rounded body.
tools::PackSprite FigureSprite(int w, int h, uint32_t seed) {
    std::mt19937 random(seed);
    tools::PackSprite s;
    s.sheet.width = w;
    s.sheet.height = h;
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            // Scaled so that the ellipse touching all four sides has radius 1: for w = 48 the
            // leftmost centre gives (0.5 - 24) / 24, about -0.98.
            double dx = (x + 0.5 - w / 2.0) / (w / 2.0), dy = (y + 0.5 - h / 2.0) / (h / 2.0);
            // About one body pixel in eight is left as the key, so the opaque runs within a row
            // are short and broken, unlike the solid rows of the disc.
            bool inside = dx * dx + dy * dy < 1.0 && !(x == 0 && y == 0) && random() % 8 != 0;
            s.sheet.pixels.push_back(tools::Rgb565To24(inside ? static_cast<uint16_t>(random() % 0xF800) : kKey));
        }
    }
    tools::PackFrame f;
    f.width = static_cast<int16_t>(w);
    f.height = static_cast<int16_t>(h);
    // For the 48 x 80 layers the pivot becomes (-24, -72): half the width, and 8 less than the
    // full height.
    f.pivotX = static_cast<int16_t>(-w / 2);
    f.pivotY = static_cast<int16_t>(-h + 8);
    s.frames.push_back(f);
    return s;
}

// The fixture shared by all the benchmarks: a display, the sprites drawn into it and an SDL
// surface of the same size. RunBlit and BM_Frame pick sprites by index, so the order in which the
// pack is filled must match the indices used there.
struct World {
    std::string dir;
    std::unique_ptr<DXC_ddraw> display;
    std::vector<std::unique_ptr<CSprite>> sprites;  // 0: 64, 1: 256, 2: tile, 3..14: layers, 15: effect
    SDL_Surface* sdlBack = nullptr;

    World() {
        char pattern[] = "/tmp/qvbenchXXXXXX";
        // mkdtemp writes the final name over the X's, so the pattern has to be a writable array.
        // The sprite paths below are relative and depend on the change of directory that follows.
        dir = mkdtemp(pattern);
        std::filesystem::current_path(dir);
        std::filesystem::create_directory("sprites");
        // The backend is chosen before the window is created, and the window before the display
        // that is given its handle.
        host::SelectBackend(host::BackendKind::Headless);
        HWND window = host::CreateMainWindow("bench", 0, 0, 800, 600);
        display = std::make_unique<DXC_ddraw>();
        display->displayMode = 2;
        display->fullScreen = 0;
        display->CreateDisplay(window);
        FillTintTables();
        std::vector<tools::PackSprite> pack = {DiscSprite(64, 1), DiscSprite(256, 2)};
        tools::PackSprite tile = DiscSprite(32, 3);
        // Replaces the disc's 1024 pixels with one colour and keeps its 32 x 32 frame, so the
        // ground tile has no key pixels.
        tile.sheet.pixels.assign(32 * 32, 0x408040);
        pack.push_back(tile);
        for (int i = 0; i < 12; ++i) pack.push_back(FigureSprite(48, 80, 10 + i));
        pack.push_back(DiscSprite(64, 30));
        tools::WriteSpritePack("sprites\\Bench.pak", pack);
        FILE* f = std::fopen("sprites/Bench.pak", "rb");
        for (size_t i = 0; i < pack.size(); ++i) {
            sprites.emplace_back(new CSprite(f, display.get(), "Bench", static_cast<int16_t>(i), 0));
            // Needed before any timing: RunBlit reads the sheet's size before its first draw, and
            // SdlSheet copies its pixels.
            sprites.back()->Blit_Keyed(0, 0, 0, 0);  // load the sheet
        }
        std::fclose(f);
        // The same RGB565 format as the sheets from SdlSheet, so SDL's time contains no conversion
        // between pixel formats.
        sdlBack = SDL_CreateRGBSurfaceWithFormat(0, 800, 600, 16, SDL_PIXELFORMAT_RGB565);
    }
    // The sprites were given a pointer to the display, so they go first. The process leaves the
    // temporary folder before the folder is deleted.
    ~World() {
        SDL_FreeSurface(sdlBack);
        sprites.clear();
        display.reset();
        std::filesystem::current_path("/");
        std::filesystem::remove_all(dir);
    }
};

// Built on the first call and destroyed at exit. main calls it before the benchmarks run, so the
// set-up falls outside the measurements.
World& TheWorld() {
    static World world;
    return world;
}

// The sheet of a sprite as an SDL surface, set up for one of SDL's operations.
enum class SdlOp { None, KeyedRle, Copy, Add, AddNoKey, Alpha128, Alpha128NoKey, ScaledKeyed };
struct SdlPeer {
    SdlOp op;
    // Read for the two additive operations alone; of 255, the table's 179, 128 and 64 are about
    // 70, 50 and 25 percent. The alpha operations set 128 themselves.
    uint8_t alphaMod;
};

// Makes a copy of the sheet that the caller owns and must free.
SDL_Surface* SdlSheet(const CSprite& s, const SdlPeer& peer) {
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, s.bitmapWidth, s.bitmapHeight, 16, SDL_PIXELFORMAT_RGB565);
    for (int y = 0; y < s.bitmapHeight; ++y) {
        // Row by row because the strides differ: SDL's pitch counts bytes, the sprite's counts
        // 16-bit pixels.
        std::memcpy(static_cast<uint8_t*>(surface->pixels) + y * surface->pitch, s.pixels + y * s.pitchPixels,
                    2 * s.bitmapWidth);
    }
    bool keyed = peer.op == SdlOp::KeyedRle || peer.op == SdlOp::Add || peer.op == SdlOp::Alpha128 ||
                 peer.op == SdlOp::ScaledKeyed;
    if (keyed) SDL_SetColorKey(surface, SDL_TRUE, s.colourKey);
    // SDL encodes the surface when it is first blitted, and later blits skip the transparent runs.
    // That one-time cost lands in the first round, which the best-of-rounds minimum can discard.
    if (peer.op == SdlOp::KeyedRle) SDL_SetSurfaceRLE(surface, 1);
    switch (peer.op) {
        case SdlOp::Add:
        case SdlOp::AddNoKey:
            SDL_SetSurfaceBlendMode(surface, SDL_BLENDMODE_ADD);
            SDL_SetSurfaceAlphaMod(surface, peer.alphaMod);
            break;
        case SdlOp::Alpha128:
        case SdlOp::Alpha128NoKey:
            SDL_SetSurfaceBlendMode(surface, SDL_BLENDMODE_BLEND);
            SDL_SetSurfaceAlphaMod(surface, 128);
            break;
        default:
            SDL_SetSurfaceBlendMode(surface, SDL_BLENDMODE_NONE);
            break;
    }
    return surface;
}

using Clock = std::chrono::steady_clock;

struct BlitCase {
    const char* name;
    std::function<void(CSprite&, int x, int y)> draw;
    SdlPeer peer;
    int window;  // 128: a 128 x 128 window of the sheet
};

// Runs the library's own timing loop first, for the time per pixel, then times the blit again
// beside memcpy and SDL to form the ratios. The ratios therefore use tOurs, not the loop's result.
void RunBlit(benchmark::State& state, const BlitCase& c) {
    World& world = TheWorld();
    CSprite& sprite = *world.sprites[state.range(0) == 64 ? 0 : 1];
    const int w = c.window ? c.window : sprite.bitmapWidth, h = c.window ? c.window : sprite.bitmapHeight;
    DXC_ddraw& display = *world.display;
    for (auto _ : state) {
        c.draw(sprite, kX, kY);
        benchmark::ClobberMemory();
    }
    const double pixels = static_cast<double>(w) * h;
    // Rate and inversion together give seconds per pixel: a 64 x 64 blit taking 4.096 us reports 1
    // ns. Transparent pixels count too, and HalfSize is divided by the full sheet's pixels.
    state.counters["per_pixel"] = benchmark::Counter(pixels, benchmark::Counter::kIsIterationInvariantRate |
                                                                 benchmark::Counter::kInvert);
    // The references, timed here with the same clock as a second run of ours, in turns: the best
    // of nine rounds of each, so that a round slowed by the other work of a shared machine is
    // outweighed for all three alike.
    constexpr int kRounds = 9;
    // Caps a round at about 16 million pixels: 3906 runs at 64 x 64, 976 for a 128 window, 244 at
    // 256 x 256. std::clamp needs the upper bound to be no less than 100, so a sheet above 160,000
    // pixels would break it.
    const int64_t n = std::clamp<int64_t>(state.iterations(), 100, static_cast<int64_t>(16e6 / pixels));
    auto ours = [&] { c.draw(sprite, kX, kY); };
    auto copy = [&] {
        uint16_t* dst = display.backBufferPixels + kY * display.pitchPixels + kX;
        for (int y = 0; y < h; ++y) std::memcpy(dst + y * display.pitchPixels, sprite.pixels + y * sprite.pitchPixels, 2 * w);
        benchmark::ClobberMemory();
    };
    double tOurs = 1e30, tCopy = 1e30, tSdl = 1e30;
    // Stays null for the blits without an SDL counterpart; these report no vs_sdl.
    SDL_Surface* sheet = c.peer.op != SdlOp::None ? SdlSheet(sprite, c.peer) : nullptr;
    SDL_Rect src{0, 0, w, h};
    auto sdl = [&] {
        // Rebuilt on every call because SDL writes the clipped rectangle back into it.
        SDL_Rect dst{kX, kY, w, h};
        if (c.peer.op == SdlOp::ScaledKeyed) {
            // Half the size, centred on (kX, kY): for the 64 sheet, 32 x 32 from (284, 184).
            SDL_Rect half{kX - w / 4, kY - h / 4, w / 2, h / 2};
            SDL_BlitScaled(sheet, &src, world.sdlBack, &half);
        } else {
            SDL_BlitSurface(sheet, &src, world.sdlBack, &dst);
        }
        benchmark::ClobberMemory();
    };
    for (int round = 0; round < kRounds; ++round) {
        tOurs = std::min(tOurs, Seconds(ours, n));
        tCopy = std::min(tCopy, Seconds(copy, n));
        if (sheet) tSdl = std::min(tSdl, Seconds(sdl, n));
    }
    state.counters["vs_memcpy"] = tCopy / tOurs;
    if (sheet) {
        state.counters["vs_sdl"] = tSdl / tOurs;
        SDL_FreeSurface(sheet);
    }
}

// Alpha50_vsUnkeyedSdl repeats the Alpha50 draw and changes only the SDL side, which then has no
// key to test. The array must outlive the run, since main's registered lambdas hold references to
// its elements.
const BlitCase kCases[] = {
    {"Keyed", [](CSprite& s, int x, int y) { s.Blit_Keyed(x, y, 0, 1); }, {SdlOp::KeyedRle, 255}, 0},
    {"Opaque", [](CSprite& s, int x, int y) { s.Blit_Opaque(x, y, 0, 1); }, {SdlOp::Copy, 255}, 0},
    {"OpaqueToSurface",
     [](CSprite& s, int x, int y) { s.Blit_OpaqueToSurface(TheWorld().display->groundSurface, x, y, 0, 1); },
     {SdlOp::Copy, 255}, 0},
    {"KeyedPartial", [](CSprite& s, int x, int y) { s.Blit_KeyedPartial(x, y, 0, 1000, 1, 0); }, {SdlOp::KeyedRle, 255},
     0},
    {"Shadow", [](CSprite& s, int x, int y) { s.Blit_Shadow(x, y, 0, 1); }, {SdlOp::None, 0}, 0},
    {"ShadowClipped", [](CSprite& s, int x, int y) { s.Blit_ShadowClipped(x, y, 0, 1); }, {SdlOp::None, 0}, 0},
    {"Additive100", [](CSprite& s, int x, int y) { s.Blit_Additive100(x, y, 0, 1); }, {SdlOp::Add, 255}, 0},
    {"Additive100NoKey", [](CSprite& s, int x, int y) { s.Blit_Additive100NoKey(x, y, 0, 1); }, {SdlOp::AddNoKey, 255},
     0},
    {"Additive70", [](CSprite& s, int x, int y) { s.Blit_Additive70(x, y, 0, 1); }, {SdlOp::Add, 179}, 0},
    {"Additive70NoKey", [](CSprite& s, int x, int y) { s.Blit_Additive70NoKey(x, y, 0, 1); }, {SdlOp::AddNoKey, 179}, 0},
    {"Additive50", [](CSprite& s, int x, int y) { s.Blit_Additive50(x, y, 0, 1); }, {SdlOp::Add, 128}, 0},
    {"Additive50NoKey", [](CSprite& s, int x, int y) { s.Blit_Additive50NoKey(x, y, 0, 1); }, {SdlOp::AddNoKey, 128}, 0},
    {"Additive25", [](CSprite& s, int x, int y) { s.Blit_Additive25(x, y, 0, 1); }, {SdlOp::Add, 64}, 0},
    {"Additive25NoKey", [](CSprite& s, int x, int y) { s.Blit_Additive25NoKey(x, y, 0, 1); }, {SdlOp::AddNoKey, 64}, 0},
    {"Alpha50", [](CSprite& s, int x, int y) { s.Blit_Alpha50(x, y, 0, 1); }, {SdlOp::Alpha128, 128}, 0},
    {"Alpha50_vsUnkeyedSdl", [](CSprite& s, int x, int y) { s.Blit_Alpha50(x, y, 0, 1); },
     {SdlOp::Alpha128NoKey, 128}, 0},
    {"Alpha50Window128", [](CSprite& s, int x, int y) { s.Blit_Alpha50Window128(x, y, 0, 0, 1); },
     {SdlOp::Alpha128, 128}, 128},
    {"OpaqueWindow128", [](CSprite& s, int x, int y) { s.Blit_OpaqueWindow128(x, y, 0, 0, 1); }, {SdlOp::Copy, 255}, 128},
    {"DarkSilhouette", [](CSprite& s, int x, int y) { s.Blit_DarkSilhouette(x, y, 0, 1); }, {SdlOp::None, 0}, 0},
    {"Tinted", [](CSprite& s, int x, int y) { s.Blit_Tinted(x, y, 0, 10, -5, 3, 1); }, {SdlOp::None, 0}, 0},
    {"AdditiveTinted", [](CSprite& s, int x, int y) { s.Blit_AdditiveTinted(x, y, 0, 10, -5, 3, 1); },
     {SdlOp::None, 0}, 0},
    {"Subtractive", [](CSprite& s, int x, int y) { s.Blit_Subtractive(x, y, 0, 1, 2); }, {SdlOp::None, 0}, 0},
    {"HalfSize", [](CSprite& s, int x, int y) { s.Blit_HalfSize(x, y, 0, 1); }, {SdlOp::ScaledKeyed, 255}, 0},
};

// A drawn in-game frame: the ground copied from the ground surface (26 x 20 tiles, drawn into it
// once, or again every frame with range 1), 100 figures of 12 keyed layers with a shadow each,
// 300 additive effects and 20 lines of interface-font text.
const char* const kTextLines[4] = {"Quorvalen says: the gates of Torvale open at dawn.",
                                   "You have gained 1,250 experience points.", "Guardian: Welcome, traveller!",
                                   "Hero(12,34) HP 120/120 MP 80/80 SP 60/60"};

void BM_Frame(benchmark::State& state) {
    World& world = TheWorld();
    DXC_ddraw& display = *world.display;
    const bool redrawGround = state.range(0) != 0;
    auto drawGround = [&] {
        // The ground is larger than the picture by 16 pixels on each side, so the clip is widened
        // while it is drawn. The last tile row starts at 608 and is cut at 632. The clip must be
        // put back afterwards, or the figures and effects would be clipped to the wrong size.
        display.clipRect = RECT{0, 0, 832, 632};
        for (int ty = 0; ty < 20; ++ty) {
            for (int tx = 0; tx < 26; ++tx) world.sprites[2]->Blit_OpaqueToSurface(display.groundSurface, tx * 32, ty * 32, 0, 1);
        }
        display.clipRect = RECT{0, 0, 800, 600};
    };
    // Drawn once in both modes, since with range 0 the frame only copies from this surface.
    drawGround();
    std::mt19937 random(99);
    std::vector<std::pair<int, int>> figures(100), effects(300);
    for (auto& p : figures) p = {static_cast<int>(random() % 760) + 20, static_cast<int>(random() % 540) + 60};
    // From -32 to 767 across and -32 to 567 down, so some of the 64-pixel effects cross an edge
    // and their clipping is part of the timed work.
    for (auto& p : effects) p = {static_cast<int>(random() % 800) - 32, static_cast<int>(random() % 600) - 32};
    auto frame = [&] {
        if (redrawGround) drawGround();
        const host::Surface* ground = display.groundSurface;
        for (int y = 0; y < 600; ++y) {
            // Skips the 16-pixel margin: picture row 0 comes from ground row 16, and row 599 from
            // row 615.
            std::memcpy(display.backBufferPixels + y * display.pitchPixels,
                        ground->Pixels() + (y + 16) * ground->PitchPixels() + 16, 800 * 2);
        }
        for (auto [x, y] : figures) {
            // The shadow is taken from the first layer and drawn before the twelve layers, so they
            // cover it.
            world.sprites[3]->Blit_Shadow(x, y, 0, 1);
            for (int layer = 0; layer < 12; ++layer) world.sprites[3 + layer]->Blit_Keyed(x, y, 0, 1);
        }
        int kind = 0;
        for (auto [x, y] : effects) {
            CSprite& e = *world.sprites[15];
            // Cycles through the four strengths; kind restarts with each frame, so every frame
            // draws 75 of each.
            switch (kind++ & 3) {
                case 0: e.Blit_Additive100(x, y, 0, 1); break;
                case 1: e.Blit_Additive70(x, y, 0, 1); break;
                case 2: e.Blit_Additive50(x, y, 0, 1); break;
                default: e.Blit_Additive25(x, y, 0, 1); break;
            }
        }
        // One acquire and release surround all twenty lines, so their cost is counted once a
        // frame.
        display.AcquireTextDC();
        for (int line = 0; line < 20; ++line) {
            display.DrawTextAt(10, 10 + 15 * line, kTextLines[line % 4], RGB(255, 255, 255));
        }
        display.ReleaseTextDC();
        benchmark::ClobberMemory();
    };
    for (auto _ : state) frame();
    state.counters["fps"] = benchmark::Counter(1, benchmark::Counter::kIsIterationInvariantRate);
    // The reference: one copy of the whole picture, timed beside a second run of ours.
    const int64_t n = std::clamp<int64_t>(state.iterations(), 50, 2000);
    // The frame runs n times in each of three rounds, hence the cap of 2000 on n.
    state.counters["vs_memcpy"] = VsFrameCopy(display.backBufferPixels, frame, n);
}

}  // namespace

int main(int argc, char** argv) {
    for (const BlitCase& c : kCases) {
        // The lambda captures c by reference, which is valid because it names an element of kCases
        // and not a copy local to the loop.
        auto* b = benchmark::RegisterBenchmark((std::string("BM_Blit/") + c.name).c_str(),
                                               [&c](benchmark::State& state) { RunBlit(state, c); });
        // The 128 x 128 windows need the large sheet.
        if (!c.window) b->Arg(64);
        b->Arg(256);
    }
    // Argument 0 reuses the ground drawn once; 1 redraws its 520 tiles in every frame.
    benchmark::RegisterBenchmark("BM_Frame", BM_Frame)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
    benchmark::Initialize(&argc, argv);
    // Bring the processor up to speed before the first measurement.
    World& world = TheWorld();
    // Loops by elapsed time rather than by count, so the warm-up lasts 300 ms on a fast or a slow
    // machine.
    for (auto start = Clock::now(); Clock::now() - start < std::chrono::milliseconds(300);) {
        world.sprites[1]->Blit_Additive50(kX, kY, 0, 1);
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
