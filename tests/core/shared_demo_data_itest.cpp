// The writer of the test run's shared demo data sets: a set is written beside its folder and put
// in place whole through the folder's link, kept while its writer and options stay the same, and a
// failed write leaves the set before it in place.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>
#include "kit/temp_dir.h"

namespace {

namespace fs = std::filesystem;

class SharedDemoData : public qvtest::TempDirTest {
protected:
    void SetUp() override {
        TempDirTest::SetUp();
        // A stand-in writer: its options go into the set; with "fail" beside it, it writes half a
        // set and fails.
        WriteFile("writer.sh",
                  "#!/bin/sh\n"
                  "for last; do :; done\n"
                  "if [ -e \"$(dirname \"$0\")/fail\" ]; then echo half > \"$last/half\"; exit 1; fi\n"
                  "echo \"$1\" > \"$last/set\"\n");
        ::chmod((Dir() + "/writer.sh").c_str(), 0755);
        fs::create_directories(Dir() + "/shared");
    }

    // Runs the set writer for the folder shared/drawn; true when it succeeded.
    bool Write(const std::string& option) {
        const std::string command = "sh '" QV_WRITE_SHARED_DATA_PATH "' '" + Dir() + "/writer.sh' '" + Dir() +
                                    "/shared/drawn' " + option + " 2>/dev/null";
        return std::system(command.c_str()) == 0;
    }
    std::string Target() const { return fs::read_symlink(Dir() + "/shared/drawn").string(); }
    // The folders of the shared data, the lock files aside.
    std::set<std::string> Folders() const {
        std::set<std::string> names;
        for (const fs::directory_entry& e : fs::directory_iterator(Dir() + "/shared"))
            if (e.path().extension() != ".lock") names.insert(e.path().filename().string());
        return names;
    }
};

TEST_F(SharedDemoData, ASetIsPutInPlaceWholeAndKeptWhileItsWriterIsTheSame) {
    ASSERT_TRUE(Write("--first"));
    ASSERT_TRUE(fs::is_symlink(Dir() + "/shared/drawn"));
    EXPECT_EQ(ReadFile("shared/drawn/set"), "--first\n");
    EXPECT_TRUE(Exists("shared/drawn/.written"));
    const std::string first = Target();

    // The same writer with the same options keeps the set it wrote.
    ASSERT_TRUE(Write("--first"));
    EXPECT_EQ(Target(), first);

    // Other options give a new set in place of the old, which goes.
    ASSERT_TRUE(Write("--second"));
    EXPECT_NE(Target(), first);
    EXPECT_EQ(ReadFile("shared/drawn/set"), "--second\n");
    EXPECT_EQ(Folders(), (std::set<std::string>{"drawn", Target()}));

    // A write that fails leaves the whole set before it, and nothing of its own.
    const std::string second = Target();
    WriteFile("fail", "");
    EXPECT_FALSE(Write("--third"));
    EXPECT_EQ(Target(), second);
    EXPECT_EQ(ReadFile("shared/drawn/set"), "--second\n");
    EXPECT_TRUE(Exists("shared/drawn/.written"));
    EXPECT_EQ(Folders(), (std::set<std::string>{"drawn", second}));
}

// What came before the linked sets, and what a stopped writer left, goes.
TEST_F(SharedDemoData, AFolderWrittenInPlaceBeforeIsReplacedByALinkedSet) {
    WriteFile("shared/drawn/stale", "old");
    WriteFile("shared/drawn/.written", "");
    WriteFile("shared/.drawn.Ab12Cd/half", "left by a writer that was stopped");
    ASSERT_TRUE(Write("--first"));
    ASSERT_TRUE(fs::is_symlink(Dir() + "/shared/drawn"));
    EXPECT_FALSE(Exists("shared/drawn/stale"));
    EXPECT_EQ(ReadFile("shared/drawn/set"), "--first\n");
    EXPECT_EQ(Folders(), (std::set<std::string>{"drawn", Target()}));
}

}  // namespace
