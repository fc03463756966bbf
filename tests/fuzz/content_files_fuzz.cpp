// Feeds arbitrary bytes to every content-file reader, the chat-word filter, the forbidden-name
// list and the item describer.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include "core/game.h"
#include "core/game_monitor.h"
#include "core/item.h"
#include "host/backend.h"
#include "host/files.h"
#include "fuzz_scratch.h"

namespace {
CGame& Game() {
    static CGame* game = [] {
        fuzzscratch::Enter();
        host::CreateDirectory("contents");
        host::SelectBackend(host::BackendKind::Headless);
        return new CGame;
    }();
    return *game;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    CGame& g = Game();
    std::string bytes(reinterpret_cast<const char*>(data), size);
    for (const char* name : {"BItemcfg.txt", "ItemName.cfg", "magiccfg.txt", "Skillcfg.txt", "GameMsgList.txt",
                             "contents5.txt", "badword.txt", "Curse.txt", "plain.tmp"}) {
        host::WriteWholeFile(std::string("contents\\") + name, bytes, false);
    }
    g.ReadBuildItemConfig();
    g.ReadItemNameConfig();
    g.ReadMagicConfig();
    g.ReadSkillConfig();
    g.ReadGameMessageList();
    g.LoadShopContents(5);
    g.LoadTextDlgContents(5);
    g.LoadNpcTalkDlgContents(5);
    g.ReadForbiddenNameList();
    g.ReadChatWordList();

    // The plain lists as they come, then the input as a chat line and a name.
    g.chatFilter.ReadWordList("contents\\plain.tmp");
    CGameMonitor monitor;
    monitor.ReadWordList("contents\\plain.tmp");
    std::string line = bytes.substr(0, 200);
    line.resize(std::strlen(line.c_str()));
    std::string filtered = line;
    g.chatFilter.FilterLine(filtered.data(), static_cast<int32_t>(filtered.size()));
    monitor.StartsWithWord(line.c_str());

    // The describer on an item named by the input, with the attribute word from its first bytes.
    CItem item;
    std::memcpy(item.name, line.c_str(), std::min<size_t>(line.size(), sizeof item.name - 1));
    std::memcpy(&item.attribute, data, std::min<size_t>(size, sizeof item.attribute));
    if (size > 5) {
        item.count = static_cast<int8_t>(data[4]);
        item.kind = data[5];
    }
    char l1[64], l2[64], l3[64];
    g.DescribeItem(&item, l1, l2, l3);
    g.DescribeItemByAttr(line.c_str(), item.attribute, l1, l2, l3);
    char mapName[CGame::MAP_DISPLAY_NAME_SIZE];
    g.GetMapDisplayName(line.c_str(), mapName);
    return 0;
}
