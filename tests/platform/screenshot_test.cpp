// Screenshots: the JPEG writer checked by decoding its files again with libjpeg, and the save
// with its file names, in a temporary folder.
#include <gtest/gtest.h>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <vector>
#include <jpeglib.h>
#include "core/game.h"
#include "host/backend_headless.h"
#include "host/local_time.h"
#include "kit/temp_dir.h"
#include "platform/screenshot.h"

namespace {

// Holds a decoded picture as three bytes per pixel, rows following each other without padding. At
// does no range check, so x and y must lie inside the picture.
struct Decoded {
    int width = 0, height = 0;
    std::vector<uint8_t> rgb;
    const uint8_t* At(int x, int y) const { return rgb.data() + (static_cast<size_t>(y) * width + x) * 3; }
};

// Returns false for a file that can't be opened or doesn't begin with FF D8. That is tested before
// libjpeg sees the file, because the standard error handler set below ends the whole process on a
// fatal error instead of returning.
bool Decode(const std::string& path, Decoded* out) {
    FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) return false;
    unsigned char magic[2] = {};
    bool isJpeg = std::fread(magic, 1, 2, f) == 2 && magic[0] == 0xFF && magic[1] == 0xD8;
    std::rewind(f);
    if (!isJpeg) {
        std::fclose(f);
        return false;
    }
    jpeg_decompress_struct info;
    jpeg_error_mgr err;
    info.err = jpeg_std_error(&err);
    jpeg_create_decompress(&info);
    jpeg_stdio_src(&info, f);
    jpeg_read_header(&info, TRUE);
    // Has to stand between reading the header, which fills in the default output settings, and
    // starting the decompression, which uses them.
    info.out_color_space = JCS_RGB;
    jpeg_start_decompress(&info);
    out->width = static_cast<int>(info.output_width);
    out->height = static_cast<int>(info.output_height);
    out->rgb.resize(static_cast<size_t>(out->width) * out->height * 3);
    // jpeg_read_scanlines moves output_scanline on, which both ends the loop and selects the next
    // row's place in the buffer.
    while (info.output_scanline < info.output_height) {
        JSAMPROW row = out->rgb.data() + static_cast<size_t>(info.output_scanline) * out->width * 3;
        jpeg_read_scanlines(&info, &row, 1);
    }
    jpeg_finish_decompress(&info);
    jpeg_destroy_decompress(&info);
    std::fclose(f);
    return true;
}

// An 800 x 600 picture of flat 40 x 40 tiles, each of its own colour, with a pitch of 832.
struct Picture {
    // Counted in pixels and 32 more than the width. The spare pixels keep the fill value 0x1234,
    // so code that took rows to be 800 apart would give a skewed picture.
    static constexpr int kPitch = 832;
    explicit Picture(bool rgb555) : pixels(static_cast<size_t>(kPitch) * 600, 0x1234), rgb555(rgb555) {
        for (int y = 0; y < 600; ++y) {
            for (int x = 0; x < 800; ++x) pixels[static_cast<size_t>(y) * kPitch + x] = Tile(x / 40, y / 40);
        }
    }
    // Makes three 5-bit levels and packs them in the chosen layout. Tile 1, 0 has the levels 7, 5
    // and 13, giving 0x1CAD in RGB555 and 0x394D in RGB565. In RGB565 green is shifted by 6, so
    // the lowest of its six bits stays 0.
    uint16_t Tile(int tx, int ty) const {
        int r = (tx * 7 + ty * 3) & 31, g = (tx * 5 + ty * 11) & 31, b = (tx * 13 + ty) & 31;
        return rgb555 ? static_cast<uint16_t>(r << 10 | g << 5 | b) : static_cast<uint16_t>(r << 11 | g << 6 | b);
    }
    // Widens a packed pixel to 8 bits per channel by repeating the top bits at the bottom, so that
    // the full range is reached: 31 becomes 248 | 7 = 255, 7 becomes 56 | 1 = 57, and a 6-bit
    // green of 63 becomes 252 | 3 = 255.
    void Expand(uint16_t p, int rgb[3]) const {
        int r = rgb555 ? (p >> 10) & 31 : p >> 11;
        int g = rgb555 ? (p >> 5) & 31 : (p >> 5) & 63;
        int b = p & 31;
        rgb[0] = r << 3 | r >> 2;
        rgb[1] = rgb555 ? (g << 3 | g >> 2) : (g << 2 | g >> 4);
        rgb[2] = b << 3 | b >> 2;
    }
    std::vector<uint16_t> pixels;
    bool rgb555;
};

using JpegWriterTest = qvtest::TempDirTest;

TEST_F(JpegWriterTest, DecodesBackToThePicture) {
    for (bool rgb555 : {false, true}) {
        SCOPED_TRACE(rgb555 ? "RGB555" : "RGB565");
        Picture picture(rgb555);
        // The format argument must agree with the layout the picture was packed in: 2 for RGB555,
        // 1 for RGB565.
        ASSERT_TRUE(WriteJpegFile("shot.jpg", picture.pixels.data(), 800, 600, Picture::kPitch, rgb555 ? 2 : 1, 100));
        Decoded d;
        ASSERT_TRUE(Decode("shot.jpg", &d));
        ASSERT_EQ(d.width, 800);
        ASSERT_EQ(d.height, 600);
        int worst = 0;
        // The inside of every tile, away from the chroma edges of its neighbours.
        for (int ty = 0; ty < 15; ++ty) {
            for (int tx = 0; tx < 20; ++tx) {
                int want[3];
                picture.Expand(picture.Tile(tx, ty), want);
                // Takes the offsets 4, 11, 18, 25 and 32 in both directions, 25 points per tile.
                for (int y = ty * 40 + 4; y < ty * 40 + 36; y += 7) {
                    for (int x = tx * 40 + 4; x < tx * 40 + 36; x += 7) {
                        const uint8_t* got = d.At(x, y);
                        for (int c = 0; c < 3; ++c) worst = std::max(worst, std::abs(got[c] - want[c]));
                    }
                }
            }
        }
        // JPEG is lossy and converts between colour spaces with rounding, so a small difference
        // per channel is allowed instead of asking for equal bytes.
        EXPECT_LE(worst, 3);
    }
}

TEST_F(JpegWriterTest, FailureLeavesNoFile) {
    Picture picture(false);
    // Three reasons to fail: the folder is missing, there are no pixels, and the pitch of 700 is
    // smaller than the width of 800.
    EXPECT_FALSE(WriteJpegFile("missing/shot.jpg", picture.pixels.data(), 800, 600, Picture::kPitch, 1, 100));
    EXPECT_FALSE(WriteJpegFile("shot.jpg", nullptr, 800, 600, 800, 1, 100));
    EXPECT_FALSE(WriteJpegFile("shot.jpg", picture.pixels.data(), 800, 600, 700, 1, 100));
    EXPECT_FALSE(std::filesystem::exists("shot.jpg"));
}

TEST(ScreenshotNamesTest, WorldLabels) {
    struct Case {
        const char* code;
        const char* label;
        int left, right;
    };
    const Case cases[] = {
        {"WS1", "VORHALL Server", 580, 660}, {"WS2", "GLIMMERTON Server", 500, 600},
        {"WS3", "3rd Server", 500, 600},     {"WS4", "4th Server", 500, 600},
        {"WS11", "11th Server", 500, 600},   {"WS16", "16th Server", 500, 600},
        {"WS17", nullptr, 0, 0},             {"", nullptr, 0, 0},
        {"WS0", nullptr, 0, 0},              {"ws1", nullptr, 0, 0},
    };
    for (const Case& c : cases) {
        char out[32] = {};
        int left = 0, right = 0;
        bool has = ScreenshotWorldLabel(c.code, out, sizeof out, &left, &right);
        EXPECT_EQ(has, c.label != nullptr) << c.code;
        // Without a label the text and the two positions are not looked at; the return value alone
        // is checked.
        if (!c.label) continue;
        EXPECT_STREQ(out, c.label);
        EXPECT_EQ(left, c.left);
        EXPECT_EQ(right, c.right);
    }
}

TEST(ScreenshotNamesTest, OnlyWhatIsUnsafeInAFileNameIsDropped) {
    struct Case {
        const char* in;
        const char* out;
    } cases[] = {
        {"God's Sunderwar", "God's Sunderwar"},
        {"Torvale Town_2-b", "Torvale Town_2-b"},
        {"..\\x/y:z*\xB0\xA1", "xy:z*\xB0\xA1"},  // separators and leading dots; code page 949 stays
        {"a\tb\x7F\x01" "c.d", "abc.d"},                  // control characters; an inner dot stays
        {"...", ""},
    };
    for (const Case& c : cases) {
        // The function edits the text in place, so the literal is copied to a writable buffer
        // first.
        char text[32];
        std::snprintf(text, sizeof text, "%s", c.in);
        SanitizeFileNamePart(text);
        EXPECT_STREQ(text, c.out) << c.in;
    }
}

class SaveScreenshotTest : public qvtest::TempDirTest {
protected:
    void SetUp() override {
        TempDirTest::SetUp();
        host::LocalTime t;
        // A fixed local time makes the file names predictable: this one gives 20260303_140509.
        t.year = 2026, t.month = 3, t.day = 3, t.hour = 14, t.minute = 5, t.second = 9;
        host::SetManualLocalTime(t);
        game.reset(new CGame);
        game->display.backBufferPixels = picture.pixels.data();
        game->display.pitchPixels = Picture::kPitch;
        // Must match the picture member, which is built as RGB565.
        game->display.pixelFormat = 1;
        std::snprintf(game->mapName, sizeof game->mapName, "%s", "centrevale");
    }
    void TearDown() override {
        // The pixels belong to the fixture's picture, so the display lets go of them before the
        // game is destroyed.
        game->display.backBufferPixels = nullptr;
        game.reset();
        host::ClearManualLocalTime();
        TempDirTest::TearDown();
    }
    // The newest event line is expected in the last place of the list.
    const char* LastLine() const { return game->bottomEventLines[EVENT_LINES_PER_LIST - 1].text; }
    Picture picture{false};
    std::unique_ptr<CGame> game;
};

TEST_F(SaveScreenshotTest, ShotsOfOneSecondGetTheNextIndex) {
    EXPECT_EQ(game->SaveScreenshot(), 1);
    EXPECT_STREQ(LastLine(), "Screenshot saved to Save\\QuoShot20260303_140509_Centrevale000.jpg.");
    // The clock has not moved, so the name with 000 is already taken and the search goes on to
    // 001.
    EXPECT_EQ(game->SaveScreenshot(), 1);
    EXPECT_STREQ(LastLine(), "Screenshot saved to Save\\QuoShot20260303_140509_Centrevale001.jpg.");
    Decoded d;
    EXPECT_TRUE(Decode("Save/QuoShot20260303_140509_Centrevale000.jpg", &d));
    EXPECT_EQ(d.width, 800);
    EXPECT_TRUE(Decode("Save/QuoShot20260303_140509_Centrevale001.jpg", &d));
    EXPECT_FALSE(std::filesystem::exists("Save/QuoShot20260303_140509_Centrevale002.jpg"));
}

TEST_F(SaveScreenshotTest, UsesAnExistingFolderOfAnotherCase) {
    std::filesystem::create_directory("SAVE");
    // An empty file takes index 000. Getting 001 below shows that the search for a free name
    // looked into SAVE; the last check needs a file system that tells the two spellings apart.
    std::FILE* f = std::fopen("SAVE/QuoShot20260303_140509_Centrevale000.jpg", "wb");
    std::fclose(f);
    EXPECT_EQ(game->SaveScreenshot(), 1);
    EXPECT_TRUE(std::filesystem::exists("SAVE/QuoShot20260303_140509_Centrevale001.jpg"));
    EXPECT_FALSE(std::filesystem::exists("Save"));
}

TEST_F(SaveScreenshotTest, MapNamesKeepTheirLettersAndCodePageNamesAreWrittenInUtf8) {
    struct Case {
        const char* mapName;
        const char* file;  // UTF-8
        const char* line;  // code page 949, as the event line shows it
    } cases[] = {
        {"GodS", "Save/QuoShot20260303_140509_God's Sunderwar000.jpg",
         "Screenshot saved to Save\\QuoShot20260303_140509_God's Sunderwar000.jpg."},
        {"../a\\b:c", "Save/QuoShot20260303_140509_ab:c000.jpg",
         "Screenshot saved to Save\\QuoShot20260303_140509_ab:c000.jpg."},
        {"\xB0\xA1\xB3\xAA", "Save/QuoShot20260303_140509_\xEA\xB0\x80\xEB\x82\x98" "000.jpg",
         "Screenshot saved to Save\\QuoShot20260303_140509_\xB0\xA1\xB3\xAA" "000.jpg."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        std::snprintf(game->mapName, sizeof game->mapName, "%s", c.mapName);
        // The time is the same for the three cases, but the map part differs, so each starts again
        // at 000. The two code page 949 characters B0A1 and B3AA become EA B0 80 and EB 82 98 in
        // the file's name, while the event line keeps the original bytes.
        EXPECT_EQ(game->SaveScreenshot(), 1);
        EXPECT_TRUE(std::filesystem::exists(c.file));
        EXPECT_STREQ(LastLine(), c.line);
    }
}

TEST_F(SaveScreenshotTest, FailedWriteLeavesNothing) {
    game->display.backBufferPixels = nullptr;
    EXPECT_EQ(game->SaveScreenshot(), 0);
    EXPECT_STREQ(LastLine(), "Screenshot could not be saved to Save\\QuoShot20260303_140509_Centrevale000.jpg.");
    // The folder was made before the write failed and remains, without a partial picture in it.
    EXPECT_TRUE(std::filesystem::is_empty("Save"));
    // A file where the folder should be.
    std::filesystem::remove("Save");
    std::FILE* f = std::fopen("Save", "wb");
    std::fclose(f);
    // With the pixels back, the file in the folder's place is the one reason left for the save to
    // fail.
    game->display.backBufferPixels = picture.pixels.data();
    EXPECT_EQ(game->SaveScreenshot(), 0);
    EXPECT_TRUE(std::filesystem::is_regular_file("Save"));
}

TEST_F(SaveScreenshotTest, AllNamesTaken) {
    std::filesystem::create_directory("Save");
    // Takes the indexes 000 to 999, which is as far as three digits go.
    for (int i = 0; i < 1000; ++i) {
        char name[96];
        std::snprintf(name, sizeof name, "Save/QuoShot20260303_140509_Centrevale%03d.jpg", i);
        std::fclose(std::fopen(name, "wb"));
    }
    EXPECT_EQ(game->SaveScreenshot(), 0);
    EXPECT_STREQ(LastLine(), "Unable to save anymore screenshots.");
    // Still empty, so the last name was not overwritten when the search ran out.
    EXPECT_EQ(std::filesystem::file_size("Save/QuoShot20260303_140509_Centrevale999.jpg"), 0u);
}

}  // namespace
