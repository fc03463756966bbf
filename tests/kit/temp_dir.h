// A test fixture that runs each test in a fresh temporary folder: the working folder and
// XDG_CONFIG_HOME point into it, the host runs headless and the clock stands still at 0 until a
// test moves it. Everything is put back and the folder removed afterwards.
#pragma once
#include <gtest/gtest.h>
#include <string>

namespace qvtest {

class TempDirTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // The temporary folder (absolute).
    const std::string& Dir() const { return dir_; }
    // Writes bytes to a file below the folder (parent folders are created).
    void WriteFile(const std::string& relativePath, const std::string& bytes);
    // The bytes of a file below the folder; empty when it does not exist.
    std::string ReadFile(const std::string& relativePath) const;
    bool Exists(const std::string& relativePath) const;

private:
    std::string dir_;
    std::string oldCwd_;
    std::string oldXdg_;
    bool hadXdg_ = false;
};

// Removes a folder and everything below it.
void RemoveTree(const std::string& path);

}  // namespace qvtest
