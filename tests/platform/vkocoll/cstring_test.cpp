// Tests of RWCString: shared buffers, searches, substrings and the tokenizer.
#include "vkocoll/cstring.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "vkocoll/regexp.h"
#include "vkocoll/tokenizer.h"
#include "vkocoll/vstream.h"

namespace {

// A subclass that writes its buffer in place, as the framework's string does.
class InPlaceString : public RWCString {
public:
    using RWCString::RWCString;
    void shout()
    {
        // The test's copies expect mutableData to give a buffer no other string shares, so writing
        // through it leaves the original alone.
        char* p = mutableData();
        // The loop runs to length(), not to a zero byte, so the whole buffer is covered.
        for (std::size_t i = 0; i < length(); ++i)
            p[i] = p[i] == 'a' ? 'A' : p[i];
    }
};

TEST(CStringTest, CopiesShareUntilOneChanges)
{
    struct Case {
        const char* why;
        // A lambda without captures converts to this plain function pointer.
        void (*change)(RWCString&);
        const char* changed;
    };
    const Case cases[] = {
        {"append", [](RWCString& s) { s.append("!"); }, "banana!"},
        {"+= char", [](RWCString& s) { s += 'x'; }, "bananax"},
        {"indexed write", [](RWCString& s) { s[0] = 'B'; }, "Banana"},
        {"substring assignment", [](RWCString& s) { s(1, 2) = "ee"; }, "beeana"},
        {"toUpper", [](RWCString& s) { s.toUpper(); }, "BANANA"},
        {"remove", [](RWCString& s) { s.remove(3); }, "ban"},
        {"in-place write by a subclass",
         [](RWCString& s) { static_cast<InPlaceString&>(s).shout(); }, "bAnAnA"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        InPlaceString original("banana");
        InPlaceString copy(original);
        // Equal data pointers show the two strings share one buffer until one of them changes.
        EXPECT_EQ(copy.data(), original.data()) << "a copy shares the representation";
        c.change(copy);
        EXPECT_EQ(copy, c.changed);
        EXPECT_EQ(original, "banana");
        EXPECT_NE(copy.data(), original.data());
    }
}

TEST(CStringTest, BuildsFromPiecesAndCapacities)
{
    // RWSize_T picks the constructor that reserves room. The string stays null but can take 100
    // bytes without moving.
    RWCString reserved{RWSize_T(100)};
    EXPECT_TRUE(reserved.isNull());
    EXPECT_GE(reserved.capacity(), 100u);
    const char* before = reserved.data();
    reserved += "abc";
    // Appending 3 bytes within the reserved room keeps the same buffer address.
    EXPECT_EQ(reserved.data(), before) << "reserved room is used in place";

    // The length argument takes only the first 3 bytes of "abcdef".
    const RWCString a("abcdef", 3);
    EXPECT_EQ(a, "abc");
    EXPECT_EQ(a + "de" + RWCString("f"), "abcdef");
    EXPECT_EQ("x" + a, "xabc");
    EXPECT_EQ(RWCString('z', 3), "zzz");
    EXPECT_EQ(RWCString(static_cast<const char*>(nullptr)).length(), 0u);

    RWCString self("ab");
    // Under C++17 the first append finishes before self.data() is read. So "ab" becomes "abab",
    // then data()+1 is "bab", giving "ababbab".
    self.append(self).append(self.data() + 1);  // text from the string's own buffer
    EXPECT_EQ(self, "ababbab");
}

TEST(CStringTest, AppendsAtMostTheGivenLengthOfAString)
{
    struct Case {
        std::size_t n;
        const char* expected;
    };
    // n caps how much of the argument is appended: 2 of "cdef" gives "abcd"; 0 adds nothing;
    // RW_NPOS adds all of it.
    const Case cases[] = {{0, "ab"}, {2, "abcd"}, {4, "abcdef"}, {RW_NPOS, "abcdef"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.n);
        RWCString s("ab");
        EXPECT_EQ(s.append(RWCString("cdef"), c.n), c.expected);
    }
    RWCString self("xyz");
    // Appending 2 bytes of itself to "xyz" gives "xyzxy".
    EXPECT_EQ(self.append(self, 2), "xyzxy");
}

TEST(CStringTest, EqualityOfStringsTextsAndPieces)
{
    RWCString s("banana");
    const std::string zero("ba\0na", 5);
    const RWCString with_zero(zero.data(), zero.size());
    struct Case {
        const char* why;
        bool equal;
        bool expected;
    };
    // A text operand ends at its first zero byte. "ba" is 2 bytes, while with_zero is 5, so they
    // are unequal. Pieces s(pos, len) compare by their own length, and a null text equals an empty
    // piece.
    const Case cases[] = {
        {"text on the left", "banana" == s, true},
        {"shorter text on the left", "banan" == s, false},
        {"longer text on the left", "bananas" == s, false},
        {"text stops at a zero byte", "ba" == with_zero, false},
        {"piece and text", s(1, 3) == "ana", true},
        {"piece and longer text", s(1, 3) == "anan", false},
        {"piece and shorter text", s(1, 3) == "an", false},
        {"piece and string", s(2, 4) == RWCString("nana"), true},
        {"piece and other string", s(2, 4) == RWCString("nanb"), false},
        {"piece and longer string", s(2, 2) == RWCString("nana"), false},
        {"piece and string with a zero byte", with_zero(0, 5) == with_zero, true},
        {"empty piece and empty text", s(6, 0) == "", true},
        {"empty piece and null text", s(6, 0) == static_cast<const char*>(nullptr), true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.equal, c.expected) << c.why;
}

TEST(CStringTest, StaticHashIsTheStringsHash)
{
    // The target type picks the static overload of hash, which takes the string as its argument.
    unsigned (*hash_fn)(const RWCString&) = &RWCString::hash;
    const RWCString a("apple");
    const RWCString copy(a);
    EXPECT_EQ(hash_fn(a), a.hash());
    EXPECT_EQ(hash_fn(copy), hash_fn(RWCString("apple")));
    EXPECT_NE(hash_fn(a), hash_fn(RWCString("Apple"))) << "the static form keeps case";
}

TEST(CStringTest, IndexFindsWithAndWithoutCase)
{
    struct Case {
        const char* why;
        const char* text;
        const char* pattern;
        std::size_t start;
        RWCString::caseCompare cmp;
        std::size_t expected;
    };
    // An empty pattern matches at any start up to the length, so start 10 in a 10-byte text gives
    // 10; start 11 gives RW_NPOS.
    const Case cases[] = {
        {"plain find", "Hello World", "World", 0, RWCString::exact, 6},
        {"case matters by default", "Hello World", "world", 0, RWCString::exact, RW_NPOS},
        {"ignoring case", "Hello World", "WORLD", 0, RWCString::ignoreCase, 6},
        {"start skips earlier hits", "abcabc", "abc", 1, RWCString::exact, 3},
        {"empty pattern at start", "0123456789", "", 3, RWCString::exact, 3},
        {"empty pattern at the end", "0123456789", "", 10, RWCString::exact, 10},
        {"start past the end", "0123456789", "", 11, RWCString::exact, RW_NPOS},
        {"pattern longer than the rest", "abc", "bcd", 1, RWCString::exact, RW_NPOS},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        EXPECT_EQ(RWCString(c.text).index(c.pattern, c.start, c.cmp), c.expected);
        EXPECT_EQ(RWCString(c.text).index(RWCString(c.pattern), c.start, c.cmp), c.expected)
            << "pattern given as a string";
    }
    // Here the second argument is the pattern length and the third the start: "ca" is searched for
    // from 0 and found at 2.
    EXPECT_EQ(RWCString("abcabc").index("cax", 2, 0, RWCString::exact), 2u)
        << "explicit pattern length";
    // Only "AB" is used, searched for from 1 ignoring case. It skips the "ab" at 0 and is found at
    // 3.
    EXPECT_EQ(RWCString("abcABC").index(RWCString("ABx"), 2, 1, RWCString::ignoreCase), 3u);
    EXPECT_EQ(RWCString("abc").index(RWCString("bc"), 9, 0, RWCString::exact), 1u)
        << "a length past the pattern's end is cut to the pattern";
    // "ab" searched for from 1 in "abc" has no match.
    EXPECT_EQ(RWCString("abc").index(RWCString("ab"), 2, 1, RWCString::exact), RW_NPOS);
    EXPECT_EQ(RWCString("banana").first('n'), 2u);
    EXPECT_EQ(RWCString("banana").last('n'), 4u);
    EXPECT_EQ(RWCString("banana").first('z'), RW_NPOS);
}

TEST(CStringTest, IndexWithRegexpGivesExtent)
{
    const RWCString text("the cat sat on the mat");
    std::size_t extent = 99;
    // extent receives the match length: "cat" at 4 is 3 bytes long.
    EXPECT_EQ(text.index(RWCRegexp("[cs]at"), &extent, 0), 4u);
    EXPECT_EQ(extent, 3u);
    EXPECT_EQ(text.index(RWCRegexp("[cs]at"), &extent, 5), 8u);
    EXPECT_EQ(text.index(RWCRegexp("dog"), &extent), RW_NPOS);
    // A miss sets extent to 0 as well as answering RW_NPOS.
    EXPECT_EQ(extent, 0u);
    EXPECT_EQ(text.index(RWCRegexp("[cs]at")), 4u);
    EXPECT_EQ(text.index(RWCRegexp("[cs]at"), 5), 8u);
    EXPECT_EQ(text.index(RWCRegexp("[cs]at"), 9), RW_NPOS);
    EXPECT_EQ(RWCString(text(RWCRegexp("m.t"))), "mat");
    EXPECT_TRUE(text(RWCRegexp("zzz")).isNull());
}

TEST(CStringTest, SubstringsAndBounds)
{
    RWCString s("0123456789");
    EXPECT_EQ(RWCString(s(2, 3)), "234");
    // A zero-length piece at the very end (10 of 10) is allowed; one start past it throws.
    EXPECT_EQ(RWCString(s(10, 0)), "");
    // 8 + 3 runs past the 10 bytes, so the piece throws.
    EXPECT_THROW(s(8, 3), RWBoundsErr);
    EXPECT_THROW(s(11, 0), RWBoundsErr);
    // static_cast<void> discards the result; index 10 is one past the last byte and throws.
    EXPECT_THROW(static_cast<void>(s[10]), RWBoundsErr);
    s(0, 2) = "ab";
    s(8, 2) = "";
    // "0123456789" becomes "ab23456789", then the empty assignment at 8 drops "89".
    EXPECT_EQ(s, "ab234567");
    RWCString padded("  x  ");
    EXPECT_EQ(RWCString(padded.strip(RWCString::both)), "x");
}

TEST(CStringTest, ComparesAndHashesWithCase)
{
    const RWCString a("Apple");
    EXPECT_LT(a.compareTo("apple"), 0);
    EXPECT_EQ(a.compareTo("APPLE", RWCString::ignoreCase), 0);
    EXPECT_LT(RWCString("app").compareTo("apple"), 0);
    EXPECT_EQ(a.hash(RWCString::ignoreCase), RWCString("aPPLE").hash(RWCString::ignoreCase));
    EXPECT_NE(a.hash(), RWCString("aPPLE").hash());
    EXPECT_TRUE(a == "Apple");
    EXPECT_TRUE(a != RWCString("Apple "));
}

TEST(CStringTest, StoresAndRestoresThroughAStream)
{
    const std::string with_zero("a\0b", 3);
    const RWCString texts[] = {"", "hello", RWCString(with_zero.data(), with_zero.size()),
                               RWCString('x', 5000)};
    std::stringstream buf;
    RWbostream out(buf);
    for (const RWCString& t : texts)
        out << t;
    RWbistream in(buf);
    for (const RWCString& t : texts) {
        // back starts as "old" so that each read must replace it, not append to it.
        RWCString back("old");
        in >> back;
        EXPECT_EQ(back, t);
        EXPECT_EQ(back.length(), t.length());
    }
    EXPECT_TRUE(in.good());
    RWCString past("kept");
    in >> past;
    EXPECT_TRUE(in.fail());
    EXPECT_EQ(past, "kept") << "a failed read leaves the string";
}

TEST(CStringTest, VirtualStreamsCarryShortsAndCTexts)
{
    std::stringstream buf;
    RWbostream out(buf);
    const short shorts[] = {0, -1, 32767, -32768};
    out << "plain";
    for (short v : shorts)
        out << v;
    out << static_cast<const char*>(nullptr) << "";
    // 25 bytes in all: "plain" is a 4-byte length plus 5 bytes, the four shorts take 2 bytes each,
    // and the null and empty texts each take a 4-byte length of 0.
    EXPECT_EQ(buf.str().size(), (4u + 5u) + 4u * 2u + 4u + 4u)
        << "a text is its length and bytes; a short takes two bytes";

    RWbistream in(buf);
    RWCString text;
    in >> text;
    EXPECT_EQ(text, "plain");
    for (short v : shorts) {
        short back = 7;
        in >> back;
        EXPECT_EQ(back, v);
    }
    RWCString null_text("x");
    RWCString empty_text("y");
    in >> null_text >> empty_text;
    // The null text and the empty text were both written as length 0, so both read back as null.
    EXPECT_TRUE(null_text.isNull());
    EXPECT_TRUE(empty_text.isNull());
    EXPECT_TRUE(in.good());
    short past = 5;
    in >> past;
    EXPECT_TRUE(in.fail());
    EXPECT_EQ(past, 5) << "a failed read leaves the value";
}

TEST(CTokenizerTest, CollapsesDelimiterRuns)
{
    struct Case {
        const char* why;
        const char* text;
        const char* delimiters;
        std::vector<std::string> tokens;
    };
    const Case cases[] = {
        {"runs collapse", "red,green,,blue", ",", {"red", "green", "blue"}},
        {"leading and trailing delimiters", ",,a,b,,", ",", {"a", "b"}},
        {"several delimiter bytes", "a b\tc", " \t", {"a", "b", "c"}},
        {"no delimiter at all", "word", ",", {"word"}},
        {"empty text", "", ",", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        const RWCString text(c.text);
        RWCTokenizer next(text);
        std::vector<std::string> got;
        // The loop ends at the first null token, so an empty token between delimiters is never
        // returned.
        for (RWCString token = next(c.delimiters); !token.isNull(); token = next(c.delimiters))
            got.emplace_back(token.data());
        EXPECT_EQ(got, c.tokens);
        // The tokenizer keeps answering null after its last token.
        EXPECT_TRUE(RWCString(next(c.delimiters)).isNull()) << "stays empty at the end";
    }
}

} // namespace
