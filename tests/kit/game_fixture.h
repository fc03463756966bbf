// Test fixture: a fresh temporary working folder, the headless host, a manual clock, and a
// CGame built in it on demand.
#pragma once
#include <gtest/gtest.h>
#include <string>
#include "core/game.h"
#include "host/backend_headless.h"

namespace qvtest {

// Writes a file below the working folder (program path with '\' or '/'), creating folders.
void WriteTestFile(const std::string& path, const std::string& contents);
std::string ReadTestFile(const std::string& path);
// The two files the data-file test looks for.
void WriteDataFiles();

class GameTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
    // Constructs the game object (zero-filled, as the program does) and makes it the global one.
    CGame& MakeGame();
    // Registers the window procedure and creates the main window as the program does, dropping
    // the new window's activation message; TearDown destroys it again.
    void OpenMainWindow();
    host::HeadlessBackend& Host() { return *host::Headless(); }

    std::string dir;
    CGame* game = nullptr;

private:
    std::string oldDir_;
    bool windowOpened_ = false;
};

}  // namespace qvtest
