// Draws a part of a demo map from the demo art into a PPM picture, ground first, then the cell
// objects row by row as the client does, to look at a layout without running the world.
// Usage: qv_map_preview map x y width height out.ppm   (cells)
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>
#include "demo_art.h"
#include "demo_maps.h"
#include "render/character_draw.h"

namespace {

struct Picture {
    int w, h;
    std::vector<uint32_t> rgb;
};

const tools::PackSprite* SpriteOf(int n) {
    static std::map<int, tools::PackSprite> cache;
    auto it = cache.find(n);
    if (it == cache.end()) {
        tools::PackSprite s;
        if (!tools::MakeWorldArt(SPR_TILE + n, &s)) return nullptr;
        it = cache.emplace(n, std::move(s)).first;
    }
    return &it->second;
}

void Blit(Picture& p, const tools::PackSprite& s, int frame, int x, int y) {
    if (frame < 0 || frame >= static_cast<int>(s.frames.size())) return;
    const tools::PackFrame& f = s.frames[frame];
    for (int j = 0; j < f.height; ++j)
        for (int i = 0; i < f.width; ++i) {
            uint32_t c = s.sheet.pixels[(f.srcY + j) * s.sheet.width + f.srcX + i];
            if (s.sheet.bitsPerPixel <= 8) c = s.sheet.palette[c];
            if (c == tools::kTestKeyColour) continue;
            const int px = x + f.pivotX + i, py = y + f.pivotY + j;
            if (px >= 0 && py >= 0 && px < p.w && py < p.h) p.rgb[py * p.w + px] = c;
        }
}

int WritePpm(const Picture& p, const char* path) {
    FILE* out = std::fopen(path, "wb");
    if (!out) return 1;
    std::fprintf(out, "P6\n%d %d\n255\n", p.w, p.h);
    for (uint32_t c : p.rgb) {
        const unsigned char b[3] = {static_cast<unsigned char>(c >> 16), static_cast<unsigned char>(c >> 8),
                                    static_cast<unsigned char>(c)};
        std::fwrite(b, 1, 3, out);
    }
    std::fclose(out);
    return 0;
}

}  // namespace

// Figures: every direction of one motion, frames across, the layers given as slot bases drawn in
// order (body slot base first, then layer bases; a weapon base is one direction per sprite).
int Figures(int argc, char** argv) {
    // qv_map_preview figures out.ppm motion frames bodyBase [layer:kind ...]   kind l = layer, w = weapon
    const int motion = std::atoi(argv[3]), frames = std::atoi(argv[4]), bodyBase = std::atoi(argv[5]);
    Picture p{frames * 64, 8 * 80, std::vector<uint32_t>(static_cast<size_t>(frames) * 64 * 640, 0x305030)};
    std::map<int, tools::PackSprite> sprites;
    auto get = [&](int slot) -> const tools::PackSprite* {
        auto it = sprites.find(slot);
        if (it == sprites.end()) {
            tools::PackSprite s;
            if (!tools::MakeFigureArt(slot, &s) && !tools::MakeCreatureArt(slot, &s)) return nullptr;
            it = sprites.emplace(slot, std::move(s)).first;
        }
        return &it->second;
    };
    const int per = motion == 8 ? 16 : motion == 9 || motion == 10 ? 4 : 8;
    for (int dir = 1; dir <= 8; ++dir)
        for (int f = 0; f < frames; ++f) {
            const int x = f * 64 + 32, y = (dir - 1) * 80 + 56;
            if (const tools::PackSprite* b = get(bodyBase + dir - 1)) Blit(p, *b, f, x, y);
            for (int i = 6; i < argc; ++i) {
                const int base = std::atoi(argv[i]);
                const bool weapon = std::string(argv[i]).back() == 'w';
                const tools::PackSprite* s = get(weapon ? base + dir - 1 : base);
                if (s) Blit(p, *s, weapon ? f : f + per * (dir - 1), x, y);
            }
        }
    return WritePpm(p, argv[2]);
}

int main(int argc, char** argv) {
    if (argc >= 6 && std::string(argv[1]) == "figures") return Figures(argc, argv);
    if (argc < 7) {
        std::fprintf(stderr, "usage: qv_map_preview map x y width height out.ppm\n");
        return 2;
    }
    const tools::DemoWorldMap* w = tools::FindDemoWorldMap(argv[1]);
    if (!w) return 1;
    const int x0 = std::atoi(argv[2]), y0 = std::atoi(argv[3]), cw = std::atoi(argv[4]), ch = std::atoi(argv[5]);
    Picture p{cw * 32, ch * 32, std::vector<uint32_t>(static_cast<size_t>(cw) * ch * 1024, 0)};
    tools::StaticMap m = w->map;
    for (int y = 0; y < ch; ++y)
        for (int x = 0; x < cw; ++x) {
            if (x0 + x >= m.width || y0 + y >= m.height) continue;
            const tools::StaticMapCell& c = m.At(x0 + x, y0 + y);
            if (const tools::PackSprite* s = SpriteOf(c.tileSprite)) Blit(p, *s, c.tileFrame, x * 32, y * 32);
        }
    for (int y = -2; y < ch + 8; ++y)
        for (int x = -4; x < cw + 4; ++x) {
            const int mx = x0 + x, my = y0 + y;
            if (mx < 0 || my < 0 || mx >= m.width || my >= m.height) continue;
            const tools::StaticMapCell& c = m.At(mx, my);
            if (c.objSprite == 0) continue;
            if (c.objSprite >= 100 && c.objSprite < 150)
                if (const tools::PackSprite* s = SpriteOf(c.objSprite + 50)) Blit(p, *s, c.objFrame, x * 32 + 16, y * 32 + 16);
            if (const tools::PackSprite* s = SpriteOf(c.objSprite)) Blit(p, *s, c.objFrame, x * 32, y * 32);
        }
    return WritePpm(p, argv[6]);
}
