/*
 * Gives a test its own folder under /tmp, a headless host and a manual clock, and undoes them
 * afterwards. SetUp moves the process into the new folder, so the relative paths of the file
 * helpers land there. MakeGame and OpenMainWindow add what a test asks for, and TearDown destroys
 * the window before the game. The working folder, environment and g_game belong to the whole
 * process, so these tests cannot run side by side in it.
 */
#include "kit/game_fixture.h"
#include <unistd.h>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include "core/entry.h"
#include "core/command_line.h"
#include "host/clock.h"
#include "host/files.h"
#include "host/keys.h"
#include "host/messages.h"
#include "host/window.h"

namespace qvtest {

namespace fs = std::filesystem;

static std::string HostPath(const std::string& path) {
    std::string p = path;
    for (char& c : p) {
        if (c == '\\') c = '/';
    }
    return p;
}

void WriteTestFile(const std::string& path, const std::string& contents) {
    fs::path p = HostPath(path);
    if (p.has_parent_path()) fs::create_directories(p.parent_path());
    std::ofstream out(p, std::ios::binary);
    out << contents;
}

std::string ReadTestFile(const std::string& path) {
    std::ifstream in(host::MapPath(path), std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

void WriteDataFiles() {
    WriteTestFile("contents/badword.txt", "");
    WriteTestFile("sprites/trees1.pak", "");
}

void GameTest::SetUp() {
    // mkdtemp overwrites the X's in place, so this has to be a writable array.
    char tmpl[] = "/tmp/qvtest-XXXXXX";
    char* made = ::mkdtemp(tmpl);
    ASSERT_NE(made, nullptr);
    dir = made;
    oldDir_ = fs::current_path().string();
    fs::current_path(dir);
    ::setenv("QV_LOCK_DIR", dir.c_str(), 1);
    ::setenv("XDG_CONFIG_HOME", (dir + "/config").c_str(), 1);
    host::SelectBackend(host::BackendKind::Headless);
    host::ClearMessages();
    host::ClearKeyStates();
    host::SetManualClock(true);
    host::SetClock(100000);
    // Program-wide fields start empty in every test, whatever an earlier test in the process left.
    KeepCommandLine("");
}

void GameTest::TearDown() {
    // A test may have closed the window itself, hence the second condition.
    if (windowOpened_ && host::IsWindowAlive()) host::DestroyWindow(g_mainWindow);
    windowOpened_ = false;
    if (game) {
        if (g_game == game) g_game = nullptr;
        delete game;
        game = nullptr;
    }
    host::ClearMessages();
    host::SetManualClock(false);
    // The process leaves the folder before it is deleted; the error_code overload reports a failed
    // removal without throwing.
    fs::current_path(oldDir_);
    std::error_code ec;
    fs::remove_all(dir, ec);
}

CGame& GameTest::MakeGame() {
    game = new CGame;
    g_game = game;
    return *game;
}

void GameTest::OpenMainWindow() {
    RegisterMainWindowClass(nullptr);
    ASSERT_EQ(CreateMainWindow(nullptr), 1);
    windowOpened_ = true;
    host::ClearMessages();
}

}  // namespace qvtest
