// The ".amd" static map reader on files written by the map writer: good files, broken headers,
// truncated bodies and sizes that do not fit the grid.
#include <gtest/gtest.h>
#include <cstring>
#include <string>
#include "map_fixture.h"
#include "demo_maps.h"
#include "static_map_writer.h"

namespace {

using qvtest::MapModelTest;

// Writes static map files with the tools' writer, loads them into the fixture's map model and
// compares the cells and sizes the model then holds. The maps are numbered by position, so a
// record read into the wrong cell shows up as a wrong sprite. Several tests load a good map before
// the doubtful one, because the grid outlives the file: what remains afterwards tells a refused
// file from a half-applied one. Header parsing and path building are also called directly, without
// a file.
class MapFileTest : public MapModelTest {
protected:
    // A map whose every cell tells its position: ground sprite x, frame y, object sprite x + y.
    static tools::StaticMap NumberedMap(int w, int h) {
        tools::StaticMap m(w, h);
        for (int y = 0; y < h; ++y) {
            for (int x = 0; x < w; ++x) {
                tools::StaticMapCell& c = m.At(x, y);
                c.tileSprite = static_cast<uint16_t>(x);
                c.tileFrame = static_cast<uint16_t>(y);
                c.objSprite = static_cast<uint16_t>(x + y);
                c.objFrame = 1;
            }
        }
        return m;
    }
    // StaticCell is dereferenced unchecked, so x and y must lie inside the 752 x 752 grid. For
    // (57, 33) the expected values are 57, 33 and 90; swapped axes would still give 90, so the sum
    // alone would not do.
    void ExpectNumbered(int x, int y) {
        const CTileSpr& c = *map->StaticCell(x, y);
        EXPECT_EQ(c.tileSprite, x) << x << "," << y;
        EXPECT_EQ(c.tileFrame, y) << x << "," << y;
        EXPECT_EQ(c.objSprite, x + y) << x << "," << y;
    }
    void ExpectNewCell(int x, int y) {
        const CTileSpr& c = *map->StaticCell(x, y);
        EXPECT_EQ(c.tileSprite, 0) << x << "," << y;
        EXPECT_EQ(c.objSprite, 0) << x << "," << y;
        EXPECT_EQ(c.walkable, 1) << x << "," << y;
        EXPECT_EQ(c.teleport, 0) << x << "," << y;
    }
    // Presets the width with a marker: a result of 7 means that the parser found no width, while 0
    // means that it found one without usable digits. At most 256 bytes are copied and the last
    // four of the buffer stay zero, so the text is ended even when it fills the header.
    int16_t HeaderWidth(const std::string& text, int16_t before = 7) {
        map->sizeX = before;
        char header[260] = {};
        std::memcpy(header, text.data(), std::min<size_t>(text.size(), 256));
        map->ParseMapHeader(header);
        return map->sizeX;
    }
};

TEST_F(MapFileTest, GoodFileFillsTheStaticMapRowByRow) {
    tools::StaticMap m = NumberedMap(120, 80);
    m.At(3, 4).flags = tools::kMapCellBlocked;
    m.At(5, 6).flags = tools::kMapCellTeleport;
    m.At(7, 8).flags = tools::kMapCellBlocked | tools::kMapCellTeleport;
    m.At(9, 10).flags = 0x3F;  // other bits are not read
    m.At(119, 79).tileSprite = 40000;  // kept as it is in the signed field
    ASSERT_TRUE(tools::WriteStaticMap("mapdata\\town.amd", m));

    map->LoadMapFile("mapdata\\town.amd");
    EXPECT_EQ(map->sizeX, 120);
    EXPECT_EQ(map->sizeY, 80);
    ExpectNumbered(0, 0);
    ExpectNumbered(57, 33);
    // The corner (119, 79) carries the sprite 40000, so its left neighbour stands for the last
    // row.
    ExpectNumbered(118, 79);
    // 40000 does not fit a signed 16-bit field; the same bits read as -25536.
    EXPECT_EQ(map->StaticCell(119, 79)->tileSprite, static_cast<int16_t>(40000 - 65536));
    EXPECT_EQ(map->StaticCell(0, 0)->objFrame, 1);
    struct Flags {
        int x, y, walkable, teleport;
    } flags[] = {{3, 4, 0, 0}, {5, 6, 1, 1}, {7, 8, 0, 1}, {9, 10, 1, 0}, {0, 0, 1, 0}};
    for (const Flags& f : flags) {
        EXPECT_EQ(map->StaticCell(f.x, f.y)->walkable, f.walkable) << f.x << "," << f.y;
        EXPECT_EQ(map->StaticCell(f.x, f.y)->teleport, f.teleport) << f.x << "," << f.y;
    }
    // Outside the file's width and height the cells are not written.
    ExpectNewCell(120, 0);
    ExpectNewCell(0, 80);
}

TEST_F(MapFileTest, ALaterSmallerMapLeavesTheCellsBeyondIt) {
    ASSERT_TRUE(tools::WriteStaticMap("mapdata\\big.amd", NumberedMap(30, 30)));
    tools::StaticMap small(10, 10);
    ASSERT_TRUE(tools::WriteStaticMap("mapdata\\small.amd", small));
    map->LoadMapFile("mapdata\\big.amd");
    map->LoadMapFile("mapdata\\small.amd");
    EXPECT_EQ(map->sizeX, 10);
    // This cell held 9, 9 and 18 from the big map and must become blank. Cell (10, 0) below, the
    // first one to the right of the new map, must keep its numbers, so a row of ten records may
    // not run on into the eleventh column.
    ExpectNewCell(9, 9);
    ExpectNumbered(20, 20);
    ExpectNumbered(10, 0);
}

TEST_F(MapFileTest, HeaderTokens) {
    struct Case {
        const char* text;
        int16_t width;
    } cases[] = {
        {"MAPSIZEX = 120, MAPSIZEY=80", 120},
        {"MAPSIZEXY 50", 50},           // the first eight characters decide
        {"MAPSIZEX\t33\n", 33},
        {"  MAPSIZEX  =  64 ", 64},
        {"MAPSIZEX = 12abc", 12},       // leading digits
        {"MAPSIZEX = abc", 0},          // no digits give 0
        {"MAPSIZEX = -5", 0},
        {"TILESIZE = 32", 7},
        {"MAPSIZE 99", 7},
        {"MAPSIZEX = 99999999999", 32767},
    };
    for (const Case& c : cases) EXPECT_EQ(HeaderWidth(c.text), c.width) << c.text;

    char header[260] = {};
    // The text is exactly 27 characters, copied without its NUL; the zeroed buffer ends it.
    std::memcpy(header, "MAPSIZEX = 120, MAPSIZEY=80", 27);
    map->ParseMapHeader(header);
    EXPECT_EQ(map->sizeY, 80);
    // NUL bytes count as blanks between tokens.
    std::memset(header, 0, sizeof header);
    // The literal is split because \045 would be read as one octal escape. The 13 bytes are 8 of
    // the token, 3 NULs and 2 digits.
    std::memcpy(header, "MAPSIZEY\0\0\0" "45", 13);
    map->sizeY = 1;
    map->ParseMapHeader(header);
    EXPECT_EQ(map->sizeY, 45);
    // A header without MAPSIZEY keeps the height.
    std::memset(header, 0, sizeof header);
    std::memcpy(header, "MAPSIZEX 10", 11);
    map->ParseMapHeader(header);
    EXPECT_EQ(map->sizeY, 45);
    EXPECT_EQ(map->sizeX, 10);
}

TEST_F(MapFileTest, FilePathOfAMapName) {
    struct Case {
        const char* name;
        const char* path;  // null: refused
    } cases[] = {
        {"town", "mapdata\\town.amd"},
        {"huntzone_1-b", "mapdata\\huntzone_1-b.amd"},
        {"defaultmw", "mapdata\\mw\\defaultmw.amd"},
        {"defaultmw2", "mapdata\\mw\\defaultmw.amd"},
        {"defaultm", "mapdata\\defaultm.amd"},
        {"..\\x", nullptr},
        {"a/b", nullptr},
        {"a.b", nullptr},
        {"a b", nullptr},
        {"\xb0\xa1", nullptr},
        {"", nullptr},
    };
    for (const Case& c : cases) {
        // The junk shows that a refused name also empties the output instead of leaving an old
        // path in it.
        char path[64] = "junk";
        int ok = CMapData::MapFilePath(c.name, path, sizeof path);
        EXPECT_EQ(ok, c.path ? 1 : 0) << c.name;
        EXPECT_STREQ(path, c.path ? c.path : "") << c.name;
    }
    // Folder 7, backslash 1, name 4 and extension 4 make 16 characters, 17 with the NUL. One more
    // letter needs 18, and then the path is refused whole, not cut short.
    char tight[17];
    EXPECT_EQ(CMapData::MapFilePath("town", tight, sizeof tight), 1);  // "mapdata\town.amd" and its NUL
    EXPECT_EQ(CMapData::MapFilePath("towns", tight, sizeof tight), 0);
    EXPECT_STREQ(tight, "");
}

TEST_F(MapFileTest, MissingFileLeavesTheMap) {
    ASSERT_TRUE(tools::WriteStaticMap("mapdata\\town.amd", NumberedMap(20, 20)));
    map->LoadMapFile("mapdata\\town.amd");
    map->LoadMapFile("mapdata\\none.amd");
    map->LoadMapFile(nullptr);
    EXPECT_EQ(map->sizeX, 20);
    ExpectNumbered(5, 5);
}

TEST_F(MapFileTest, TruncatedBodyReadsTheRecordsThatExist) {
    // A larger numbered map goes in first, so that cells left over from it can be told from cells
    // reset by the cut file.
    ASSERT_TRUE(tools::WriteStaticMap("mapdata\\old.amd", NumberedMap(12, 12)));
    map->LoadMapFile("mapdata\\old.amd");
    tools::StaticMap m(10, 10);
    for (tools::StaticMapCell& c : m.cells) c.tileSprite = 500, c.flags = tools::kMapCellBlocked;
    std::string bytes = tools::BuildStaticMap(m);
    // 23 whole records and half of the 24th: row 0, row 1 and cells 0..2 of row 2.
    bytes.resize(256 + 23 * 10 + 5);
    ASSERT_TRUE(tools::WriteStaticMapBytes("mapdata\\cut.amd", bytes));
    map->LoadMapFile("mapdata\\cut.amd");
    EXPECT_EQ(map->sizeX, 10);
    EXPECT_EQ(map->sizeY, 10);
    EXPECT_EQ(map->StaticCell(9, 1)->tileSprite, 500);
    EXPECT_EQ(map->StaticCell(2, 2)->tileSprite, 500);
    EXPECT_EQ(map->StaticCell(2, 2)->walkable, 0);
    // Cells of the map without a record become new cells, not the old map's.
    ExpectNewCell(3, 2);
    ExpectNewCell(9, 9);
    ExpectNumbered(11, 11);  // beyond the new map
}

TEST_F(MapFileTest, BrokenOrOversizedHeadersAreRefused) {
    ASSERT_TRUE(tools::WriteStaticMap("mapdata\\old.amd", NumberedMap(20, 20)));
    const std::string cases[] = {
        "MAPSIZEX = 753 MAPSIZEY = 10",  "MAPSIZEX = 10 MAPSIZEY = 753",  "MAPSIZEX = 0 MAPSIZEY = 10",
        "MAPSIZEX = 10 MAPSIZEY = 0",    "MAPSIZEX = 40000 MAPSIZEY = 40000", "MAPSIZEX = -10 MAPSIZEY = 10",
    };
    tools::StaticMap body(10, 10);
    for (tools::StaticMapCell& c : body.cells) c.tileSprite = 900;
    for (const std::string& header : cases) {
        // Zero sizes before the good load make sure that the 20 x 20 seen after the bad file comes
        // from old.amd in this round.
        map->sizeX = map->sizeY = 0;
        map->LoadMapFile("mapdata\\old.amd");
        // The body holds sprite 900 throughout, so a header accepted by mistake would overwrite
        // the numbered cells.
        ASSERT_TRUE(tools::WriteStaticMapBytes("mapdata\\bad.amd", tools::BuildStaticMap(body, header)));
        map->LoadMapFile("mapdata\\bad.amd");
        EXPECT_EQ(map->sizeX, 20) << header;
        EXPECT_EQ(map->sizeY, 20) << header;
        ExpectNumbered(0, 0);
        ExpectNumbered(9, 9);
    }
    // A header without sizes keeps the sizes of the map before it; here one of 0 x 0.
    map->sizeX = map->sizeY = 0;
    ASSERT_TRUE(tools::WriteStaticMapBytes("mapdata\\bad.amd", tools::BuildStaticMap(body, "no size at all")));
    map->LoadMapFile("mapdata\\bad.amd");
    EXPECT_EQ(map->sizeX, 0);
    ExpectNumbered(0, 0);
    // Gives the model a real size again, since the case above left it at 0 x 0.
    map->LoadMapFile("mapdata\\old.amd");
    // A file cut inside its header is no map either.
    std::string cut = tools::BuildStaticMap(body).substr(0, 100);
    ASSERT_TRUE(tools::WriteStaticMapBytes("mapdata\\bad.amd", cut));
    map->LoadMapFile("mapdata\\bad.amd");
    EXPECT_EQ(map->sizeX, 20);
    ExpectNumbered(3, 3);
}

TEST_F(MapFileTest, FullSizeMapReachesTheLastCell) {
    tools::StaticMap m(MAP_GRID_SIZE, MAP_GRID_SIZE);
    m.At(751, 751).tileSprite = 77;
    // The end of the first row. With x and y swapped the flag would land in (0, 751), which the
    // symmetric corner (751, 751) could not reveal.
    m.At(751, 0).flags = tools::kMapCellTeleport;
    ASSERT_TRUE(tools::WriteStaticMap("mapdata\\full.amd", m));
    map->LoadMapFile("mapdata\\full.amd");
    EXPECT_EQ(map->StaticCell(751, 751)->tileSprite, 77);
    EXPECT_EQ(map->StaticCell(751, 0)->teleport, 1);
    EXPECT_EQ(map->StaticCell(752, 0), nullptr);
    EXPECT_EQ(map->StaticCell(0, -1), nullptr);
}

TEST_F(MapFileTest, DemoMapLoadsThroughItsName) {
    std::string error;
    // Writes under the current directory, where the relative path from MapFilePath is then opened,
    // so both must agree on the folder and the file name.
    ASSERT_TRUE(tools::WriteDemoMaps(".", tools::LoginConfigRecord{}, &error)) << error;
    char path[64];
    ASSERT_EQ(CMapData::MapFilePath(tools::kDemoMapName, path, sizeof path), 1);
    map->LoadMapFile(path);
    EXPECT_EQ(map->sizeX, 96);
    EXPECT_EQ(map->sizeY, 96);
    EXPECT_EQ(map->StaticCell(0, 50)->walkable, 0);
    EXPECT_EQ(map->StaticCell(50, 50)->walkable, 1);
    EXPECT_EQ(map->StaticCell(48, 60)->teleport, 1);
    EXPECT_EQ(map->StaticCell(95, 95)->walkable, 0);
    EXPECT_NE(map->StaticCell(95, 95)->objSprite, 0) << "the edge is walled";
}

}  // namespace
