// The scratch folder of a fuzz target: a fresh folder in memory (/dev/shm when it exists, else
// /tmp) that the program's relative paths resolve in, removed at exit. Files that a reader can
// only open by name are written there, so that each input costs no disk write and no search of a
// full folder. The process stays in the folder it was started in, so relative corpus folders
// work and libFuzzer's crash, leak and out-of-memory inputs land where it says.
#pragma once
#include <ftw.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <cstdio>
#include "host/files.h"

namespace fuzzscratch {

inline char g_dir[64];

inline void Remove() {
    nftw(g_dir, [](const char* path, const struct stat*, int, struct FTW*) { return ::remove(path); }, 16,
         FTW_DEPTH | FTW_PHYS);
}

// Makes the folder on the first call and returns its path; the registry store and the
// temporary files of the readers live there too.
inline const char* Enter() {
    if (g_dir[0]) return g_dir;
    struct stat shm;
    std::snprintf(g_dir, sizeof g_dir, "%s/qvfuzz.XXXXXX", stat("/dev/shm", &shm) == 0 ? "/dev/shm" : "/tmp");
    if (!mkdtemp(g_dir)) abort();
    host::SetProgramFolder(g_dir);
    std::fprintf(stderr, "INFO: the program's files are in %s\n", g_dir);
    setenv("XDG_CONFIG_HOME", g_dir, 1);
    setenv("TMPDIR", g_dir, 1);
    atexit(Remove);
    return g_dir;
}

}  // namespace fuzzscratch
