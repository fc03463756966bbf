/*
 * Exercises INI-style reads and writes through small files in a test folder. Reads go through the
 * Get and GetInt helpers with a default that shows whether a key was found; writes are checked by
 * comparing the file byte for byte or by reading the value back. Together they pin down how names
 * are matched, what counts as a section, and that an edit leaves the rest of the file alone.
 */
#include "host/profile.h"
#include <gtest/gtest.h>
#include <string>
#include "kit/temp_dir.h"

namespace {

class ProfileTest : public qvtest::TempDirTest {
protected:
    // The default "none" tells a missing key from an empty value. Values longer than 63 characters
    // would be cut by the buffer.
    std::string Get(const char* section, const char* key, const char* def = "none") {
        char buf[64];
        host::GetPrivateProfileString(section, key, def, buf, sizeof buf, ".\\test.ini");
        return buf;
    }
    // On Windows this call returns an unsigned number; the cast restores the sign, so that -1
    // compares as -1.
    int GetInt(const char* section, const char* key, int def) {
        return static_cast<int>(host::GetPrivateProfileInt(section, key, def, ".\\test.ini"));
    }
};

TEST_F(ProfileTest, IntegerReads) {
    WriteFile("test.ini",
              "[Nums]\r\n"
              "plain=42\r\n"
              "negative=-1\r\n"
              "plus=+7\r\n"
              "spaced =  12  \r\n"
              "trailing=15abc\r\n"
              "word=abc\r\n"
              "empty=\r\n"
              "quoted=\"9\"\r\n"
              "huge=4294967297\r\n"
              "bare\r\n");
    struct Case {
        const char* key;
        int expected;
    };
    // The default, 5, equals no number stored in the file, so a 5 can only mean that no number was
    // read. 4294967297 is 2^32 + 1 and therefore wraps to 1.
    const Case cases[] = {
        {"plain", 42}, {"PLAIN", 42}, {"negative", -1}, {"plus", 7}, {"spaced", 12}, {"trailing", 15},
        {"word", 5},                  // no number: the default
        {"empty", 5}, {"quoted", 9}, {"huge", 1},  // wraps like a 32-bit number
        {"bare", 5}, {"missing", 5},
    };
    for (const Case& c : cases) EXPECT_EQ(GetInt("nums", c.key, 5), c.expected) << c.key;
    EXPECT_EQ(GetInt("NoSection", "plain", -3), -3);
    EXPECT_EQ(static_cast<int>(host::GetPrivateProfileInt("Nums", "plain", 8, "absent.ini")), 8);
}

TEST_F(ProfileTest, StringReads) {
    WriteFile("test.ini",
              "stray=before any section\n"
              "[ First ]\n"
              "Name = Some Value \n"
              "quoted='single'\n"
              "eq=a=b\n"
              "; comment=hidden\n"
              "[Second]\n"
              "name=second\n"
              "[first]\n"
              "name=duplicate section\n"
              "other=only here\n");
    // Blanks are trimmed inside the section brackets and around both key and value.
    EXPECT_EQ(Get("first", "name"), "Some Value");
    EXPECT_EQ(Get("First", "quoted"), "single");
    // Only the first equals sign separates; later ones belong to the value.
    EXPECT_EQ(Get("First", "eq"), "a=b");
    EXPECT_EQ(Get("second", "NAME"), "second");
    EXPECT_EQ(Get("First", "other"), "none");  // only the first section of a name is read
    EXPECT_EQ(Get("First", "stray"), "none");
    // A leading semicolon does not hide a line from a lookup that asks for its exact key.
    EXPECT_EQ(Get("First", "; comment"), "hidden");
    EXPECT_EQ(Get("First", "missing", "dflt  "), "dflt");
    EXPECT_EQ(Get("First", "missing", nullptr), "");

    char small[5];
    // Five bytes hold four characters and the terminator; the returned count leaves the terminator
    // out.
    EXPECT_EQ(host::GetPrivateProfileString("Second", "name", "", small, sizeof small, "test.ini"), 4u);
    EXPECT_STREQ(small, "seco");
    EXPECT_EQ(host::GetPrivateProfileString(nullptr, "name", "x", small, sizeof small, "test.ini"), 0u);
}

TEST_F(ProfileTest, WritesKeepEverythingElse) {
    const std::string original =
        "; settings\r\n"
        "[Pantalla]\r\n"
        "Modo=2\r\n"
        "Extra=keep me\r\n"
        "\r\n"
        "[Sonido]\r\n"
        "Efectos=50\r\n";
    WriteFile("test.ini", original);
    EXPECT_TRUE(host::WritePrivateProfileString("pantalla", "MODO", "0", "test.ini"));
    EXPECT_TRUE(host::WritePrivateProfileString("Pantalla", "Rev", "2", "test.ini"));
    EXPECT_TRUE(host::WritePrivateProfileString("Interfaz", "Cuadricula", "1", "test.ini"));
    // The changed key keeps the spelling of the file, not of the call. A new key goes after the
    // last entry of its section, ahead of the blank line, and a new section is set off by a blank
    // line at the end.
    EXPECT_EQ(ReadFile("test.ini"),
              "; settings\r\n"
              "[Pantalla]\r\n"
              "Modo=0\r\n"
              "Extra=keep me\r\n"
              "Rev=2\r\n"
              "\r\n"
              "[Sonido]\r\n"
              "Efectos=50\r\n"
              "\r\n"
              "[Interfaz]\r\n"
              "Cuadricula=1\r\n");
    EXPECT_EQ(GetInt("Pantalla", "Modo", 9), 0);

    // A null value removes the key, a null key the section.
    EXPECT_TRUE(host::WritePrivateProfileString("Pantalla", "Extra", nullptr, "test.ini"));
    EXPECT_TRUE(host::WritePrivateProfileString("Sonido", nullptr, nullptr, "test.ini"));
    EXPECT_EQ(Get("Pantalla", "Extra"), "none");
    EXPECT_EQ(Get("Sonido", "Efectos"), "none");
    EXPECT_EQ(Get("Interfaz", "Cuadricula"), "1");
}

TEST_F(ProfileTest, NewFileAndLineEnds) {
    EXPECT_TRUE(host::WritePrivateProfileString("A", "k", "v", ".\\Fresh.cfg"));
    // A new file gets CRLF line ends and no blank line before its first section.
    EXPECT_EQ(ReadFile("Fresh.cfg"), "[A]\r\nk=v\r\n");
    // The name is found without regard to case; the file keeps its own line ends.
    WriteFile("Unix.cfg", "[A]\nk=1\n");
    EXPECT_TRUE(host::WritePrivateProfileString("A", "j", "2", "UNIX.CFG"));
    EXPECT_EQ(ReadFile("Unix.cfg"), "[A]\nk=1\nj=2\n");
    // Shows that the write went into the existing file and did not create a second one under the
    // other spelling.
    EXPECT_FALSE(Exists("UNIX.CFG"));
    // Removing from a file that does not exist creates nothing.
    EXPECT_TRUE(host::WritePrivateProfileString("A", "k", nullptr, "none.cfg"));
    EXPECT_FALSE(Exists("none.cfg"));
    EXPECT_FALSE(host::WritePrivateProfileString("A", "k", "v", "no_folder\\x.cfg"));
}

TEST_F(ProfileTest, BrokenFilesReadAsDefaults) {
    // In each of these texts Modo is missing from a valid [Pantalla] section, so a parser that is
    // too lenient would return 1 instead of the default. The first needs its explicit length of 18
    // because it begins with zero bytes.
    const std::string broken[] = {
        std::string("\0\0\0[Pantalla\0]\xFF\xFE=\n", 18),
        "[Pantalla\nModo=1\n",     // header without its bracket: not a section
        "Modo=1\n[]\n=7\n",
        std::string(100000, '['),
        "\xEF\xBB\xBF[Other]\nModo=1\n",
    };
    for (const std::string& bytes : broken) {
        WriteFile("test.ini", bytes);
        EXPECT_EQ(GetInt("Pantalla", "Modo", 6), 6);
        EXPECT_TRUE(host::WritePrivateProfileString("Pantalla", "Modo", "2", "test.ini"));
        // The write must have added a section that the reader recognises, whatever stood in the
        // file before it.
        EXPECT_EQ(GetInt("Pantalla", "Modo", 6), 2);
    }
    // A byte-order mark stays in front of the first section.
    WriteFile("test.ini", "\xEF\xBB\xBF[Pantalla]\nModo=1\n");
    // The mark has to be skipped when reading, or the first line would not begin with a bracket
    // and the section would be missed.
    EXPECT_EQ(GetInt("Pantalla", "Modo", 6), 1);
    EXPECT_TRUE(host::WritePrivateProfileString("Pantalla", "Modo", "0", "test.ini"));
    EXPECT_EQ(ReadFile("test.ini"), "\xEF\xBB\xBF[Pantalla]\nModo=0\n");
    // A folder where the file should be.
    WriteFile("dir.ini/inside", "");
    // A path that names a folder reads like a missing file, while the write reports failure.
    EXPECT_EQ(static_cast<int>(host::GetPrivateProfileInt("A", "k", 3, "dir.ini")), 3);
    EXPECT_FALSE(host::WritePrivateProfileString("A", "k", "v", "dir.ini"));
}

}  // namespace
