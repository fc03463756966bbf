#include "core/debug_tag.h"
#include <cstdio>
#include "host/files.h"
#include "host/local_time.h"

void WriteDebugTag(const char*) {
    FILE* f = host::OpenFile("Debug.txt", "at");
    if (!f) return;
    const host::LocalTime t = host::GetLocalTime();
    // The line ends as a Windows text-mode write leaves it.
    std::fprintf(f, "(%4d:%2d:%2d_%2d:%2d:%2d) - Tag1 DlgBoxClick_SkillDlg\r\n", t.year, t.month, t.day, t.hour,
                 t.minute, t.second);
    std::fclose(f);
}
