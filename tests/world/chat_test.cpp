// Received chat lines (filters, history and its line breaking, balloon slot and event line) and
// the floating-text table with its expiry on the injected clock.
#include <gtest/gtest.h>
#include <algorithm>
#include <cstring>
#include <string>
#include <vector>
#include "core/entry.h"
#include "host/clock.h"
#include "host/window.h"
#include "notice_fixture.h"

namespace {

// The object id that packets from Chat carry unless a test passes another. A test decides whether
// the sender has a map cell by placing an object with this id or leaving it out, and the balloon's
// fate depends on that.
constexpr uint16_t SENDER = 4321;

// Builds a chat packet with a fixed part of 21 bytes, then the text and one byte for its end, so
// "psst" makes 26 bytes. The name starts at 10 and the type byte sits at 20, which leaves ten
// bytes for the name. The position 100, 120 is the cell where the balloon test places the sender.
kit::Payload Chat(uint8_t type, const std::string& text, const std::string& name = "Talker", uint16_t id = SENDER) {
    kit::Payload p(21 + text.size() + 1);
    p.Head(MSG_CHAT, id).U16(6, 100).U16(8, 120).Str(10, name).U8(20, type).Str(21, text);
    return p;
}

class ChatTest : public qvtest::NoticeTest {
protected:
    // Both switches start on, so a packet is dropped for its own content unless a test turns one
    // of them off.
    void SetUp() override {
        NoticeTest::SetUp();
        game->whispersOn = 1;
        game->publicChatOn = 1;
    }
    // Goes through the game's message dispatch, so the tests cover the reading of packet fields as
    // well as the chat handling behind it.
    void Receive(const kit::Payload& p) { game->DispatchGameMessage(p.Data(), p.Length()); }
    // The history from the oldest line to the newest.
    std::vector<std::string> History() const {
        std::vector<std::string> out;
        // Index 0 holds the newest line, so the walk runs downwards from the far end. Unused
        // entries are null and skipped, which makes the size of the result the number of lines
        // held.
        for (int i = MAX_CHAT_HISTORY - 1; i >= 0; --i) {
            if (game->chatHistory[i]) out.emplace_back(game->chatHistory[i]->text);
        }
        return out;
    }
    int FloatingTextCount() const {
        int n = 0;
        for (const CMsg* m : game->floatingTexts) n += m != nullptr;
        return n;
    }
    // Writes straight into the table, without the game's slot search or cell binding. The old
    // pointer is overwritten and not deleted, so callers pass an empty slot.
    void PutText(int slot, int owner, uint8_t kind = MSGKIND_CHAT, uint32_t time = 0) {
        game->floatingTexts[slot] = new CMsg(kind, "old", time);
        game->floatingTexts[slot]->objectId = owner;
    }
    // A display with the interface font, so that chat lines are measured.
    void CreateDisplay() {
        // The window has to exist first, because the display is created on g_mainWindow.
        OpenMainWindow();
        game->display.displayMode = 2;
        game->display.fullScreen = 0;
        ASSERT_EQ(game->display.CreateDisplay(g_mainWindow), 1);
    }
};

// A high byte drops talk and shouts but not whispers or other types. The public chat switch stops
// types 2 and 3 and leaves plain talk alone.
TEST_F(ChatTest, FiltersByTypeTextAndSettings) {
    struct Case {
        const char* name;
        uint8_t type;
        const char* text;
        int whispers, publicChat;
        bool shown;
    } cases[] = {
        {"talk", 0, "hello", 1, 1, true},
        {"talk with a high byte", 0, "caf\xE9", 1, 1, false},
        {"whisper with a high byte", 20, "caf\xE9", 1, 1, true},
        {"whisper while whispers are off", 20, "psst", 0, 1, false},
        {"shout", 2, "hear ye", 1, 1, true},
        {"shout while public chat is off", 2, "hear ye", 1, 0, false},
        {"town shout while public chat is off", 3, "hear ye", 1, 0, false},
        {"town shout with a high byte", 3, "\xB0\xA1", 1, 1, false},
        {"talk while public chat is off", 0, "hello", 1, 0, true},
        {"other type: no filter", 7, "\xB0\xA1", 0, 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        game->whispersOn = c.whispers;
        game->publicChatOn = c.publicChat;
        // Lines pile up over the cases, so each case is judged by growth. Five cases are shown in
        // total, well below the history's limit of 80, so no old line falls out and hides an added
        // one.
        const size_t before = History().size();
        Receive(Chat(c.type, c.text));
        ASSERT_EQ(History().size(), before + (c.shown ? 1 : 0));
        if (c.shown) {
            EXPECT_EQ(History().back(), std::string("Talker: ") + c.text);
            EXPECT_EQ(game->chatHistory[0]->kind, MSGKIND_CHAT);
            // For a history line the time field holds the chat type, not a clock value.
            EXPECT_EQ(game->chatHistory[0]->time, c.type);
        }
    }
}

TEST_F(ChatTest, TheRefusedSenderIsNotHeard) {
    game->ignoredSender = new CMsg(0, "Talker", 0);
    Receive(Chat(20, "psst"));
    EXPECT_TRUE(History().empty());
    EXPECT_TRUE(UpperLines().empty());
    // The same object id under another name is heard, so the refusal goes by the name in the
    // packet.
    Receive(Chat(20, "psst", "Other"));
    EXPECT_EQ(History(), std::vector<std::string>{"Other: psst"});
}

TEST_F(ChatTest, HistoryKeepsTheNewestEightyLines) {
    for (int i = 0; i < 81; ++i) Receive(Chat(0, "line " + std::to_string(i)));
    const std::vector<std::string> history = History();
    ASSERT_EQ(history.size(), 80u);
    EXPECT_EQ(history.front(), "Talker: line 1");
    EXPECT_EQ(history.back(), "Talker: line 80");
    // The chat type travels as a signed byte widened.
    game->PushChatHistory("server", 200);
    // 200 is 0xC8, which is -56 as a signed byte. Widened to 32 bits and kept unsigned it reads
    // 4294967240.
    EXPECT_EQ(game->chatHistory[0]->time, static_cast<uint32_t>(-56));
}

TEST_F(ChatTest, LongLinesBreakAtTheWidthWithoutSplittingDoubleByteCharacters) {
    CreateDisplay();
    Receive(Chat(0, "short"));
    EXPECT_EQ(History(), std::vector<std::string>{"Talker: short"});

    const std::string latin(80, 'W');
    Receive(Chat(0, latin));
    std::string whisper;
    // 40 two-byte characters make 80 bytes. They are sent as a whisper because the filter would
    // drop high bytes in plain talk.
    for (int i = 0; i < 40; ++i) whisper += "\xB0\xA1";
    Receive(Chat(20, whisper));

    std::vector<std::string> history = History();
    // Takes out "Talker: short", the oldest line, so that what remains are pieces of the two long
    // messages.
    history.erase(history.begin());
    ASSERT_GT(history.size(), 2u);
    std::string joinedLatin, joinedWhisper;
    bool inWhisper = false;
    for (size_t i = 0; i < history.size(); ++i) {
        const std::string& piece = history[i];
        const bool continuation = piece[0] == ' ';
        // A piece without a leading space begins a message. At the first such piece joinedLatin is
        // still empty, so it belongs to the Latin text; at the second it has content, so the
        // whisper has begun.
        if (!continuation) inWhisper = joinedLatin.size() > 0;
        // The leading space is added by the line breaking and is not part of the message, so it
        // must go before the pieces are joined and compared.
        std::string body = continuation ? piece.substr(1) : piece;
        int high = 0;
        // The whisper's characters have two high bytes each and the name has none, so an odd count
        // means that a character was cut in half.
        for (unsigned char ch : body) high += (ch & 0x80) != 0;
        EXPECT_EQ(high % 2, 0) << "piece " << i << " cuts a double-byte character";
        (inWhisper ? joinedWhisper : joinedLatin) += body;
    }
    EXPECT_EQ(joinedLatin, "Talker: " + latin);
    EXPECT_EQ(joinedWhisper, "Talker: " + whisper);
    // Both long lines were broken into more than one history line.
    EXPECT_GT(history.size(), 3u);
}

TEST_F(ChatTest, BalloonReplacesTheSendersTextsAndEventLineFollowsTheChatLog) {
    PutText(5, SENDER);
    PutText(6, 999);
    Receive(Chat(20, "psst"));
    // The sender's older text went; no cell holds the sender, so the new balloon went too.
    EXPECT_EQ(game->floatingTexts[5], nullptr);
    EXPECT_NE(game->floatingTexts[6], nullptr);
    EXPECT_EQ(FloatingTextCount(), 1);
    ASSERT_EQ(UpperLines(), std::vector<std::string>{"Talker:psst"});
    // The newest event line stands in the last entry of the list, and its colour is the chat type,
    // here 20 for a whisper.
    EXPECT_EQ(game->topEventLines[EVENT_LINES_PER_LIST - 1].colour, 20);

    ClearLines();
    // With the chat log open the whisper gets no event line. Plain talk gets none even with the
    // log closed.
    game->dialogEnabled[DLG_CHAT_LOG] = 1;
    Receive(Chat(20, "psst"));
    EXPECT_TRUE(UpperLines().empty());
    game->dialogEnabled[DLG_CHAT_LOG] = 0;
    Receive(Chat(0, "hello"));
    EXPECT_TRUE(UpperLines().empty());
    EXPECT_TRUE(Lines().empty());
}

TEST_F(ChatTest, BalloonIsBoundToTheSendersCell) {
    CTile& cell = PlaceObject(SENDER, 100, 120);
    // Another object's text takes slot 1, so the new balloon has to land in slot 2.
    PutText(1, 999);
    game->gameFrameTime = 4242;
    Receive(Chat(0, "hello"));
    ASSERT_NE(game->floatingTexts[2], nullptr);
    EXPECT_STREQ(game->floatingTexts[2]->text, "hello");
    EXPECT_EQ(game->floatingTexts[2]->kind, MSGKIND_CHAT);
    EXPECT_EQ(game->floatingTexts[2]->time, 4242u);
    EXPECT_EQ(game->floatingTexts[2]->objectId, SENDER);
    EXPECT_EQ(cell.ownerChat, 2);
    // The next line replaces the balloon.
    Receive(Chat(0, "again"));
    EXPECT_EQ(FloatingTextCount(), 2);
    // Finds the balloon through the cell's ownerChat, which must follow the text to its new slot.
    EXPECT_STREQ(game->floatingTexts[cell.ownerChat]->text, "again");
}

TEST_F(ChatTest, FullFloatingTextTableGivesNoBalloonAndNoEventLine) {
    // The texts belong to object 1, not to the sender. Clearing the sender's older texts therefore
    // frees no slot and the table stays full.
    for (int slot = 1; slot < MAX_FLOATING_TEXTS; ++slot) PutText(slot, 1);
    Receive(Chat(2, "hear ye"));
    EXPECT_TRUE(UpperLines().empty());
    EXPECT_EQ(History().back(), "Talker: hear ye");
    EXPECT_EQ(game->floatingTexts[0], nullptr);
    EXPECT_EQ(FloatingTextCount(), MAX_FLOATING_TEXTS - 1);
}

TEST_F(ChatTest, TruncatedAndOversizedLinesStayInTheirBuffers) {
    const kit::Payload full = Chat(20, "psst");
    for (int length = 4; length < full.Length(); ++length) {
        SCOPED_TRACE(length);
        game->DispatchGameMessage(full.Data(), length);
        // Every field past the end reads as zero: the name and the text stop at the end.
        const std::string name = std::string("Talker").substr(0, std::clamp(length - 10, 0, 6));
        const std::string text = std::string("psst").substr(0, std::clamp(length - 21, 0, 4));
        ASSERT_NE(game->chatHistory[0], nullptr);
        EXPECT_EQ(std::string(game->chatHistory[0]->text), name + ": " + text);
    }

    std::string huge(300, 'a');
    for (int i = 0; i < 200; ++i) huge += "\xB0\xA1";
    Receive(Chat(20, huge));
    ASSERT_NE(game->chatHistory[0], nullptr);
    EXPECT_LE(std::strlen(game->chatHistory[0]->text), 99u);
    const std::string event = game->topEventLines[EVENT_LINES_PER_LIST - 1].text;
    EXPECT_EQ(event.substr(0, 7), "Talker:");
}

TEST_F(ChatTest, FloatingTextsExpireByKindOnTheInjectedClock) {
    struct Case {
        uint8_t kind;
        uint32_t lifetime;
    } cases[] = {{21, 500}, {22, 500}, {40, 500}, {41, 2000}, {42, 2000}, {60, 2000},
                 {1, 4000}, {20, 4000}, {0, 4000}, {61, 4000}, {255, 4000}};
    const uint32_t created = 0xFFFFFF00u;  // ages are taken across the clock's wrap
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.kind));
        PutText(499, 1, c.kind, created);
        // The sum wraps: 0xFFFFFF00 plus 500 is 244, yet the unsigned difference is still 500. A
        // text lives through its exact lifetime and goes one tick later.
        game->frameTime = created + c.lifetime;
        game->ExpireFloatingTexts();
        ASSERT_NE(game->floatingTexts[499], nullptr);
        game->frameTime = created + c.lifetime + 1;
        game->ExpireFloatingTexts();
        EXPECT_EQ(game->floatingTexts[499], nullptr);
    }
    // Slot 0 is never used and never expired; a text made after the frame began is fresh.
    PutText(0, 1, 22, 0);
    // Slot 0's text is 50000 old against a lifetime of 500 and still stays. Slot 3's text is 10
    // ahead of the frame, and a plain unsigned age would be 4294967286, so it must not be taken
    // for old.
    game->frameTime = 50000;
    PutText(3, 1, 22, 50010);
    game->ExpireFloatingTexts();
    EXPECT_NE(game->floatingTexts[0], nullptr);
    EXPECT_NE(game->floatingTexts[3], nullptr);
}

TEST_F(ChatTest, SecondTickInGameExpiresTexts) {
    PutText(10, 1, MSGKIND_DAMAGE_MEDIUM, 200000);
    PutText(11, 1, MSGKIND_CHAT, 200000);
    game->frameTime = 200501;
    // The host clock is far ahead of frameTime on purpose. Measured by frameTime both texts are
    // 501 old; measured by the host clock they would be 100000 old and the chat text would go too.
    host::SetClock(300000);
    game->stallCheckTime = 0;
    game->housekeepingTime = 300000;
    game->OnSecondTick();
    EXPECT_EQ(game->floatingTexts[10], nullptr);
    EXPECT_NE(game->floatingTexts[11], nullptr);
}

TEST_F(ChatTest, FloatingTextHelperTakesTheFirstFreeSlot) {
    PutText(1, 5);
    PutText(2, 6);
    // Without a cell for the object the text is made in slot 3 and deleted again.
    EXPECT_EQ(game->AddFloatingText(5, MSGKIND_DAMAGE_SMALL, "12", -10, -10), 0);
    // Object 5's older text is removed even though its new one did not last. The result 0 stands
    // for that outcome, while -1 below means that no slot was free.
    EXPECT_EQ(game->floatingTexts[1], nullptr);
    EXPECT_NE(game->floatingTexts[2], nullptr);
    EXPECT_EQ(FloatingTextCount(), 1);
    for (int slot = 1; slot < MAX_FLOATING_TEXTS; ++slot) {
        if (!game->floatingTexts[slot]) PutText(slot, 7);
    }
    EXPECT_EQ(game->AddFloatingText(5, MSGKIND_DAMAGE_SMALL, "12", -10, -10), -1);
}

}  // namespace
