// Tests of the in-process clipboard: text and named application data through the transfer
// buffer, opening rules, and the lifetime of data handed out.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "vkobase/cb.h"
#include "vkobase/testing.h"

namespace {

class CbTest : public ::testing::Test {
protected:
    // Both hooks reset every library state, so the clipboard contents and open state of one test
    // never reach the next.
    void SetUp() override { vkov_test_reset_all(); }
    void TearDown() override { vkov_test_reset_all(); }

    // Puts bytes of one format as a writer does: open, transfer buffer, put, free, close.
    static bool put(e_cb format, const char *name, const std::string &bytes) {
        // Opening for writing empties the clipboard (see the second test), so each call leaves
        // only this one format held.
        if (!vkok_cb_open(TRUE))
            return false;
        // The bytes go into the library's transfer buffer first; put_data is given only a size and
        // reads from that buffer, so the size must not exceed what was allocated here.
        void *buf = vkok_cb_alloc_data(static_cast<uint32_t>(bytes.size()));
        std::memcpy(buf, bytes.data(), bytes.size());
        const bool ok =
            vkok_cb_put_data(format, name, static_cast<uint32_t>(bytes.size()), nullptr);
        // Freeing the transfer buffer after the put leaves the clipboard's own datum in place, as
        // the third test checks.
        vkok_cb_free_data();
        vkok_cb_close();
        return ok;
    }
    static std::string get(e_cb format, const char *name) {
        if (!vkok_cb_open(FALSE))
            return "<not opened>";
        uint32_t size = 99;
        const char *data = static_cast<const char *>(vkok_cb_get_data(format, name, &size));
        std::string out = data == nullptr ? "<none>" : std::string(data, size);
        vkok_cb_close();
        return out;
    }
};

TEST_F(CbTest, FormatsAreKeptApartAndApplicationDataByName) {
    ASSERT_TRUE(vkok_cb_open(TRUE));
    void *buf = vkok_cb_alloc_data(5);
    std::memcpy(buf, "hello", 5);
    EXPECT_TRUE(vkok_cb_put_data(CB_TEXT, nullptr, 5, nullptr));
    // The buffer is overwritten after the text was put; reading "hello" back later shows that
    // put_data kept its own copy of the bytes.
    std::memcpy(buf, "\x03\0\0\0", 4);
    // Only the first ten bytes of the name count: the cases below find this datum under
    // "TavlinData" and "TavlinDataXYZ" alike.
    EXPECT_TRUE(vkok_cb_put_data(CB_APPL, "TavlinData-long", 4, nullptr));
    EXPECT_FALSE(vkok_cb_put_data(CB_APPL, nullptr, 4, nullptr)) << "application data needs a name";
    // Six bytes is one more than the five allocated at the start of this session.
    EXPECT_FALSE(vkok_cb_put_data(CB_TEXT, nullptr, 6, nullptr)) << "more than the buffer";
    // A raw value cast to the format type is refused.
    EXPECT_FALSE(vkok_cb_put_data(static_cast<e_cb>(3), nullptr, 1, nullptr));
    // A picture cannot be put through the transfer buffer, even with a size of zero.
    EXPECT_FALSE(vkok_cb_put_data(CB_PICT, nullptr, 0, nullptr)) << "no picture to hand over";
    vkok_cb_free_data();
    EXPECT_TRUE(vkok_cb_close());

    struct Case {
        const char *why;
        e_cb format;
        const char *name;
        bool has;
        std::string data;
    };
    // Each case is checked by has_format and by a read, so the query and the data handed out must
    // agree.
    const Case cases[] = {
        {"text", CB_TEXT, nullptr, true, "hello"},
        {"name compared on its first ten bytes", CB_APPL, "TavlinData", true,
         std::string("\x03\0\0\0", 4)},
        {"longer name with the same ten bytes", CB_APPL, "TavlinDataXYZ", true,
         std::string("\x03\0\0\0", 4)},
        {"other name", CB_APPL, "Other", false, "<none>"},
        {"application data without a name", CB_APPL, nullptr, false, "<none>"},
        {"no picture held", CB_PICT, nullptr, false, "<none>"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.why);
        // has_format runs here with the clipboard closed, while get opens it for reading itself.
        EXPECT_EQ(vkok_cb_has_format(c.format, c.name) != FALSE, c.has);
        EXPECT_EQ(get(c.format, c.name), c.data);
    }
}

TEST_F(CbTest, OpeningForWritingEmptiesAndOpenStateIsChecked) {
    ASSERT_TRUE(put(CB_TEXT, nullptr, "old"));
    // put already closed the clipboard, so closing again fails.
    EXPECT_FALSE(vkok_cb_close()) << "not open";
    ASSERT_TRUE(vkok_cb_open(FALSE));
    // A second open fails even when it asks for a different mode.
    EXPECT_FALSE(vkok_cb_open(TRUE)) << "already open";
    EXPECT_FALSE(vkok_cb_put_data(CB_TEXT, nullptr, 0, nullptr)) << "open for reading only";
    EXPECT_TRUE(vkok_cb_close());
    uint32_t size = 0;
    // A read after close gives null even though text is held.
    EXPECT_EQ(vkok_cb_get_data(CB_TEXT, nullptr, &size), nullptr) << "closed";

    ASSERT_TRUE(vkok_cb_open(TRUE));
    // The old text is gone as soon as the clipboard opens for writing, before anything is put.
    EXPECT_FALSE(vkok_cb_has_format(CB_TEXT, nullptr)) << "writing starts empty";
    EXPECT_TRUE(vkok_cb_close());
    // Closing a writing session without a put leaves nothing to read.
    EXPECT_EQ(get(CB_TEXT, nullptr), "<none>");
}

TEST_F(CbTest, TextHandedOutIsTerminatedAndLivesUntilFreed) {
    ASSERT_TRUE(put(CB_TEXT, nullptr, "abc"));
    ASSERT_TRUE(vkok_cb_open(FALSE));
    uint32_t size = 0;
    const char *text = static_cast<const char *>(vkok_cb_get_data(CB_TEXT, nullptr, &size));
    ASSERT_NE(text, nullptr);
    // The size counts the three characters without the terminator.
    EXPECT_EQ(size, 3u);
    // STREQ reads to a terminator, which the handed-out copy carries one byte past its size.
    EXPECT_STREQ(text, "abc") << "terminated past its size";
    EXPECT_NE(vkok_cb_get_data(CB_TEXT, nullptr, nullptr), nullptr) << "no size pointer needed";
    vkok_cb_free_data();
    EXPECT_TRUE(vkok_cb_close());
    // A second free, with nothing left and the clipboard closed, has no effect the test can see.
    vkok_cb_free_data(); // nothing left: harmless
    EXPECT_TRUE(vkok_cb_has_format(CB_TEXT, nullptr)) << "the clipboard keeps its datum";
}

// A pronunciation copied from the entry: the program reads back its own code page, with the
// phonetic letters it has no code for marked as UTF-8; only an open writer may put it.
TEST_F(CbTest, TextGivenAsUtf8IsReadBackInTheProgramsCodePage) {
    const std::string utf8 = "\\\xCB\x88ket\xC9\x99l\\ caf\xC3\xA9\nnext";
    // Refused while the clipboard is not open for writing.
    EXPECT_FALSE(vkov_cb_put_text_utf8(utf8.c_str(), static_cast<uint32_t>(utf8.size())));
    ASSERT_TRUE(vkok_cb_open(TRUE));
    EXPECT_TRUE(vkov_cb_put_text_utf8(utf8.c_str(), static_cast<uint32_t>(utf8.size())));
    // A null text is refused even with the clipboard open for writing.
    EXPECT_FALSE(vkov_cb_put_text_utf8(nullptr, 0));
    vkok_cb_close();
    // Expected: the letters the code page lacks keep their UTF-8 bytes, each run wrapped in the
    // same pair of marker bytes, and the bare \n comes back as \r\n.
    EXPECT_EQ(get(CB_TEXT, nullptr), "\\\x0E\xCB\x88\x0Fket\x0E\xC9\x99\x0Fl\\ caf\xE9\r\nnext");
}

} // namespace
