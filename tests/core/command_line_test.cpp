// Keeping the command line: tokens, the lower-cased copy and the launcher replacement.
#include <gtest/gtest.h>
#include <cstring>
#include <string>
#include "core/command_line.h"

namespace {

TEST(CommandLine, TokensAtEverySeparator) {
    struct Case {
        const char* line;
        const char* tokens[5];
    } cases[] = {
        {"", {"", "", "", "", ""}},
        {"one=two&three four,five\tsix", {"one", "two", "three", "four", "five"}},
        // A leading separator gives an empty first token, and a run of separators counts once.
        {" lead,,and=&trail", {"", "lead", "and", "trail", ""}},
        {"Solo", {"Solo", "", "", "", ""}},
    };
    for (const Case& c : cases) {
        KeepCommandLine(c.line);
        EXPECT_STREQ(commandLineCopy, c.line);
        for (int i = 0; i < 5; ++i) EXPECT_STREQ(commandTokens[i], c.tokens[i]) << c.line << " token " << i;
    }
    KeepCommandLine(nullptr);
    EXPECT_STREQ(commandTokens[0], "");
}

TEST(CommandLine, LowerCopyAndLauncherReplacement) {
    KeepCommandLine("PlayerOne rest");
    EXPECT_STREQ(commandTokens[0], "PlayerOne");
    EXPECT_STREQ(commandToken0Lower, "playerone");

    KeepCommandLine("QVLaunchXYZ other");
    EXPECT_STREQ(commandTokens[0], "guest");
    EXPECT_STREQ(commandToken0Lower, "qvlaunchxyz") << "taken before the replacement";
    for (int i = 5; i < COMMAND_TOKEN_SIZE; ++i) ASSERT_EQ(commandTokens[0][i], 0);

    KeepCommandLine("qvlaunc");  // only a prefix of the launcher token
    EXPECT_STREQ(commandTokens[0], "qvlaunc");
}

TEST(CommandLine, LongLinesAndTokensAreCut) {
    std::string token(500, 'a');
    KeepCommandLine(token.c_str());
    EXPECT_EQ(std::strlen(commandLineCopy), COMMAND_LINE_SIZE - 1u);
    EXPECT_LT(std::strlen(commandTokens[0]), static_cast<size_t>(COMMAND_TOKEN_SIZE));
    EXPECT_EQ(std::strlen(commandToken0Lower), std::strlen(commandTokens[0]));
}

}  // namespace
