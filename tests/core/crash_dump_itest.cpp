// The crash report written from a real fault in a child process.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>
#include <filesystem>
#include <regex>
#include "core/entry.h"
#include "kit/game_fixture.h"

namespace {

namespace fs = std::filesystem;

using CrashDumpTest = qvtest::GameTest;

[[gnu::noinline]] void FaultHere() {
    volatile uintptr_t address = 0x10;
    *reinterpret_cast<volatile int*>(address) = 1;
}

TEST_F(CrashDumpTest, FaultWritesATextReportAndEndsTheProcess) {
    pid_t pid = fork();
    if (pid == 0) {
        host::InstallCrashFilter(CrashDumpFilter);
        FaultHere();
        _exit(0);
    }
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    EXPECT_TRUE(WIFSIGNALED(status)) << "the default handling of the fault follows";
    EXPECT_EQ(WTERMSIG(status), SIGSEGV);

    ASSERT_TRUE(fs::is_directory("Crash"));
    std::vector<fs::path> dumps;
    for (auto& e : fs::directory_iterator("Crash")) dumps.push_back(e.path());
    ASSERT_EQ(dumps.size(), 1u);
    std::string name = dumps[0].filename().string();
    EXPECT_TRUE(std::regex_match(name, std::regex(R"(Game_\d{8}_\d{6}\.dmp)"))) << name;
    std::string report = qvtest::ReadTestFile(dumps[0].string());
    EXPECT_NE(report.find("signal: 11"), std::string::npos);
    EXPECT_NE(report.find("address: 0x0000000000000010"), std::string::npos);
    EXPECT_NE(report.find("registers:"), std::string::npos);
    EXPECT_NE(report.find("backtrace:"), std::string::npos);
    EXPECT_NE(report.find("memory map:"), std::string::npos);
}

TEST_F(CrashDumpTest, ExistingReportOfTheSameNameIsReplaced) {
    fs::create_directories("Crash");
    host::CrashInfo info{SIGSEGV, 0x20, nullptr};
    ASSERT_TRUE(host::WriteCrashReport("Crash/x.dmp", &info));
    std::string first = qvtest::ReadTestFile("Crash/x.dmp");
    info.address = 0x30;
    ASSERT_TRUE(host::WriteCrashReport("Crash/x.dmp", &info));
    std::string second = qvtest::ReadTestFile("Crash/x.dmp");
    EXPECT_NE(second.find("0x0000000000000030"), std::string::npos);
    EXPECT_EQ(second.find("0x0000000000000020"), std::string::npos);
    EXPECT_FALSE(host::WriteCrashReport("NoSuchFolder/x.dmp", &info));
}

}  // namespace
