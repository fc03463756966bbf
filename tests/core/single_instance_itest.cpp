// The single-instance lock with two real client processes.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>
#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include "demo_data.h"
#include "kit/game_fixture.h"

namespace {

namespace fs = std::filesystem;

// Starts the client in folder with stderr to errPath; returns its pid.
pid_t StartClient(const std::string& folder, const std::string& lockDir, const std::string& errPath) {
    pid_t pid = fork();
    if (pid == 0) {
        // The child leaves through _exit on failure, so it does not run the exit handlers or flush
        // the buffered output it inherited from the test process.
        if (chdir(folder.c_str()) != 0) _exit(127);
        int err = open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        dup2(err, 2);
        setenv("QV_HOST", "headless", 1);
        // The lock folder and the settings folder are passed in the environment, so the copies of
        // one test compete with each other and not with a client the user has open.
        setenv("QV_LOCK_DIR", lockDir.c_str(), 1);
        setenv("XDG_CONFIG_HOME", (lockDir + "/config").c_str(), 1);
        // execl returns only when the program could not be started, so the line after it runs only
        // then.
        execl(QV_CLIENT_PATH, QV_CLIENT_PATH, static_cast<char*>(nullptr));
        _exit(127);
    }
    return pid;
}

bool WaitExit(pid_t pid, int* status, int seconds) {
    // Polls every 10 ms, so seconds * 100 rounds make up the time: 20 gives 2000 rounds.
    for (int i = 0; i < seconds * 100; ++i) {
        // With WNOHANG waitpid answers 0 while the child runs. Once it answers the pid the child
        // is reaped, so status holds a value only on true and the same pid cannot be waited for
        // again.
        if (waitpid(pid, status, WNOHANG) == pid) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
}

// True once another process holds the lock file at path (an exclusive flock on it fails).
bool LockHeld(const std::string& path) {
    // Opened without O_CREAT: asking about the lock does not make its file, and a missing file
    // counts as not held.
    int fd = open(path.c_str(), O_RDONLY);
    if (fd < 0) return false;
    // flock belongs to the open file description, so this fresh open conflicts with the client's
    // own. LOCK_NB turns that conflict into an immediate failure instead of a wait.
    bool held = flock(fd, LOCK_EX | LOCK_NB) != 0;
    if (!held) flock(fd, LOCK_UN);
    close(fd);
    return held;
}

// Waits until a client holds the lock at path, or it has ended (status set), or 20 s passed.
bool WaitLockHeld(const std::string& path, pid_t pid) {
    for (int i = 0; i < 2000; ++i) {
        if (LockHeld(path)) return true;
        int status = 0;
        if (waitpid(pid, &status, WNOHANG) == pid) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
}

using SingleInstanceTest = qvtest::GameTest;

TEST_F(SingleInstanceTest, SecondCopyEndsAtOnceWithoutTouchingFiles) {
    fs::create_directories("first");
    fs::create_directories("second");
    std::string error;
    ASSERT_TRUE(tools::WriteDemoData(dir + "/first", tools::LoginConfigRecord{}, &error)) << error;
    // The name carries the user id: for user 1000 it is QuorvalenOne-1000.lock in the test folder.
    const std::string lock = dir + "/QuorvalenOne-" + std::to_string(getuid()) + ".lock";
    pid_t first = StartClient(dir + "/first", dir, dir + "/first.err");
    // The second copy starts only after this, as otherwise either of the two could win the lock.
    ASSERT_TRUE(WaitLockHeld(lock, first)) << "the first copy takes the lock";

    pid_t second = StartClient(dir + "/second", dir, dir + "/second.err");
    int status = 0;
    ASSERT_TRUE(WaitExit(second, &status, 20));
    EXPECT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_NE(qvtest::ReadTestFile("second.err").find("[ERROR!] Only one Quorvalen client program allowed!"),
              std::string::npos);
    // The folder got no demo data, and the error output goes to a file beside it, so anything
    // found here would come from the client.
    EXPECT_TRUE(fs::is_empty(dir + "/second")) << "the second copy wrote no file";

    int firstStatus = 0;
    EXPECT_EQ(waitpid(first, &firstStatus, WNOHANG), 0) << "the first copy still runs";
    kill(first, SIGKILL);
    // The blocking wait reaps the killed copy. By then the system has closed its files and so
    // dropped its lock, which the third copy needs.
    waitpid(first, &firstStatus, 0);

    // With the first copy gone the lock is free again.
    pid_t third = StartClient(dir + "/first", dir, dir + "/third.err");
    EXPECT_TRUE(WaitLockHeld(lock, third)) << "a lone copy takes the lock and keeps running";
    kill(third, SIGKILL);
    waitpid(third, &status, 0);
}

TEST_F(SingleInstanceTest, ALockFileThatCannotBeMadeIsToldAsSuch) {
    fs::create_directories("alone");
    std::string error;
    ASSERT_TRUE(tools::WriteDemoData(dir + "/alone", tools::LoginConfigRecord{}, &error)) << error;
    // No other copy runs; the lock folder does not exist.
    pid_t pid = StartClient(dir + "/alone", dir + "/no-such-folder", dir + "/alone.err");
    int status = 0;
    ASSERT_TRUE(WaitExit(pid, &status, 20));
    EXPECT_TRUE(WIFEXITED(status));
    const std::string err = qvtest::ReadTestFile("alone.err");
    // The text is matched up to the user id, which differs between machines.
    EXPECT_NE(err.find("[ERROR] Cannot create the lock file " + dir + "/no-such-folder/QuorvalenOne-"), std::string::npos)
        << err;
    EXPECT_NE(err.find("No such file or directory"), std::string::npos) << err;
    EXPECT_EQ(err.find("Only one Quorvalen client program allowed!"), std::string::npos);
}

}  // namespace
