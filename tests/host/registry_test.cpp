/*
 * Checks registry calls that keep a key as a text file of name=value lines below the configuration
 * folder. The tests work in a temporary folder: they create the key's file or plant one, go
 * through the host's calls, then compare the returned codes and the file's exact text. Closing the
 * key and opening it again in another spelling shows that the values can be reached through a new
 * handle. The failure test changes HOME and XDG_CONFIG_HOME for the whole process, so its later
 * steps depend on the order of those changes.
 */
#include "host/registry.h"
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <cstdlib>
#include <cstring>
#include <string>
#include "kit/temp_dir.h"

namespace {

constexpr const char* kKey = "Software\\Calvimoret\\Quorvalen\\Settings";
// Where kKey lands below the temporary folder: its leading parts become folders and the last one a
// file ending in .reg. The two constants have to change together.
constexpr const char* kKeyFile = "quorvalen/registry/Software/Calvimoret/Quorvalen/Settings.reg";

class RegistryTest : public qvtest::TempDirTest {
protected:
    // Also opens a key whose file is already there, as the test with planted lines needs. The
    // caller closes the handle.
    host::HKEY Create() {
        host::HKEY key = nullptr;
        EXPECT_EQ(host::RegCreateKeyEx(host::HKEY_CURRENT_USER, kKey, &key), host::ERROR_SUCCESS);
        return key;
    }
    // Offers four bytes and asks for no type, so a longer value shows up as ERROR_MORE_DATA and
    // not as a wrong type.
    int32_t ReadDword(host::HKEY key, const char* name, uint32_t* value) {
        DWORD size = sizeof *value;
        return host::RegQueryValueEx(key, name, nullptr, value, &size);
    }
};

TEST_F(RegistryTest, CreateWriteReadBack) {
    host::HKEY missing = nullptr;
    EXPECT_EQ(host::RegOpenKeyEx(host::HKEY_CURRENT_USER, kKey, &missing), host::ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(missing, nullptr);

    host::HKEY key = Create();
    ASSERT_NE(key, nullptr);
    EXPECT_EQ(host::RegistryStoreFolder(), Dir() + "/quorvalen/registry");
    EXPECT_TRUE(Exists(kKeyFile));
    uint32_t magic = 17, big = 0xDEADBEEF;
    EXPECT_EQ(host::RegSetValueEx(key, "Magic", host::REG_DWORD, &magic, 4), host::ERROR_SUCCESS);
    EXPECT_EQ(host::RegSetValueEx(key, "Big", host::REG_DWORD, &big, 4), host::ERROR_SUCCESS);
    // Seven characters and the NUL make the 8 bytes.
    EXPECT_EQ(host::RegSetValueEx(key, "Text", host::REG_SZ, "a \"q\"\\\n", 8), host::ERROR_SUCCESS);
    const unsigned char blob[] = {0, 1, 0xFE};
    EXPECT_EQ(host::RegSetValueEx(key, "Blob", host::REG_BINARY, blob, 3), host::ERROR_SUCCESS);
    magic = 18;
    // Names match without regard to case, so this replaces the 17. The file below shows 18 as
    // 00000012, still under the first spelling and in the first place.
    EXPECT_EQ(host::RegSetValueEx(key, "MAGIC", host::REG_DWORD, &magic, 4), host::ERROR_SUCCESS);
    EXPECT_EQ(host::RegCloseKey(key), host::ERROR_SUCCESS);

    // Quotes and backslashes gain a backslash, the newline becomes \x0a, and the closing NUL of
    // the text is not written.
    EXPECT_EQ(ReadFile(kKeyFile),
              "\"Magic\"=dword:00000012\n"
              "\"Big\"=dword:deadbeef\n"
              "\"Text\"=\"a \\\"q\\\"\\\\\\x0a\"\n"
              "\"Blob\"=hex:00,01,fe\n");

    ASSERT_EQ(host::RegOpenKeyEx(host::HKEY_CURRENT_USER, "software\\CALVIMORET\\quorvalen\\settings", &key),
              host::ERROR_SUCCESS);
    uint32_t value = 0;
    DWORD type = 0, size = 4;
    EXPECT_EQ(host::RegQueryValueEx(key, "magic", &type, &value, &size), host::ERROR_SUCCESS);
    EXPECT_EQ(value, 18u);
    EXPECT_EQ(type, host::REG_DWORD);
    EXPECT_EQ(ReadDword(key, "Big", &value), host::ERROR_SUCCESS);
    EXPECT_EQ(value, 0xDEADBEEFu);

    char text[16] = {};
    size = sizeof text;
    EXPECT_EQ(host::RegQueryValueEx(key, "Text", &type, text, &size), host::ERROR_SUCCESS);
    EXPECT_EQ(type, host::REG_SZ);
    EXPECT_EQ(size, 8u);  // with its NUL
    EXPECT_STREQ(text, "a \"q\"\\\n");

    unsigned char bytes[3] = {};
    // With no buffer the call succeeds and only reports the length. The 3 it leaves in size then
    // serves as the room offered to the next call.
    size = 0;
    EXPECT_EQ(host::RegQueryValueEx(key, "Blob", &type, nullptr, &size), host::ERROR_SUCCESS);
    EXPECT_EQ(size, 3u);
    EXPECT_EQ(host::RegQueryValueEx(key, "Blob", &type, bytes, &size), host::ERROR_SUCCESS);
    EXPECT_EQ(std::memcmp(bytes, blob, 3), 0);
    // One byte short: the call fails, yet size still comes back as the 3 bytes needed.
    size = 2;
    EXPECT_EQ(host::RegQueryValueEx(key, "Blob", nullptr, bytes, &size), host::ERROR_MORE_DATA);
    EXPECT_EQ(size, 3u);
    EXPECT_EQ(ReadDword(key, "Absent", &value), host::ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(host::RegCloseKey(key), host::ERROR_SUCCESS);
}

TEST_F(RegistryTest, BrokenLinesAreSkipped) {
    // The last piece is built with an explicit length because it starts with a NUL, where a plain
    // C string would end.
    WriteFile(kKeyFile,
              "garbage\n"
              "\"Magic\"=dword:1\n"                // too few digits
              "\"ShortCut0\"=dword:0000000g\n"
              "\"ShortCut1\"=hex:0\n"
              "\"ShortCut2\"=\"unclosed\n"
              "\"Ok\"=dword:00000005\r\n"
              "\"Wide\"=hex(b):01,00,00,00,00,00,00,00\n"
              "\"NoValue\"=\n" +
                  std::string("\0\xFF\x01\n", 4));
    host::HKEY key = Create();
    uint32_t value = 0;
    for (const char* name : {"Magic", "ShortCut0", "ShortCut1", "ShortCut2", "NoValue", "garbage"}) {
        EXPECT_EQ(ReadDword(key, name, &value), host::ERROR_FILE_NOT_FOUND) << name;
    }
    EXPECT_EQ(ReadDword(key, "Ok", &value), host::ERROR_SUCCESS);
    EXPECT_EQ(value, 5u);
    // The eight bytes of Wide do not fit into four. The failed read must leave value at the 5 read
    // from Ok, since the write below stores it as Magic.
    EXPECT_EQ(ReadDword(key, "Wide", &value), host::ERROR_MORE_DATA);
    // A write keeps the values that parse and drops the rest.
    EXPECT_EQ(host::RegSetValueEx(key, "Magic", host::REG_DWORD, &value, 4), host::ERROR_SUCCESS);
    // Wide is written back with its hex(b) type intact, and Magic goes to the end because its
    // broken line was dropped.
    EXPECT_EQ(ReadFile(kKeyFile),
              "\"Ok\"=dword:00000005\n"
              "\"Wide\"=hex(b):01,00,00,00,00,00,00,00\n"
              "\"Magic\"=dword:00000005\n");
    host::RegCloseKey(key);
}

TEST_F(RegistryTest, FailuresAreReported) {
    host::HKEY key = nullptr;
    // A folder where the key's file should be.
    ::mkdir((Dir() + "/quorvalen").c_str(), 0700);
    // Writing a file below the key's own path turns that path into a folder.
    WriteFile(std::string(kKeyFile) + "/x", "");
    EXPECT_EQ(host::RegCreateKeyEx(host::HKEY_CURRENT_USER, kKey, &key), host::ERROR_ACCESS_DENIED);
    EXPECT_EQ(key, nullptr);
    // A parent step in the path is refused, and so is an empty path.
    EXPECT_EQ(host::RegCreateKeyEx(host::HKEY_CURRENT_USER, "Software\\..\\Up", &key), host::ERROR_ACCESS_DENIED);
    EXPECT_EQ(host::RegCreateKeyEx(host::HKEY_CURRENT_USER, "", &key), host::ERROR_ACCESS_DENIED);
    EXPECT_EQ(host::RegCreateKeyEx(nullptr, "Software\\X", &key), host::ERROR_INVALID_HANDLE);
    EXPECT_EQ(host::RegCloseKey(host::HKEY_CURRENT_USER), host::ERROR_INVALID_HANDLE);
    uint32_t value = 0;
    DWORD size = 4;
    EXPECT_EQ(host::RegQueryValueEx(nullptr, "Magic", nullptr, &value, &size), host::ERROR_INVALID_HANDLE);

    // Without XDG_CONFIG_HOME the store lies under ~/.config; without HOME there is none.
    const char* home = std::getenv("HOME");
    // Copied before the environment changes, because setenv and unsetenv may invalidate the
    // pointer that getenv returned.
    std::string oldHome = home ? home : "";
    ::unsetenv("XDG_CONFIG_HOME");
    ::setenv("HOME", Dir().c_str(), 1);
    EXPECT_EQ(host::RegistryStoreFolder(), Dir() + "/.config/quorvalen/registry");
    ASSERT_EQ(host::RegCreateKeyEx(host::HKEY_CURRENT_USER, kKey, &key), host::ERROR_SUCCESS);
    host::RegCloseKey(key);
    EXPECT_TRUE(Exists(".config/quorvalen/registry/Software/Calvimoret/Quorvalen/Settings.reg"));
    ::unsetenv("HOME");
    EXPECT_EQ(host::RegistryStoreFolder(), "");
    EXPECT_EQ(host::RegCreateKeyEx(host::HKEY_CURRENT_USER, kKey, &key), host::ERROR_ACCESS_DENIED);
    if (home) ::setenv("HOME", oldHome.c_str(), 1);
}

}  // namespace
