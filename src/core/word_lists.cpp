// The two scrambled word lists, "contents\badword.txt" (forbidden names) and
// "contents\Curse.txt" (chat words). Each is made readable in a private temporary file outside
// the content folder, read at once and the file removed, whatever the outcome.
#include "core/game.h"
#include "core/game_monitor.h"
#include "host/files.h"

namespace {
template <typename Reader>
int32_t ReadScrambledList(CMisc& misc, const char* scrambledPath, const char* prefix, Reader read) {
    std::string plainPath = host::CreatePrivateTempFile(prefix);
    if (plainPath.empty()) return 0;
    int32_t ok = misc.DescrambleFile(scrambledPath, plainPath.c_str());
    if (ok) read(plainPath.c_str());
    host::DeleteFile(plainPath);
    return ok;
}
}  // namespace

int32_t CGame::ReadForbiddenNameList() {
    delete gameMonitor;
    gameMonitor = new CGameMonitor;
    return ReadScrambledList(misc, "contents\\badword.txt", "qv-badword",
                             [this](const char* plain) { gameMonitor->ReadWordList(plain); });
}

int32_t CGame::ReadChatWordList() {
    return ReadScrambledList(misc, "contents\\Curse.txt", "qv-curse",
                             [this](const char* plain) { chatFilter.ReadWordList(plain); });
}
