// Tests of the packed record cursor.
#include "engine/packed_cursor.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace {

// The second record's length takes two bytes, 0x81 then 0x48; the test expects this to decode to
// 200, that is (0x81 & 0x7F) * 128 + 0x48 = 128 + 72. Its payload therefore starts at offset 8:
// kind at 5, length bytes at 6 and 7.
TEST(PackedCursorTest, WalksRecordsOneByOne)
{
    // kind 0x81 with 3 bytes, kind 0xD8 with a 200-byte payload (length 0x81 0x48), end.
    std::vector<std::uint8_t> bytes = {0x81, 3, 'a', 'b', 'c', 0xD8, 0x81, 0x48};
    bytes.insert(bytes.end(), 200, 'x');
    // The zero byte is the end marker that stops the walk.
    bytes.push_back(0);

    const std::uint8_t* payload = nullptr;
    std::uint32_t length = 0;
    PackedCursor records(bytes.data(), bytes.data() + bytes.size());
    EXPECT_FALSE(records.done());
    EXPECT_EQ(records.next(&payload, &length), 0x81);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(payload), length), "abc");
    EXPECT_EQ(records.peek(), 0xD8);
    EXPECT_EQ(records.next(&payload, &length), 0xD8);
    EXPECT_EQ(length, 200u);
    // The payload pointer is checked against the caller's buffer at offset 8, so it must point
    // into the bytes the cursor was given.
    EXPECT_EQ(payload, bytes.data() + 8);
    // The end byte is reached through the form of next() that takes no out-pointers, and it
    // answers 0.
    EXPECT_EQ(records.next(), 0);
    EXPECT_TRUE(records.done());
    // Once the walk has ended, peek also answers 0.
    EXPECT_EQ(records.peek(), 0);
    EXPECT_EQ(records.next(), 0) << "an ended walk stays ended";
}

// Interleaving two cursors over separate buffers shows that each cursor object keeps its own
// position.
TEST(PackedCursorTest, TwoWalksAtOnceEachKeepTheirPlace)
{
    const std::uint8_t first[] = {0x90, 1, 'x', 0x91, 1, 'y', 0};
    const std::uint8_t second[] = {0xA0, 0, 0};
    PackedCursor outer(first, first + sizeof first);
    EXPECT_EQ(outer.next(), 0x90);
    PackedCursor inner(second, second + sizeof second);
    EXPECT_EQ(inner.next(), 0xA0);
    EXPECT_EQ(inner.next(), 0);
    EXPECT_EQ(outer.next(), 0x91) << "the inner walk moved the outer one";
    EXPECT_EQ(outer.next(), 0);

    // A sequence holding only the end byte answers 0 at the first call, and a null, empty range
    // also answers 0.
    const std::uint8_t end_only[] = {0};
    PackedCursor empty(end_only, end_only + 1);
    EXPECT_EQ(empty.next(), 0);
    EXPECT_TRUE(empty.done());
    EXPECT_EQ(PackedCursor(nullptr, nullptr).next(), 0);
}

// Every case stops with a 0 answer instead of reading past the last byte, and any payload it does
// return lies wholly inside the buffer.
TEST(PackedCursorTest, DamagedSequenceEndsTheWalkInsideItsBytes)
{
    struct Case {
        const char* why;
        std::vector<std::uint8_t> bytes;   // the whole sequence; nothing after it is readable
        std::vector<int> kinds;            // what successive calls answer, ending with 0
    };
    // The last case is whole: one record filling the sequence, then the end byte. It checks that a
    // sequence ending exactly at its buffer is walked normally.
    const Case cases[] = {
        {"payload longer than what is left", {0x81, 5, 'a', 'b'}, {0}},
        {"length that never ends", {0x81, 0x80, 0x80}, {0}},
        {"length of six bytes", {0x81, 0x81, 0x81, 0x81, 0x81, 0x81, 1, 'x'}, {0}},
        {"good record, then no end byte", {0x81, 1, 'a'}, {0x81, 0}},
        {"good record, then a kind byte alone", {0x81, 1, 'a', 0x82}, {0x81, 0}},
        {"record filling the sequence exactly, then the end byte", {0x81, 1, 'a', 0}, {0x81, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        // A heap copy of exactly the sequence, so a read past it is caught by the sanitizer.
        std::vector<std::uint8_t> exact(c.bytes);
        const std::uint8_t* const begin = exact.data();
        const std::uint8_t* const end = begin + exact.size();
        PackedCursor records(begin, end);
        // Each kinds list ends with 0, so the last call checks that the walk has ended.
        for (int kind : c.kinds) {
            const std::uint8_t* payload = nullptr;
            std::uint32_t length = 0;
            EXPECT_EQ(records.next(&payload, &length), kind);
            // Bounds are checked only for records actually returned; a 0 answer carries no
            // payload.
            if (kind != 0) {
                EXPECT_GE(payload, begin);
                EXPECT_LE(payload + length, end) << "the payload lies inside the sequence";
            }
        }
        EXPECT_TRUE(records.done()) << "a damaged walk ends like a whole one";
    }
}

} // namespace
