// Every executable answers --help with its usage and refuses an unknown option with a message
// and a non-zero exit, writing nothing.
#include <sys/wait.h>
#include <gtest/gtest.h>
#include <cstdlib>
#include <filesystem>
#include <string>
#include "kit/temp_dir.h"

namespace {

// What one run of a program left behind. The exit code stays at -1 when the program did not end by
// itself, for example when a signal stopped it.
struct ToolRun {
    int exitCode = -1;
    std::string out, err;
};

class ToolOptionsTest : public qvtest::TempDirTest {
protected:
    ToolRun Start(const std::string& program, const std::string& args) {
        // The display variables and QV_HOST are removed from the environment, so the outcome does
        // not depend on the desktop the tests run on.
        const std::string command = "env -u DISPLAY -u WAYLAND_DISPLAY -u QV_HOST '" + program + "' " + args + " >out.txt 2>err.txt";
        const int status = std::system(command.c_str());
        ToolRun run;
        // system returns a wait status and not the exit code, so the code has to be taken out with
        // the macros: an exit with 2 usually comes back as 512.
        run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        run.out = ReadFile("out.txt");
        run.err = ReadFile("err.txt");
        // The two capture files go once they are read, so that FolderEmpty afterwards sees only
        // what the program itself wrote.
        std::filesystem::remove("out.txt");
        std::filesystem::remove("err.txt");
        return run;
    }
    bool FolderEmpty() const { return std::filesystem::is_empty(Dir()); }
};

TEST_F(ToolOptionsTest, HelpAndUnknownOptions) {
    struct Case { const char* path; const char* name; };
    for (Case c : {Case{QV_CLIENT_PATH, "quorvalen"}, Case{QV_DEMO_DATA_PATH, "qv_demo_data"},
                   Case{QV_TEST_SERVERS_PATH, "qv_test_servers"}}) {
        ToolRun help = Start(c.path, "--help");
        EXPECT_EQ(help.exitCode, 0) << c.name;
        // rfind with position 0 can match only at the start, so this tests that the output begins
        // with the usage line.
        EXPECT_EQ(help.out.rfind(std::string("usage: ") + c.name, 0), 0u) << c.name << ": " << help.out;
        EXPECT_TRUE(help.err.empty()) << c.name << ": " << help.err;

        ToolRun mistyped = Start(c.path, "--hlep");
        EXPECT_NE(mistyped.exitCode, 0) << c.name;
        EXPECT_NE(mistyped.err.find(std::string(c.name) + ": unknown option '--hlep'"), std::string::npos)
            << c.name << ": " << mistyped.err;
        EXPECT_TRUE(FolderEmpty()) << c.name << " wrote a file";
    }
}

TEST_F(ToolOptionsTest, DemoDataRefusesABadPortAndExtraWords) {
    // In turn: a port that is no number, a port above 65535, a word too many, and an unknown
    // option.
    for (const char* args : {"demo 127.0.0.1 port", "demo 127.0.0.1 70000", "demo 127.0.0.1 2848 more", "-x"}) {
        ToolRun run = Start(QV_DEMO_DATA_PATH, args);
        EXPECT_EQ(run.exitCode, 2) << args;
        EXPECT_TRUE(FolderEmpty()) << args;
    }
}

TEST_F(ToolOptionsTest, ClientWithoutADisplaySaysSoInOneLine) {
    ToolRun run = Start(QV_CLIENT_PATH, "");
    EXPECT_EQ(run.exitCode, 1);
    // Compared whole, with the line end, so any further line of output fails the test.
    EXPECT_EQ(run.err, "quorvalen: cannot open the window: no display to open it on (DISPLAY is not set); "
                       "QV_HOST=headless runs without one\n");
    EXPECT_TRUE(FolderEmpty());
}

}  // namespace
