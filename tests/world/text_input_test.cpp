// The text-input line, driven as the program drives it: messages posted to the queue, fetched,
// translated and dispatched by the message loop into the window procedure.
#include <gtest/gtest.h>
#include <cstring>
#include <string>
#include "core/entry.h"
#include "host/ime.h"
#include "host/keys.h"
#include "host/messages.h"
#include "host/window.h"
#include "kit/game_fixture.h"

namespace {

// Code page 949 bytes of a few Hangul syllables.
const std::string GA = "\xB0\xA1";  // 가
const std::string NA = "\xB3\xAA";  // 나
const std::string DA = "\xB4\xD9";  // 다

class TextInputTest : public qvtest::GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        MakeGame();
        OpenMainWindow();
        std::memset(guarded, 0x5A, sizeof guarded);
        buffer = guarded + 8;
        std::memset(buffer, 0, 64);
    }
    // Runs the message loop until the queue is empty.
    void Pump() {
        while (host::PendingMessageCount() > 0) ASSERT_TRUE(RunMessageLoopTurn());
    }
    // Registers the guarded buffer, emptied and filled with text.
    void Begin(uint8_t maxLength, const std::string& text = "") {
        std::memset(buffer, 0, 64);
        std::memcpy(buffer, text.data(), text.size());
        game->BeginTextInput(260, 222, maxLength, buffer);
    }
    void Key(int vk) {
        host::PostMessage(g_mainWindow, WM_KEYDOWN, static_cast<WPARAM>(vk), 1);
        Pump();
    }
    void Char(unsigned char c) {
        host::PostMessage(g_mainWindow, WM_CHAR, c, 1);
        Pump();
    }
    // What the input line takes of one message, asked as the window procedure asks.
    uint8_t Offer(UINT message, WPARAM wParam, LPARAM lParam = 1) {
        return game->HandleImeMessage(g_mainWindow, message, wParam, lParam);
    }
    std::string Text() const { return buffer; }
    std::string Composition() const { return game->imeComposition; }
    bool GuardsIntact() const {
        for (int i = 0; i < 8; ++i) {
            if (guarded[i] != 0x5A) return false;
        }
        return true;
    }

    // The edited buffer sits between guard bytes so that a write before its start shows.
    char guarded[80];
    char* buffer = nullptr;
};

TEST_F(TextInputTest, TypedCharactersFillTheBufferUpToMaximumMinusOne) {
    Begin(11);
    Host().TypeText("abcdefghij");
    Pump();
    EXPECT_EQ(Text(), "abcdefghij");
    // The eleventh is refused and left to the default processing.
    EXPECT_EQ(Offer(WM_CHAR, 'k'), 0);
    Host().TypeText("k");
    Pump();
    EXPECT_EQ(Text(), "abcdefghij");
    EXPECT_EQ(buffer[10], 0);
}

TEST_F(TextInputTest, KeysTranslatedByTheLoopReachTheBuffer) {
    Begin(11);
    Key('Q');
    host::SetKeyDown(VK_SHIFT, true);
    Key('V');
    host::SetKeyDown(VK_SHIFT, false);
    Key('1');
    EXPECT_EQ(Text(), "qV1");
    Key(VK_BACK);
    EXPECT_EQ(Text(), "qV");
}

TEST_F(TextInputTest, TabEnterAndEscAreTakenWithoutBeingAppended) {
    Begin(11, "ab");
    for (WPARAM c : {9, 13, 27}) EXPECT_EQ(Offer(WM_CHAR, c), 1) << c;
    Key(VK_TAB);
    Key(VK_RETURN);
    Key(VK_ESCAPE);
    EXPECT_EQ(Text(), "ab");
}

TEST_F(TextInputTest, ControlCharactersAreNotAppended) {
    Begin(11, "ab");
    for (WPARAM c : {0, 1, 7, 10, 0x1F}) EXPECT_EQ(Offer(WM_CHAR, c), 0) << c;
    host::SetKeyDown(VK_CONTROL, true);
    Key('A');  // translated to character 1
    host::SetKeyDown(VK_CONTROL, false);
    Char(0x1B + 1);
    EXPECT_EQ(Text(), "ab");
    Char(' ');
    EXPECT_EQ(Text(), "ab ");
}

TEST_F(TextInputTest, BackspaceRemovesWholeCharactersAndNeverPassesTheStart) {
    struct Case {
        std::string before, after;
    } cases[] = {
        {"", ""},
        {"a", ""},
        {"ab", "a"},
        {"a" + GA, "a"},
        {GA + NA, GA},
        {GA + "b", GA},
        {"\xB0", ""},             // a lone lead byte at the start
        {GA + "\xB3", GA},        // a lead byte left alone after a whole character
        {"\xB0" "A", ""},         // lead byte and a trail below 0x80 go together
    };
    for (const Case& c : cases) {
        Begin(11, c.before);
        Key(VK_BACK);
        EXPECT_EQ(Text(), c.after) << "after " << c.before.size() << " bytes";
        EXPECT_TRUE(GuardsIntact());
        EXPECT_EQ(std::memcmp(buffer + c.after.size(), std::string(11 - c.after.size(), '\0').data(),
                              11 - c.after.size()),
                  0);
    }
}

TEST_F(TextInputTest, BackspaceClearsAPendingComposition) {
    Begin(11, "ab");
    Host().SetComposition("가");
    Pump();
    EXPECT_EQ(Composition(), GA);
    Key(VK_BACK);
    EXPECT_EQ(Text(), "a");
    EXPECT_EQ(Composition(), "");
}

TEST_F(TextInputTest, DoubleByteCharactersAreNeverSplitAtTheLimit) {
    struct Case {
        int before;  // single-byte characters already typed, maximum 11
        bool fits;
    } cases[] = {{7, true}, {8, true}, {9, false}, {10, false}};
    for (const Case& c : cases) {
        // Committed by the input method, one result per character.
        Begin(11, std::string(c.before, 'x'));
        Host().TypeText("가");
        Pump();
        EXPECT_EQ(Text(), std::string(c.before, 'x') + (c.fits ? GA : "")) << c.before;
        // Arriving as two character messages, lead byte first.
        Begin(11, std::string(c.before, 'x'));
        Char(0xB0);
        Char(0xA1);
        EXPECT_EQ(Text(), std::string(c.before, 'x') + (c.fits ? GA : "")) << c.before;
    }
}

TEST_F(TextInputTest, CommittedTextMixesSingleAndDoubleByteCharactersInOrder) {
    Begin(20);
    Host().TypeText("a가나b다");  // all queued before the loop runs
    Pump();
    EXPECT_EQ(Text(), "a" + GA + NA + "b" + DA);
    EXPECT_EQ(Composition(), "");
}

TEST_F(TextInputTest, AResultOfTwoDoubleByteCharactersGoesInWholeOrNotAtAll) {
    Begin(11, "abcdef");  // 6 + 4 < 11
    host::PostImeResult(GA + NA);
    Pump();
    EXPECT_EQ(Text(), "abcdef" + GA + NA);
    Begin(11, "abcdefg");  // 7 + 4 is not below 11
    host::PostImeResult(DA + DA);
    Pump();
    EXPECT_EQ(Text(), "abcdefg");
    EXPECT_EQ(Composition(), "");
}

TEST_F(TextInputTest, AResultLongerThanFourBytesKeepsOnlyWholeCharacters) {
    Begin(20);
    host::PostImeResult("a" + GA + NA);  // 5 bytes: the fifth would split 나
    Pump();
    EXPECT_EQ(Text(), "a" + GA);
}

TEST_F(TextInputTest, CompositionIsShownThenReplacedByTheResult) {
    Begin(11, "ab");
    game->frameTime = 210;  // caret off
    Host().SetComposition("ㄱ");
    Pump();
    Host().SetComposition("가");
    Pump();
    EXPECT_EQ(Text(), "ab");
    EXPECT_EQ(Composition(), GA);
    game->DrawTextInput(0);
    EXPECT_EQ(std::string(game->textBuffer), "ab" + GA);
    // The editor commits the syllable and starts the next one before the loop runs.
    Host().TypeText("가");
    Host().SetComposition("나");
    Pump();
    EXPECT_EQ(Text(), "ab" + GA);
    EXPECT_EQ(Composition(), NA);
    Host().SetComposition("");
    Pump();
    EXPECT_EQ(Composition(), "");
}

TEST_F(TextInputTest, ACompositionThatDoesNotFitIsNotKept) {
    Begin(11, "abcdefghi");  // 9 + 2 is not below 11
    Host().SetComposition("가");
    Pump();
    EXPECT_EQ(Composition(), "");
    Begin(11, "abcdefgh");
    Host().SetComposition("가");
    Pump();
    EXPECT_EQ(Composition(), GA);
}

TEST_F(TextInputTest, FinishingAppendsThePendingCompositionWhenItFits) {
    Begin(11, "abc");
    Host().SetComposition("가");
    Pump();
    game->FinishTextInput();
    EXPECT_EQ(Text(), "abc" + GA);
    EXPECT_EQ(game->inputActive, 0);
    EXPECT_EQ(Composition(), "");
    // Characters typed after the composition leave room for one byte only: nothing is split.
    Begin(11, "abcdefgh");
    Host().SetComposition("가");
    Pump();
    Host().TypeText("i");
    Pump();
    game->FinishTextInput();
    EXPECT_EQ(Text(), "abcdefghi");
}

TEST_F(TextInputTest, NothingIsEditedWhileNoInputIsActive) {
    // No buffer registered yet.
    EXPECT_EQ(Offer(WM_CHAR, 'a'), 0);
    EXPECT_EQ(Offer(WM_IME_COMPOSITION, 0, GCS_RESULTSTR), 0);
    Begin(11, "ab");
    game->FinishTextInput();
    EXPECT_EQ(game->inputTarget, buffer);  // still registered
    Host().TypeText("c가");
    Host().SetComposition("나");
    Key(VK_BACK);
    EXPECT_EQ(Text(), "ab");
    EXPECT_EQ(Composition(), "");
    EXPECT_EQ(Offer(WM_CHAR, 'c'), 0);
    EXPECT_EQ(Offer(WM_IME_COMPOSITION, 0, GCS_COMPSTR), 0);
    // Beginning again resumes editing where the text stands.
    game->BeginTextInput(10, 532, 11, buffer);
    Host().TypeText("d");
    Pump();
    EXPECT_EQ(Text(), "abd");
}

TEST_F(TextInputTest, OtherMessagesAreLeftToTheWindowProcedure) {
    Begin(11);
    EXPECT_EQ(Offer(WM_KEYDOWN, 'A'), 0);
    EXPECT_EQ(Offer(WM_USER_TIMERSIGNAL, 0, 0), 0);
    EXPECT_EQ(Offer(WM_IME_COMPOSITION, 0, 0), 1);  // neither flag: taken, nothing done
}

TEST_F(TextInputTest, RegisteringAnotherBufferReplacesTheFirst) {
    char other[16] = "xy";
    Begin(11, "ab");
    game->BeginTextInput(260, 245, 11, other);
    Host().TypeText("z");
    Pump();
    EXPECT_EQ(Text(), "ab");
    EXPECT_EQ(std::string(other), "xyz");
    EXPECT_EQ(game->inputX, 260);
    EXPECT_EQ(game->inputY, 245);
}

TEST_F(TextInputTest, ClearAndCopy) {
    Begin(11, "abc");
    char copy[11];
    std::memset(copy, 0x5A, sizeof copy);
    game->CopyTextInput(copy);
    EXPECT_EQ(std::string(copy), "abc");
    Host().SetComposition("가");
    Pump();
    game->ClearTextInput();
    EXPECT_EQ(Text(), "");
    EXPECT_EQ(Composition(), "");
    EXPECT_EQ(game->inputActive, 1);
}

TEST_F(TextInputTest, DrawnLineIsMaskedWithABlinkingCaret) {
    struct Case {
        uint32_t frameTime;
        int32_t masked;
        const char* line;
    } cases[] = {
        {209, 1, "****_"}, {210, 1, "****"}, {399, 1, "****"}, {400, 1, "****_"},
        {100609, 1, "****_"}, {0, 0, "pass_"}, {250, 0, "pass"},
    };
    Begin(11, "pass");
    for (const Case& c : cases) {
        game->frameTime = c.frameTime;
        game->DrawTextInput(c.masked);
        EXPECT_EQ(std::string(game->textBuffer), c.line) << c.frameTime << " masked " << c.masked;
    }
    // The composition is shown after the text, masked with it.
    Host().SetComposition("가");
    Pump();
    game->frameTime = 0;
    game->DrawTextInput(1);
    EXPECT_EQ(std::string(game->textBuffer), "******_");
}

TEST_F(TextInputTest, ALongLineIsCutToTheScratchBuffer) {
    char big[256];
    std::memset(big, 'w', 254);
    big[254] = 0;
    game->BeginTextInput(0, 0, 255, big);
    game->frameTime = 0;
    game->DrawTextInput(0);
    std::string line = game->textBuffer;
    EXPECT_EQ(line.size(), 127u);
    EXPECT_EQ(line.back(), '_');
}

TEST(DbcsByteClass, ClassesFollowTheLeadBytes) {
    const std::string text = "a" + GA + "b\xB0" "A\x80\x80";
    const int expected[] = {1, 2, 3, 1, 2, 3, 2, 3};
    for (int n = 0; n < static_cast<int>(text.size()); ++n) {
        EXPECT_EQ(CGame::DbcsByteClass(text.c_str(), n), expected[n]) << n;
    }
}

TEST(ImeContext, CompositionStringsAreCopiedAsWholeCharacters) {
    host::SelectBackend(host::BackendKind::Headless);
    host::ClearMessages();
    host::PostImeComposition("a" + GA + NA);
    HIMC context = host::ImmGetContext(nullptr);
    char out[8] = {};
    EXPECT_EQ(host::ImmGetCompositionString(context, GCS_COMPSTR, nullptr, 0), 5);
    EXPECT_EQ(host::ImmGetCompositionString(context, GCS_COMPSTR, out, 2), 1);
    EXPECT_EQ(host::ImmGetCompositionString(context, GCS_COMPSTR, out, 4), 3);
    EXPECT_EQ(std::string(out, 3), "a" + GA);
    EXPECT_EQ(host::ImmGetCompositionString(context, 0x10, out, 4), IMM_ERROR_GENERAL);
    EXPECT_EQ(host::ImmGetCompositionString(context, GCS_RESULTSTR, out, 4), 0);
    EXPECT_EQ(host::ImmReleaseContext(nullptr, context), 1);
    host::ClearMessages();
    EXPECT_EQ(host::ImmGetCompositionString(context, GCS_COMPSTR, nullptr, 0), 0);
}

}  // namespace
