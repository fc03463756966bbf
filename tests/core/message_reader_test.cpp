// The bounded reader of received payloads.
#include <gtest/gtest.h>
#include <cstring>
#include "core/message_reader.h"

namespace {

// The id takes bytes 0 to 3 and the command bytes 4 and 5, so FE FF reads as 0xFFFE unsigned and
// -2 signed.
TEST(MessageReaderTest, ReadsLittleEndianFieldsInsideThePayload) {
    const char bytes[] = {'\x78', '\x56', '\x34', '\x12', '\xFE', '\xFF', '\x80', 'a', 'b'};
    const CMessageReader r(bytes, sizeof bytes);
    EXPECT_EQ(r.MessageId(), 0x12345678u);
    EXPECT_EQ(r.Command(), 0xFFFE);
    EXPECT_EQ(r.I16(4), -2);
    EXPECT_EQ(r.I8(6), -128);
    EXPECT_EQ(r.U8(6), 0x80);
    // An unaligned read of the last four bytes, FF 80 61 62, which ends exactly at the payload's
    // end.
    EXPECT_EQ(r.U32(5), 0x6261'80FFu);
}

// A field that is only partly inside also reads as zero; its inside bytes are not returned.
TEST(MessageReaderTest, FieldsPastTheEndReadAsZero) {
    const char bytes[] = {1, 2, 3, 4, 5};
    const CMessageReader r(bytes, sizeof bytes);
    EXPECT_EQ(r.U8(5), 0);
    EXPECT_EQ(r.U16(4), 0);  // one byte inside, one outside
    EXPECT_EQ(r.U32(2), 0u);
    EXPECT_EQ(r.U32(-1), 0u);
    // Adding the field width to this offset would overflow a signed 32-bit int, so the bounds
    // check has to hold without that sum.
    EXPECT_EQ(r.U32(0x7FFFFFFF), 0u);
    EXPECT_EQ(r.Command(), 5 - 5);  // the head itself is cut
    EXPECT_FALSE(r.Contains(4, 2));
    EXPECT_TRUE(r.Contains(0, 5));
    // A null pointer gives an empty reader whatever length is claimed.
    const CMessageReader empty(static_cast<const char*>(nullptr), 100);
    EXPECT_EQ(empty.Length(), 0);
    EXPECT_EQ(empty.U8(0), 0);
    const CMessageReader negative(bytes, -4);
    EXPECT_EQ(negative.Length(), 0);
}

// The result counts the copied characters without the terminator, and whichever of the four limits
// comes first ends the copy.
TEST(MessageReaderTest, TextsStopAtTheirWidthTheirTerminatorTheDestinationAndTheEnd) {
    const char bytes[] = {'H', 'e', 'r', 'o', 0, 'x', 'a', 'b', 'c', 'd', 'e', 'f', 'g'};
    const CMessageReader r(bytes, sizeof bytes);
    char out[12];
    EXPECT_EQ(r.Text(0, 10, out, sizeof out), 4u);
    EXPECT_STREQ(out, "Hero");
    EXPECT_EQ(r.Text(6, 3, out, sizeof out), 3u);
    EXPECT_STREQ(out, "abc");
    EXPECT_EQ(r.Text(6, 20, out, sizeof out), 7u);  // the payload ends after "abcdefg"
    EXPECT_STREQ(out, "abcdefg");
    char small[4];
    // Four bytes of room hold three characters and the terminator.
    EXPECT_EQ(r.Text(6, 10, small, sizeof small), 3u);
    EXPECT_STREQ(small, "abc");
    // The filler makes the cleared bytes visible: offset 13 is the payload's end, yet both the
    // first and the last byte of the destination become zero.
    std::memset(out, 'z', sizeof out);
    EXPECT_EQ(r.Text(13, 10, out, sizeof out), 0u);
    EXPECT_EQ(out[0], 0);
    EXPECT_EQ(out[11], 0);
}

TEST(MessageReaderTest, BytesAndSubReaders) {
    const char bytes[] = {1, 2, 3, 4, 5, 6};
    const CMessageReader r(bytes, sizeof bytes);
    unsigned char out[4];
    // Two bytes are left at offset 4, and the rest of the destination is filled with zeros.
    r.Bytes(4, 4, out);
    EXPECT_EQ(out[0], 5);
    EXPECT_EQ(out[1], 6);
    EXPECT_EQ(out[2], 0);
    EXPECT_EQ(out[3], 0);
    // Offsets in the sub-reader count from its own start, so its offset 0 is byte 2 here, and 03
    // 04 reads as 0x0403.
    const CMessageReader tail = r.From(2);
    EXPECT_EQ(tail.Length(), 4);
    EXPECT_EQ(tail.U16(0), 0x0403);
    EXPECT_EQ(r.From(6).Length(), 0);
    EXPECT_EQ(r.From(-1).Length(), 0);
}

}  // namespace
