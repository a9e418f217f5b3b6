// Framework strings: searches that step over double-byte characters, case changes that do
// not reach a copy, string collections and the reverse iterator.
#include "frm/core/cstringrw.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>
#include "frm/core/cvaluerwc.h"
#include "ruk/static/vkoruk.h"
#include "tests/frm/support/frm_error_capture.h"
#include "vkocoll/bintree.h"
#include "vkocoll/hashtab.h"

namespace {

// The pair gives the low and high lead bytes of the range. DoubleByteText hands it to the string
// layer, so a byte in that range and the byte after it read as one character.
constexpr char kLeadBytes[] = "\x81\x9f";   // 0x81..0x9F begin a double-byte character

// Switches double-byte text on for one test.
class DoubleByteText {
public:
    // Installing the lead bytes in the constructor and passing null in the destructor ties
    // double-byte mode to the object's scope. A failing assertion therefore still switches the
    // mode off before the next test.
    DoubleByteText() { vkov_str_test_set_lead_bytes(kLeadBytes); }
    ~DoubleByteText() { vkov_str_test_set_lead_bytes(nullptr); }
};

TEST(StringRW, IndexFindsPatternsAtCharacterStarts)
{
    // One row per search. The pattern is a std::string so that an empty pattern still has a known
    // size. found is the expected byte offset, or RW_NPOS.
    struct Case {
        const char* why;
        const char* text;
        std::string pattern;
        std::size_t start;
        RWCString::caseCompare mode;
        std::size_t found;
    };
    // Worked rows: in "red green blue", "green" begins at byte 4. In "\x81\x41\x41" the first \x41
    // is the second half of a double-byte character, so the only match is at byte 2. An empty
    // pattern matches at start 3, inside the 10-byte text, but not at 11, past its end.
    const Case cases[] = {
        {"empty pattern at the start", "0123456789", "", 3, RWCString::exact, 3},
        {"empty pattern past the end", "0123456789", "", 11, RWCString::exact, RW_NPOS},
        {"plain match", "red green blue", "green", 0, RWCString::exact, 4},
        {"case differs", "red Green", "green", 0, RWCString::exact, RW_NPOS},
        {"ignoring case", "red Green", "green", 0, RWCString::ignoreCase, 4},
        {"pattern longer than the rest", "abc", "bcd", 1, RWCString::exact, RW_NPOS},
        {"never inside a double-byte character", "\x81\x41\x41", "\x41", 0, RWCString::exact,
         2},
        {"a double-byte character as pattern", "a\x82\x42z", "\x82\x42", 0, RWCString::exact,
         1},
    };
    // Double-byte mode stays on for every row, so the plain ASCII rows are searched with it on
    // too.
    const DoubleByteText doubleByte;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        const FRM_CStringRW text(c.text);
        const FRM_CStringRW pattern(c.pattern.data(), c.pattern.size());
        // Each row is checked three ways: a raw pointer with a length, a framework string, and a
        // longer string cut by an explicit length. All three must give the same offset.
        EXPECT_EQ(text.index(c.pattern.data(), c.pattern.size(), c.start, c.mode), c.found);
        EXPECT_EQ(text.index(pattern, c.start, c.mode), c.found);
        // An explicit length uses only the front of a longer pattern.
        const FRM_CStringRW longer(pattern + "\x7f\x7f");
        // The explicit length must cut the two appended bytes off, so this result must equal the
        // one for the original pattern.
        EXPECT_EQ(text.index(longer, c.pattern.size(), c.start, c.mode), c.found);
        // contains takes no start position, so it is compared only on rows that search from 0.
        if (c.start == 0) {
            EXPECT_EQ(text.contains(pattern, c.mode), c.found != RW_NPOS);
        }
    }
}

TEST(StringRW, IndexStepsOverEmbeddedNulBytes)
{
    // The explicit length 6 keeps both NUL bytes in the string; a length taken from the literal
    // would stop after "ab".
    const FRM_CStringRW text("ab\0\0cd", 6);
    // The search runs past the NULs: a, b, NUL, NUL, then "cd" at byte 4.
    EXPECT_EQ(text.index("cd", 2, 0, RWCString::exact), 4u);
    EXPECT_EQ(text.index("x", 1, 0, RWCString::exact), RW_NPOS);
}

TEST(StringRW, CharacterSearchesAndWideCharacters)
{
    const DoubleByteText doubleByte;
    // Six bytes hold four characters: a, a double-byte character at bytes 1–2, b, and the same
    // double-byte character at bytes 4–5. So mbLength counts 4, while first and last answer byte
    // offsets 1 and 4.
    const FRM_CStringRW text("a\x81\x41" "b\x81\x41");
    EXPECT_EQ(text.mbLength(), 4u);
    EXPECT_EQ(text.first("\x81\x41"), 1u);
    EXPECT_EQ(text.last("\x81\x41"), 4u);
    EXPECT_EQ(text.first("z"), RW_NPOS);
    // A framework string argument counts by the character it begins with.
    EXPECT_EQ(text.first(FRM_CStringRW("\x81\x41" "z")), 1u);
    EXPECT_EQ(text.last(FRM_CStringRW("\x81\x41" "a")), 4u);
    EXPECT_EQ(text.last(FRM_CStringRW("z")), RW_NPOS);
    // The array is pre-filled with 1s to show which slots asWideString writes. It writes the four
    // characters and a 0 in the fifth slot, and returns the character count, 4.
    VKO_WCHAR wide[5] = {1, 1, 1, 1, 1};
    EXPECT_EQ(text.asWideString(wide, 5), 4);
    EXPECT_EQ(std::vector<VKO_WCHAR>(wide, wide + 5),
              (std::vector<VKO_WCHAR>{'a', 0x8141, 'b', 0x8141, 0}));
    VKO_WCHAR wc = 0;
    // At the byte offset equal to length() there is no character, and asWideChar answers -1. At
    // byte 1 it decodes the double-byte character into wc as 0x8141 and returns a positive count.
    EXPECT_EQ(text.asWideChar(wc, text.length()), -1);
    EXPECT_GT(text.asWideChar(wc, 1), 0);
    EXPECT_EQ(wc, 0x8141);
}

TEST(StringRW, CaseChangesDoNotReachACopy)
{
    FRM_CStringRW text("Mixed Case");
    // The copy is taken before any case change, so it shows that toUpper changes only the string
    // it is called on.
    const FRM_CStringRW copy(text);
    text.toUpper();
    EXPECT_EQ(text, "MIXED CASE");
    EXPECT_EQ(copy, "Mixed Case");
    text.toLower();
    EXPECT_EQ(text, "mixed case");
    // compareTo compares exactly unless ignoreCase is passed, so the same texts in different case
    // compare unequal by default.
    EXPECT_EQ(text.compareTo("MIXED CASE", RWCString::ignoreCase), 0);
    EXPECT_NE(text.compareTo("MIXED CASE"), 0);
    EXPECT_TRUE(text.contains("CASE", RWCString::ignoreCase));
    // Only the sign of collate is checked: negative when the receiver sorts first, positive when
    // it sorts after, zero for equal text.
    EXPECT_LT(FRM_CStringRW("apple").collate(FRM_CStringRW("banana")), 0);
    EXPECT_GT(FRM_CStringRW("banana").collate(FRM_CStringRW("apple")), 0);
    EXPECT_EQ(text.collate(FRM_CStringRW("mixed case")), 0);
}

// The toolkit list's texts, in order.
std::vector<std::string> ToolkitTexts(SLIST list)
{
    // Reads the entries by index from 0 up to the list's count, so the result keeps the toolkit
    // list's order.
    std::vector<std::string> texts;
    for (std::int32_t i = 0; i < vko_slist_count(list); ++i)
        texts.emplace_back(vko_slist_get_elt(list, i, nullptr));
    return texts;
}

TEST(StringCollection, CommaTextKeepsBothListsInStep)
{
    // The empty field between the two commas yields no entry, so four fields give three strings.
    const FRM_CStringCollection collection(FRM_CStringRW("red,green,,blue"));
    const std::vector<std::string> expected = {"red", "green", "blue"};
    EXPECT_EQ(ToolkitTexts(collection), expected);
    // The same three texts also appear, in the same order, as FRM_CStringRWC objects in the
    // ordered collection, so index 2 is "blue".
    const RWOrdered ordered = collection.asOrderedCollection();
    ASSERT_EQ(ordered.entries(), 3u);
    EXPECT_EQ(*static_cast<const FRM_CStringRWC*>(ordered[2]), "blue");

    // This compares element pointers, not texts: different addresses show that the copy holds
    // string objects of its own.
    const FRM_CStringCollection copy(collection);   // an owning copy owns new strings
    EXPECT_EQ(ToolkitTexts(copy), expected);
    EXPECT_NE(copy.asOrderedCollection()[0], ordered[0]);
}

TEST(StringCollection, ConversionsAndClearingWorkOnTheStrings)
{
    FRM_CStringCollection collection(FRM_CStringRW("pear,apple,pear"));
    // The bag keeps all three entries and the set keeps two. The binary tree below keeps all
    // three, walked in sorted order.
    EXPECT_EQ(collection.asBag().entries(), 3u);
    EXPECT_EQ(collection.asSet().entries(), 2u);   // equal texts count once
    const RWBinaryTree sorted = collection.asSortedCollection();
    ASSERT_EQ(sorted.entries(), 3u);
    RWBinaryTreeIterator walk(sorted);
    std::vector<std::string> inOrder;
    while (const RWCollectable* item = walk())
        inOrder.emplace_back(static_cast<const FRM_CStringRWC*>(item)->data());
    EXPECT_EQ(inOrder, (std::vector<std::string>{"apple", "pear", "pear"}));

    // clearAndDestroy empties only the collectable side; the toolkit list still holds its three
    // texts afterwards.
    collection.clearAndDestroy();
    EXPECT_EQ(collection.asOrderedCollection().entries(), 0u);
    // The toolkit list keeps its texts.
    EXPECT_EQ(ToolkitTexts(collection), (std::vector<std::string>{"pear", "apple", "pear"}));
}

TEST(StringCollection, SharedStringsOutliveTheCollection)
{
    RWOrdered strings;
    strings.insert(new FRM_CStringRWC("one"));
    strings.insert(new FRM_CStringRWC("two"));
    {
        // Built from an existing RWOrdered, the collection uses the caller's string objects.
        // Assignment does the same, as the pointer comparison at index 1 shows.
        const FRM_CStringCollection shared(strings);
        EXPECT_EQ(ToolkitTexts(shared), (std::vector<std::string>{"one", "two"}));
        FRM_CStringCollection assigned;
        assigned = shared;
        EXPECT_EQ(assigned.asOrderedCollection()[1], strings[1]);
    }
    // Both collections are gone but the strings remain, so the caller still destroys them itself.
    EXPECT_EQ(*static_cast<FRM_CStringRWC*>(strings[1]), "two");
    strings.clearAndDestroy();
}

TEST(StringCollection, MissingResourcesGiveEmptyStrings)
{
    // The test expects no resource under 31999, so the string is null. The range 31990..31999
    // likewise gives a non-null but empty toolkit list and an empty ordered collection.
    EXPECT_TRUE(FRM_CStringRW(31999).isNull());
    const FRM_CStringCollection collection(31990, 31999);
    EXPECT_NE(static_cast<SLIST>(collection), nullptr);
    EXPECT_TRUE(ToolkitTexts(collection).empty());
    EXPECT_EQ(collection.asOrderedCollection().entries(), 0u);
}

TEST(StringCollection, ToolkitListIsCopiedNotKept)
{
    SLIST list = vko_slist_create();
    vko_slist_add(list, "alpha", 7);
    vko_slist_add(list, "beta", 8);
    // The collection takes copies of the toolkit list's texts, so destroying the list right after
    // construction leaves the collection's entries intact.
    const FRM_CStringCollection collection(list);
    vko_slist_destroy(list);
    EXPECT_EQ(ToolkitTexts(collection), (std::vector<std::string>{"alpha", "beta"}));
}

TEST(RevOrdIterator, WalksBackwardsAndStartsAgain)
{
    RWOrdered items;
    FRM_CStringRWC a("a"), b("b"), c("c");
    items.insert(&a);
    items.insert(&b);
    items.insert(&c);
    // The walk runs from the back: key() is null before the first call, and each call steps one
    // element toward the front. A null marks the end, and the call after it starts again at the
    // last element.
    FRM_CRevOrdIteratorRW it(items);
    EXPECT_EQ(it.key(), nullptr);
    EXPECT_EQ(it(), &c);
    EXPECT_EQ(it(), &b);
    EXPECT_EQ(it.key(), &b);
    EXPECT_EQ(it(), &a);
    EXPECT_EQ(it(), nullptr);
    EXPECT_EQ(it(), &c);
    it.reset();
    const FRM_CStringRWC likeA("a");
    // findPrev matches by value, since likeA is a separate object equal to a. After a reset,
    // findNext finds b; a second findNext continues toward the front and finds no further match.
    EXPECT_EQ(it.findPrev(&likeA), &a);
    it.reset();
    EXPECT_EQ(it.findNext(&b), &b);
    EXPECT_EQ(it.findNext(&b), nullptr);
}

TEST(RevOrdIterator, CopyingIsRefused)
{
    // FrmErrorCapture gathers the framework's error reports so that Take() can compare them in
    // order.
    FrmErrorCapture capture;
    const RWOrdered items;
    FRM_CRevOrdIteratorRW it(items);
    // The copy constructor and the assignment are each expected to raise one report, with the same
    // code at different locations. Only the reports are checked, not what the copy holds.
    FRM_CRevOrdIteratorRW copy(it);
    copy = it;
    EXPECT_EQ(capture.Take(),
              (std::vector<FrmReport>{{6200, "crevitrw", 34}, {6200, "crevitrw", 39}}));
}

} // namespace
