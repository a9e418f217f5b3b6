// Tests of the histories of results lists and entries: insertion after the current
// record, moves held inside the history, the navigation flags and the walks the history
// menus show.
#include "app/pages/search_history.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Enters the words in order, so the records keep that order; each entered record becomes current,
// so the last word is current (position 3 for three words).
History<EntryRecord> Entries(const std::vector<std::string>& words)
{
    History<EntryRecord> history;
    for (const std::string& w : words) {
        auto record = std::make_unique<EntryRecord>();
        record->word = w;
        history.Enter(std::move(record));
    }
    return history;
}

// Reads by 1-based position from 1 through Count(), so the result is in history order, and an
// empty history gives an empty vector.
std::vector<std::string> Words(const History<EntryRecord>& history)
{
    std::vector<std::string> words;
    for (std::size_t p = 1; p <= history.Count(); ++p)
        words.push_back(history.At(p)->word);
    return words;
}

// Trace: after three entries the position is 3; two moves back reach 1 ("one"). "four" is inserted
// at position 2, ahead of "two" and "three", and becomes current, so records now lie on both sides
// of it.
TEST(History, ARecordEnteredAfterMovingBackGoesJustAfterTheCurrentOne)
{
    History<EntryRecord> history = Entries({"one", "two", "three"});
    ASSERT_TRUE(history.Move(-1));
    ASSERT_TRUE(history.Move(-1));
    auto record = std::make_unique<EntryRecord>();
    record->word = "four";
    history.Enter(std::move(record));
    EXPECT_EQ(Words(history), (std::vector<std::string>{"one", "four", "two", "three"}));
    EXPECT_EQ(history.Position(), 2u);
    EXPECT_TRUE(history.NextExists());
    EXPECT_TRUE(history.PreviousExists());
}

TEST(History, MovesStayInsideAndFlagsFollowThePosition)
{
    struct Case {
        const char* why;
        std::vector<std::string> words;
        std::vector<int> moves;  // tried in turn
        std::size_t position;
        bool next, previous;
    };
    // A move that would leave 1..Count() returns false and keeps the position; for example, from 2
    // of 3 a move of +7 stays at 2. An empty history reports position 0 with both flags off.
    const Case cases[] = {
        {"empty: nothing to move to", {}, {-1, 1}, 0, false, false},
        {"one record: both flags off", {"a"}, {1, -1}, 1, false, false},
        {"at the end", {"a", "b", "c"}, {1, 5}, 3, false, true},
        {"back to the start and no further", {"a", "b", "c"}, {-1, -1, -1}, 1, true, false},
        {"a move past the end leaves the position", {"a", "b", "c"}, {-1, 7}, 2, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        History<EntryRecord> history = Entries(c.words);
        for (const int m : c.moves)
            history.Move(m);
        EXPECT_EQ(history.Position(), c.position);
        EXPECT_EQ(history.NextExists(), c.next);
        EXPECT_EQ(history.PreviousExists(), c.previous);
    }
    // MoveTo takes a 1-based position, so 0 and Count()+1 are refused.
    History<EntryRecord> history = Entries({"a", "b"});
    EXPECT_FALSE(history.MoveTo(0));
    EXPECT_FALSE(history.MoveTo(3));
    EXPECT_TRUE(history.MoveTo(1));
    EXPECT_EQ(history.Current()->word, "a");
}

TEST(History, WalksForTheHistoryMenusHoldAtMostTenFromTheCurrentOne)
{
    std::vector<std::string> words;
    for (int i = 1; i <= 25; ++i)
        words.push_back(std::to_string(i));
    History<EntryRecord> history = Entries(words);
    // Trace: 25 records, current at 20. Forward reaches the end first: 20 through 25, six records.
    // Backward stops at ten counting the current one: 20 down to 11.
    ASSERT_TRUE(history.MoveTo(20));
    const auto forward = history.Walk(true);
    const auto backward = history.Walk(false);
    ASSERT_EQ(forward.size(), 6u);
    EXPECT_EQ(forward.front()->word, "20");
    EXPECT_EQ(forward.back()->word, "25");
    ASSERT_EQ(backward.size(), 10u);
    EXPECT_EQ(backward.front()->word, "20");
    EXPECT_EQ(backward.back()->word, "11");
    EXPECT_TRUE(History<EntryRecord>().Walk(true).empty());
}

} // namespace

// Removing the records of one dictionary keeps the current record current when it stays;
// when it goes, the one before it (or the first left) becomes current.
TEST(History, RemovingRecordsKeepsTheCurrentOneOrTheOneBeforeIt)
{
    struct Case {
        long position;             // the current record before, 1-based
        const char* gone;          // the first letter of the words removed
        std::vector<std::string> left;
        const char* current;       // "" for none
    };
    // Start from a1 b1 c1 a2 b2. Current c1 (3) survives removal of b. Current b1 (2) goes, so a1
    // before it takes over. Current a1 (1) goes with nothing before it, so the first left, b1,
    // takes over. "x" removes nothing.
    const Case cases[] = {
        {3, "b", {"a1", "c1", "a2"}, "c1"},
        {2, "b", {"a1", "c1", "a2"}, "a1"},
        {4, "b", {"a1", "c1", "a2"}, "a2"},
        {1, "a", {"b1", "c1", "b2"}, "b1"},
        {5, "c", {"a1", "b1", "a2", "b2"}, "b2"},
        {3, "x", {"a1", "b1", "c1", "a2", "b2"}, "c1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.position) + " " + c.gone);
        History<EntryRecord> history = Entries({"a1", "b1", "c1", "a2", "b2"});
        ASSERT_TRUE(history.MoveTo(c.position));
        // Only the first letter of each word is compared with the first letter of the case's text.
        history.RemoveIf([&](const EntryRecord& r) { return r.word[0] == c.gone[0]; });
        EXPECT_EQ(Words(history), c.left);
        EXPECT_EQ(history.Current() != nullptr ? history.Current()->word : "", c.current);
    }
    // Removing every record leaves no position to fall back to, so there is no current record and
    // no previous flag.
    History<EntryRecord> history = Entries({"a1", "a2"});
    history.RemoveIf([](const EntryRecord&) { return true; });
    EXPECT_EQ(history.Count(), 0u);
    EXPECT_EQ(history.Current(), nullptr);
    EXPECT_FALSE(history.PreviousExists());
}
