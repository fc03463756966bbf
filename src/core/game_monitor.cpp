/*
 * Loads a word list from a content file into a table of owned CMsg entries and tests whether a
 * text begins with one of them. The table is filled from index 0 without gaps, so the test stops
 * at the first null.
 */
#include "core/game_monitor.h"
#include <cstring>
#include <string>
#include "core/content_files.h"
#include "platform/msg.h"

CGameMonitor::CGameMonitor() {
    for (CMsg*& word : words) word = nullptr;
}

CGameMonitor::~CGameMonitor() { DeleteTableEntries(words); }

int32_t CGameMonitor::ReadWordList(const char* plainPath) {
    std::string text;
    if (!ReadContentFile(plainPath, &text)) return 0;
    // The old words go only after the file was read; a failed read leaves them in force.
    DeleteTableEntries(words);
    CStrTok tokens(text.c_str(), "/,\t\n");
    int count = 0;
    while (count < MAX_WORDS) {
        const char* token = tokens.NextToken();
        if (!token) break;
        // An empty word would end the list for the name check, so none is kept.
        if (token[0] == 0) continue;
        words[count++] = new CMsg(MSGKIND_LINE, token, 0);
    }
    return count;
}

int32_t CGameMonitor::StartsWithWord(const char* text) {
    if (!text) return 0;
    char work[WORK_SIZE];
    CopyTextField(work, text);
    for (CMsg* word : words) {
        if (!word || !word->text || word->text[0] == 0) break;
        // Comparing just the word's length makes this a prefix test: "bad" matches "badger" but
        // not "abad".
        if (std::strncmp(work, word->text, std::strlen(word->text)) == 0) return 1;
    }
    return 0;
}
