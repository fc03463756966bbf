// Line lists read from content files: the pages of the text and NPC-talk dialogs and the game
// message list. Every token is one line.
#include "core/content_files.h"
#include "core/game.h"
#include "platform/msg.h"

void CGame::LoadTextDlgContents(int32_t page) {
    DeleteTableEntries(textLines);
    std::string text;
    if (!ReadContentFile(NumberedContentPath(page), &text)) return;
    FillLineTable(textLines, MAX_TEXT_LINES, text, "\n");
}

int32_t CGame::LoadNpcTalkDlgContents(int32_t page) {
    DeleteTableEntries(npcTalkLines);
    std::string text;
    if (!ReadContentFile(NumberedContentPath(page), &text)) return -1;
    return FillLineTable(npcTalkLines, MAX_TEXT_LINES, text, "\n");
}

void CGame::ReadGameMessageList() {
    DeleteTableEntries(gameMessages);
    std::string text;
    if (!ReadContentFile(ContentPath("GameMsgList.txt"), &text)) return;
    FillLineTable(gameMessages, MAX_GAME_MESSAGES, text, ";\n");
}
