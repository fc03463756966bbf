/*
 * Checks that CMsg keeps its own copy of the text, so later changes to the source don't reach it,
 * that null text becomes an empty string, and which values its fields start with.
 */
#include "platform/msg.h"
#include <gtest/gtest.h>
#include <cstring>
#include <memory>

namespace {

TEST(Msg, CopiesTheTextAndSetsTheFields) {
    char source[] = "hello there";
    std::unique_ptr<CMsg> m(new CMsg(MSGKIND_CHAT, source, 12345));
    source[0] = 'J';
    EXPECT_STREQ(m->text, "hello there");
    EXPECT_NE(m->text, source);
    EXPECT_EQ(m->kind, MSGKIND_CHAT);
    EXPECT_EQ(m->time, 12345u);
    EXPECT_EQ(m->objectId, -1);
    EXPECT_EQ(m->x, 0);
    EXPECT_EQ(m->y, 0);
}

TEST(Msg, NullTextIsEmpty) {
    std::unique_ptr<CMsg> m(new CMsg(MSGKIND_LINE, nullptr, 0));
    ASSERT_NE(m->text, nullptr);
    EXPECT_STREQ(m->text, "");
}

}  // namespace
