/*
 * Checks path mapping, whole-file access and line-end handling on real files in a test folder. The
 * tests lay down files of known spelling, reach them through backslashes and other letter case,
 * and compare the mapped path or the bytes on disk. The program folder is shared state that
 * outlives a test, so the one test that sets it also puts it back.
 */
#include "host/files.h"
#include <gtest/gtest.h>
#include <string>
#include "kit/temp_dir.h"

namespace {

class FilesTest : public qvtest::TempDirTest {};

TEST_F(FilesTest, MapsBackslashesAndMatchesWithoutCase) {
    WriteFile("Contents/ItemName.cfg", "x");
    WriteFile("SPRITES/Trees1.pak", "y");
    struct Case {
        const char* programPath;
        std::string hostPath;
    };
    // Each part of a path is matched by itself: in "contents\\new.txt" the folder takes its real
    // spelling although the file is not there. A leading ".\\" is dropped, while ".." stays in the
    // result.
    const Case cases[] = {
        {"contents\\itemname.cfg", "Contents/ItemName.cfg"},
        {"CONTENTS\\ITEMNAME.CFG", "Contents/ItemName.cfg"},
        {".\\Contents\\ItemName.cfg", "Contents/ItemName.cfg"},
        {"sprites/TREES1.PAK", "SPRITES/Trees1.pak"},
        {"contents\\new.txt", "Contents/new.txt"},          // a name that matches nothing stays as written
        {"Nothing\\Here.txt", "Nothing/Here.txt"},
        {"contents\\..\\sprites\\trees1.pak", "Contents/../SPRITES/Trees1.pak"},
    };
    for (const Case& c : cases) EXPECT_EQ(host::MapPath(c.programPath), c.hostPath) << c.programPath;
    EXPECT_EQ(host::MapPath(Dir() + "/contents\\ITEMNAME.cfg"), Dir() + "/Contents/ItemName.cfg");
}

TEST_F(FilesTest, RelativePathsResolveInTheProgramFolder) {
    WriteFile("Scratch/Contents/ItemName.cfg", "x");
    // Runs on every way out of the test, so later tests do not resolve their names in this folder.
    struct Reset {
        ~Reset() { host::SetProgramFolder(""); }
    } reset;
    host::SetProgramFolder(Dir() + "/Scratch");
    EXPECT_EQ(host::MapPath("contents\\itemname.cfg"), Dir() + "/Scratch/Contents/ItemName.cfg");
    EXPECT_TRUE(host::WriteWholeFile("new.txt", "y", false));
    EXPECT_EQ(host::MapPath(Dir() + "/scratch/NEW.TXT"), Dir() + "/Scratch/new.txt");  // absolute: as given
}

TEST_F(FilesTest, OpenExistsCreateDelete) {
    WriteFile("Data/File.BIN", "abc");
    EXPECT_TRUE(host::FileExists("data\\file.bin"));
    FILE* f = host::OpenFile("DATA\\FILE.bin", "rt");
    ASSERT_NE(f, nullptr);
    // Zero-filled, so the three bytes read are already terminated for the string comparison below.
    char buf[8] = {};
    EXPECT_EQ(std::fread(buf, 1, sizeof buf, f), 3u);
    std::fclose(f);
    EXPECT_STREQ(buf, "abc");

    EXPECT_TRUE(host::CreateDirectory("Save"));
    EXPECT_TRUE(host::CreateDirectory("save"));  // already there under another case
    EXPECT_TRUE(host::DeleteFile("data\\FILE.BIN"));
    EXPECT_FALSE(Exists("Data/File.BIN"));
    EXPECT_FALSE(host::DeleteFile("data\\FILE.BIN"));
    EXPECT_EQ(host::OpenFile("missing\\file.txt", "rb"), nullptr);
}

TEST_F(FilesTest, TextModeFollowsWindows) {
    WriteFile("text.txt", "one\r\ntwo\rthree\n\r\n\r");
    std::string contents;
    ASSERT_TRUE(host::ReadWholeFile("TEXT.TXT", &contents, true));
    // Only CR before LF goes; a lone CR and a CR at the end stay.
    EXPECT_EQ(contents, "one\ntwo\rthree\n\n\r");
    ASSERT_TRUE(host::ReadWholeFile("text.txt", &contents, false));
    EXPECT_EQ(contents, "one\r\ntwo\rthree\n\r\n\r");

    ASSERT_TRUE(host::WriteWholeFile("news.txt", "line 1\nline 2\n", true));
    // The 14 characters gain one CR for each of the two LFs, which makes 16.
    EXPECT_EQ(ReadFile("news.txt"), "line 1\r\nline 2\r\n");  // the size servers expect: 16 bytes
    // The explicit length keeps the zero byte and the "c" after it; a plain literal would end at
    // "b".
    ASSERT_TRUE(host::WriteWholeFile("raw.bin", std::string("a\nb\0c", 5), false));
    EXPECT_EQ(ReadFile("raw.bin"), std::string("a\nb\0c", 5));

    EXPECT_FALSE(host::ReadWholeFile("absent.txt", &contents, true));
    EXPECT_FALSE(host::WriteWholeFile("no_folder\\x.txt", "x", true));
}

TEST_F(FilesTest, SplitLinesAndReplaceFile) {
    using Lines = std::vector<std::string>;
    EXPECT_EQ(host::SplitLines("a\r\nb\nc"), (Lines{"a", "b", "c"}));
    // An LF ends its line and opens no further one, so two LFs give two lines, not three.
    EXPECT_EQ(host::SplitLines("a\n\n"), (Lines{"a", ""}));
    EXPECT_EQ(host::SplitLines("x\ry\r"), (Lines{"x\ry\r"}));
    EXPECT_EQ(host::SplitLines(""), Lines{});

    WriteFile("Keep.cfg", "old");
    EXPECT_TRUE(host::ReplaceFile("keep.CFG", "new contents"));
    EXPECT_EQ(ReadFile("Keep.cfg"), "new contents");
    // No file of this name may be left beside the target once the replacement is done.
    EXPECT_FALSE(Exists("Keep.cfg.new"));
    EXPECT_FALSE(host::ReplaceFile("no_folder\\x.cfg", "x"));
}

}  // namespace
