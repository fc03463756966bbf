// The slash commands the client answers itself, sent as chat lines through the request builder
// onto the fake game connection: answered ones send nothing, any other text goes out as chat.
#include <gtest/gtest.h>
#include "core/options.h"
#include "platform/msg.h"
#include "world/player_fixture.h"

namespace {

class SlashCommandTest : public qvtest::PlayerTest {
protected:
    // Sends a chat line; returns the chat text that went out, or "" when nothing was sent.
    std::string Chat(const char* text) {
        game->SendRequest(MSG_CHAT, 0, 0, 0, 0, 0, text, 0);
        const std::vector<qvtest::SentRequest> sent = Sent();
        if (sent.empty()) return "";
        EXPECT_EQ(sent.size(), 1u);
        EXPECT_EQ(sent[0].id, MSG_CHAT);
        return std::string(reinterpret_cast<const char*>(sent[0].payload.data()) + 21);
    }
    std::string Refused() const { return game->ignoredSender ? game->ignoredSender->text : ""; }
};

TEST_F(SlashCommandTest, SwitchesAnswerWithTheirLinesAndSendNothing) {
    struct Case {
        const char* text;
        int CGame::*field;
        int before;
        int after;
        const char* line;  // "" none
    } cases[] = {
        {"/whon", &CGame::whispersOn, 0, 1, "Enable to listen to whispers."},
        {"/whoff", &CGame::whispersOn, 1, 0, "Unable to listen to whispers."},
        {"/shon", &CGame::publicChatOn, 0, 1, "Enable to chat in public."},
        {"/shoff", &CGame::publicChatOn, 1, 0, "Unable to chat in public."},
        {"/enabletogglescreen", &CGame::screenToggleAllowed, 0, 1, ""},
        // Only the leading characters count: anything may follow them.
        {"/whonplease", &CGame::whispersOn, 0, 1, "Enable to listen to whispers."},
        {"/shoff now", &CGame::publicChatOn, 1, 0, "Unable to chat in public."},
    };
    for (const Case& c : cases) {
        ClearLines();
        game->*c.field = c.before;
        EXPECT_EQ(Chat(c.text), "") << c.text;
        EXPECT_EQ(game->*c.field, c.after) << c.text;
        EXPECT_EQ(LastLine(), c.line) << c.text;
    }
}

TEST_F(SlashCommandTest, OtherTextsGoOutAsChat) {
    game->whispersOn = 0;
    for (const char* text : {"/Whon", "/WHON", "hello /whon", "/who", "/to Bandit hi", "/sho", "/showfram", "/too"}) {
        EXPECT_EQ(Chat(text), text);
    }
    EXPECT_EQ(game->whispersOn, 0);
    EXPECT_EQ(game->HandleChatCommand(nullptr), 0);
}

TEST_F(SlashCommandTest, ShowFrameTogglesTheCounterAndWritesTheOptionsFile) {
    game->showFps = 0;
    optShowFps = 0;
    EXPECT_EQ(Chat("/showframe"), "");
    EXPECT_EQ(game->showFps, 1);
    EXPECT_EQ(optShowFps, 1);
    EXPECT_NE(qvtest::ReadTestFile("QVOpciones.cfg").find("MostrarFPS=1"), std::string::npos);
    EXPECT_EQ(Chat("/showframes"), "");
    EXPECT_EQ(game->showFps, 0);
    EXPECT_NE(qvtest::ReadTestFile("QVOpciones.cfg").find("MostrarFPS=0"), std::string::npos);
}

TEST_F(SlashCommandTest, RefusingAndReleasingASender) {
    // Without a name nothing happens and nothing is sent.
    EXPECT_EQ(Chat("/tooff"), "");
    EXPECT_EQ(Chat("/tooff   "), "");
    EXPECT_TRUE(Lines().empty());
    EXPECT_EQ(game->ignoredSender, nullptr);

    EXPECT_EQ(Chat("/tooff Bandit"), "");
    EXPECT_EQ(LastLine(), "Character Bandit has been listed on the message refusing list.");
    EXPECT_EQ(Refused(), "Bandit");
    EXPECT_EQ(game->ignoredSender->kind, 0);
    EXPECT_EQ(game->ignoredSender->time, 0u);
    EXPECT_EQ(game->IsBlockedSender("Bandit"), 1);

    // Refusing another replaces the first; tabs separate too.
    EXPECT_EQ(Chat("/tooff\tThief"), "");
    EXPECT_EQ(Refused(), "Thief");
    EXPECT_EQ(game->IsBlockedSender("Bandit"), 0);

    // Releasing another name says nothing and keeps the refused one.
    ClearLines();
    EXPECT_EQ(Chat("/toon Bandit"), "");
    EXPECT_TRUE(Lines().empty());
    EXPECT_EQ(Refused(), "Thief");

    EXPECT_EQ(Chat("/toon Thief"), "");
    EXPECT_EQ(LastLine(), "Character Thief has been released from the message refusing list.");
    EXPECT_EQ(game->ignoredSender, nullptr);
    // With nothing refused, /toon says nothing.
    ClearLines();
    EXPECT_EQ(Chat("/toon Thief"), "");
    EXPECT_TRUE(Lines().empty());
}

TEST_F(SlashCommandTest, RefusedNamesAreHeldToTenCharactersAndNeverTheOwnName) {
    EXPECT_EQ(Chat("/tooff Abcdefghijk"), "");
    EXPECT_EQ(LastLine(), "The character's name you want to refuse is too long.");
    EXPECT_EQ(game->ignoredSender, nullptr);

    EXPECT_EQ(Chat("/tooff Abcdefghij"), "");
    EXPECT_EQ(Refused(), "Abcdefghij");
    EXPECT_EQ(Chat("/toon Abcdefghijk"), "");
    EXPECT_EQ(LastLine(), "The character's name you want to refuse is too long.");
    EXPECT_EQ(Refused(), "Abcdefghij");

    EXPECT_EQ(Chat("/tooff Hero"), "");
    EXPECT_EQ(LastLine(), "You can't refuse your own messages.");
    EXPECT_EQ(Refused(), "Abcdefghij");
}

TEST_F(SlashCommandTest, LongLinesAreReadOnTheirFirst255Characters) {
    // A refused name beyond the copied part of the line is not seen.
    const std::string line = "/tooff" + std::string(260, ' ') + "Bandit";
    EXPECT_EQ(game->HandleChatCommand(line.c_str()), 1);
    EXPECT_EQ(game->ignoredSender, nullptr);
    const std::string longName = "/tooff " + std::string(300, 'a');
    EXPECT_EQ(game->HandleChatCommand(longName.c_str()), 1);
    EXPECT_EQ(LastLine(), "The character's name you want to refuse is too long.");
}

}  // namespace
