// The forbidden character-name list: a new character's name must not contain any of its words.
#pragma once
#include <cstddef>
#include <cstdint>

class CMsg;

class CGameMonitor {
public:
    static constexpr int MAX_WORDS = 500;
    static constexpr std::size_t WORK_SIZE = 500;

    CGameMonitor();
    virtual ~CGameMonitor();

    // Fills the list from the plain list file (words separated by runs of '/', ',', tab and
    // line end); returns the number of words read, 0 when the file cannot be opened.
    int32_t ReadWordList(const char* plainPath = "contents\\badword.tmp");
    // 1 when the text begins with one of the words (case-sensitive), else 0.
    int32_t StartsWithWord(const char* text);

    CMsg* words[MAX_WORDS];  // in file order; null after the last word
};
