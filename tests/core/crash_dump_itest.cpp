// The crash report written from a real fault in a child process.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>
#include <filesystem>
#include <cstdio>
#include <ctime>
#include <regex>
#include <string>
#include "host/crash.h"
#include "core/entry.h"
#include "kit/game_fixture.h"

namespace {

namespace fs = std::filesystem;

using CrashDumpTest = qvtest::GameTest;

std::string LocalName(std::time_t moment) {
    std::tm t{};
    localtime_r(&moment, &t);
    char name[64];
    std::snprintf(name, sizeof name, "Game_%04d%02d%02d_%02d%02d%02d.dmp", t.tm_year + 1900, t.tm_mon + 1, t.tm_mday,
                  t.tm_hour, t.tm_min, t.tm_sec);
    return name;
}

// The handler's own date and number formatting against the C library's.
TEST(CrashFormatTest, DatesAndNumbersMatchTheLibrary) {
    for (int64_t seconds : {int64_t{0}, int64_t{951782400}, int64_t{951868799}, int64_t{1772546709},
                            int64_t{4107542400}, int64_t{4102444799}, int64_t{-86401}, int64_t{1709164800}}) {
        const std::time_t moment = static_cast<std::time_t>(seconds);
        std::tm t{};
        gmtime_r(&moment, &t);
        const host::LocalTime c = host::CivilTime(seconds);
        EXPECT_EQ(c.year, t.tm_year + 1900) << seconds;
        EXPECT_EQ(c.month, t.tm_mon + 1) << seconds;
        EXPECT_EQ(c.day, t.tm_mday) << seconds;
        EXPECT_EQ(c.hour, t.tm_hour) << seconds;
        EXPECT_EQ(c.minute, t.tm_min) << seconds;
        EXPECT_EQ(c.second, t.tm_sec) << seconds;
    }
    host::SignalSafeText text;
    text.AddNumber(7, 2).Add("|").AddNumber(2026, 4).Add("|").AddNumber(-45).Add("|").AddNumber(INT64_MIN);
    text.Add("|").AddHex(0x10, 16).Add("|").AddHex(UINT64_MAX, 16);
    EXPECT_STREQ(text.Text(), "07|2026|-45|-9223372036854775808|0000000000000010|ffffffffffffffff");
    // A line longer than the buffer is cut, never overrun.
    host::SignalSafeText full;
    for (int i = 0; i < 100; ++i) full.Add("abcdef");
    EXPECT_EQ(full.Length(), 255u);
}

// The wall clock's second as the handler reads it. std::time can lag that clock by a tick, so a
// fault just after a second turns could carry a second later than a std::time read after it.
std::time_t WallSecond() {
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    return now.tv_sec;
}

[[gnu::noinline]] void FaultHere() {
    volatile uintptr_t address = 0x10;
    *reinterpret_cast<volatile int*>(address) = 1;
}

TEST_F(CrashDumpTest, FaultWritesATextReportAndEndsTheProcess) {
    const std::time_t before = WallSecond();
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
    const std::time_t after = WallSecond();

    ASSERT_TRUE(fs::is_directory("Crash"));
    std::vector<fs::path> dumps;
    for (auto& e : fs::directory_iterator("Crash")) dumps.push_back(e.path());
    ASSERT_EQ(dumps.size(), 1u);
    std::string name = dumps[0].filename().string();
    EXPECT_TRUE(std::regex_match(name, std::regex(R"(Game_\d{8}_\d{6}\.dmp)"))) << name;
    // The name's moment is the local time of the fault, formatted by hand in the handler.
    // A loaded machine can take more than a second between the two readings: any second from
    // the first reading to the second is the fault's.
    bool inRange = false;
    for (std::time_t t = before; t <= after && !inRange; ++t) inRange = name == LocalName(t);
    EXPECT_TRUE(inRange) << name;
    std::string report = qvtest::ReadTestFile(dumps[0].string());
    EXPECT_NE(report.find("signal: 11 (SIGSEGV)\n"), std::string::npos);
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
