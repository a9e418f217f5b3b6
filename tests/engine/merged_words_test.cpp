// Tests of the word list a window that searches several dictionaries types ahead in: each
// word once in ICU's root order, whatever encoding each dictionary wrote it in, and the place
// a typed text lands. WholeMerge, the plainest such merge, is checked first, on its own and
// against each dictionary's type-ahead list; MergedTypedWords, which lists the same words
// around a text without sorting them all, is then held to it.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "engine/engine.h"
#include "engine/merged_words.h"
#include "engine/word_order.h"
#include "index_fixture.h"
#include "whole_merge.h"
#include "vkochar/cp1252.h"

namespace {

// A dictionary of words, one entry each, under rule and order.
dictwriter::DictionarySource source(const char* header, dictwriter::WordRule rule,
                                    std::uint32_t order, const std::vector<std::string>& words)
{
    dictwriter::DictionarySource made;
    made.header = header;
    made.word_rule = rule;
    made.word_order = order;
    for (const std::string& word : words)
        made.entries.push_back(index_fixture::entry(word));
    return made;
}

// A code page's words read as UTF-8, a UTF-8 dictionary's kept byte for byte.
TEST(WordAsUtf8, ACodePagesWordsAreReadAsUtf8)
{
    const struct {
        std::string word;
        bool utf8;
        std::string expected;
    } cases[] = {
        {"caf\xE9", false, "caf\u00e9"},
        {"c\x9Cur", false, "c\u0153ur"},        // the ligature past Latin-1
        {"\x80uro", false, "\u20acuro"},       // the euro sign, 0x80
        {"caf\u00e9", true, "caf\u00e9"},
        {"\U0001D538x", true, "\U0001D538x"},  // past the 16-bit plane
        {"plain", false, "plain"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(WordAsUtf8(c.word, c.utf8), c.expected) << c.word;
}

// Words added a dictionary at a time stand once each, in the root collation's order: a word
// composed and decomposed is one word, a word in capitals another; repeats, empty words and
// words holding a 0 byte are left out.
TEST(WholeMerge, EachWordStandsOnceInTheRootOrder)
{
    WholeMerge list;
    list.Add({"dog", "cat", "caf\u00e9", "cat", ""});
    list.Add({"Cat", "cafe\u0301", "b\u00e9ton", std::string("bad\0word", 8), "zebra"});
    list.Add({"\u00e9cole", "ecole", "\U0001D538"});
    EXPECT_EQ(list.All(),
              (std::vector<std::string>{"\U0001D538", "b\u00e9ton", "caf\u00e9", "cat", "Cat",
                                        "dog", "ecole", "\u00e9cole", "zebra"}));

    std::vector<std::string> words = {"zebra", "Zebra", "zebra", "\u00c5ngstr\u00f6m", "apple"};
    SortWordsOnce(&words);
    EXPECT_EQ(words, (std::vector<std::string>{"\u00c5ngstr\u00f6m", "apple", "zebra", "Zebra"}));
}

// A typed text lands on the first word equal to it or after it by letters alone (case and
// accents aside); before words are given ahead of it, count in all, never past the ends.
TEST(WholeMerge, ATypedTextLandsOnItsWordsByLettersAlone)
{
    WholeMerge list;
    list.Add({"apple", "b\u00e9ton", "beta", "cat", "Cat", "catalog", "dog"});
    const struct {
        const char* typed;
        std::size_t before, count;
        std::vector<std::string> expected;
    } cases[] = {
        {"cat", 0, 2, {"cat", "Cat"}},
        {"CAT", 0, 1, {"cat"}},
        {"cata", 1, 2, {"Cat", "catalog"}},
        {"beton", 0, 1, {"b\u00e9ton"}},  // the accent aside
        {"bet", 0, 2, {"beta", "b\u00e9ton"}},
        {"a", 5, 2, {"apple", "beta"}},  // nothing before the first word
        {"zzz", 2, 5, {"catalog", "dog"}},  // past the last: the words before it
        {"dog", 0, 0, {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(list.Around(c.typed, c.before, c.count), c.expected) << c.typed;
}

// A dictionary's words around a text, read straight from its index, are those its
// CollectTypedHits lists, made UTF-8: a code page's words converted, a UTF-8 dictionary's as
// they are, none for an index of no words of its own; a list emptied takes new words alone.
TEST(WholeMerge, ADictionarysTypedWordsAreThoseItsTypeAheadLists)
{
    index_fixture::TempDir dir;
    dictwriter::DictionarySource western;
    western.header = "western";
    western.word_rule = dictwriter::WordRule::kWestern;
    dictwriter::DictionarySource unicode;
    unicode.header = "unicode";
    unicode.word_rule = dictwriter::WordRule::kUnicode;
    // Enough words for many index blocks, so that a text lists the few around it.
    for (int i = 0; i < 400; ++i) {
        western.entries.push_back(index_fixture::entry("word" + std::to_string(1000 + i)));
        unicode.entries.push_back(index_fixture::entry("wort" + std::to_string(1000 + 2 * i)));
    }
    for (const char* word : {"caf\xE9", "c\x9Cur", "\x80uro", "\xE9t\xE9", "cat", "Cat"})
        western.entries.push_back(index_fixture::entry(word));
    for (const char* word : {"caf\u00e9", "\u00e9t\u00e9", "\u043a\u043e\u0442", "cat"})
        unicode.entries.push_back(index_fixture::entry(word));
    western.key_tables = {"tr"};
    index_fixture::write(western, dir, "west");
    index_fixture::write(unicode, dir, "uni");
    const std::string folder = dir.path() + "/";
    std::string problem;
    const std::unique_ptr<Dictionary> west = Dictionary::Open(folder.c_str(), "west", &problem);
    ASSERT_NE(west, nullptr) << problem;
    const std::unique_ptr<Dictionary> uni = Dictionary::Open(folder.c_str(), "uni", &problem);
    ASSERT_NE(uni, nullptr) << problem;

    // The same words given as the type-ahead's items.
    const auto listed = [](Dictionary& dictionary, const char* text, const char* code) {
        std::unique_ptr<RWOrdered> hits(dictionary.CollectTypedHits(text, code));
        std::vector<std::string> words;
        for (std::size_t i = 0; hits && i < hits->entries(); ++i)
            words.push_back(WordAsUtf8(static_cast<const WordItem*>((*hits)[i])->data(),
                                       dictionary.Rule() == WordRule::kUnicode));
        if (hits)
            hits->clearAndDestroy();
        return words;
    };
    const struct {
        const char* text;
        const char* code;
        std::size_t least; // words at least, of both
    } cases[] = {
        {"c", "va", 8},  {"caf", "va", 8}, {"word12", "va", 20}, {"wort15", "va", 20},
        {"zzz", "va", 2}, {"", "va", 0},   {"cat", "tr", 0},     {"cat", "hw", 0},
        {"cat", "zz", 0},
    };
    WholeMerge read;
    for (const auto& c : cases) {
        read.Clear();
        read.AddTyped(*west, c.text, c.code);
        read.AddTyped(*uni, c.text, c.code);
        WholeMerge given;
        given.Add(listed(*west, c.text, c.code));
        given.Add(listed(*uni, c.text, c.code));
        EXPECT_EQ(read.All(), given.All()) << c.text << " " << c.code;
        EXPECT_GE(read.All().size(), c.least) << c.text << " " << c.code;
        EXPECT_LT(read.All().size(), 200u) << c.text << ": the words around it, not every word";
    }
    read.Clear();
    read.AddTyped(*west, "c", "va");
    const std::vector<std::string> around = read.All();
    for (const char* word : {"caf\u00e9", "c\u0153ur", "\u20acuro", "cat", "Cat"})
        EXPECT_NE(std::find(around.begin(), around.end(), word), around.end()) << word;
    EXPECT_EQ(west->Fault(), nullptr);
    EXPECT_EQ(uni->Fault(), nullptr);
}

// The words a set's window lists around a typed text, merged a word at a time from each
// dictionary's run, are those the whole merge lists, for every text and every cut of the
// list: dictionaries in a code page, in UTF-8 in loose order and in Czech order (whose "ch"
// follows "h", and "\u010d" every "c"), words in several scripts that only some of them
// hold, words alike in other forms (composed and decomposed, in the code page and in UTF-8)
// kept once as the first dictionary has them, texts before the first word, after the last,
// between words, and with case and accents the letters fold.
TEST(MergedTypedWords, ListTheWordsAroundATextThatTheWholeMergeLists)
{
    index_fixture::TempDir dir;
    // Each with enough words for several index blocks, a text listing the blocks around it.
    std::vector<std::string> west = {"caf\xE9", "cafe", "Cafe", "c\x9Cur", "coeur", "\xE9t\xE9",
                                     "ete", "cat", "Cat", "CAT", "o'clock", "oclock", "a-b",
                                     "ab", "a b", "chata", "hz", "zebra", "\xC6sop"};
    std::vector<std::string> uni = {"caf\u00e9", "cafe\u0301", "\u00e9t\u00e9", "cat", "Cat",
                                    "\u043a\u043e\u0442", "\u043a\u043e\u0448\u043a\u0430",
                                    "\u03ba\u03ac\u03c4\u03b9", "\u03b3\u03ac\u03c4\u03b1",
                                    "\u732b", "\u306d\u3053", "zebra", "z\u00e9bra", "\u00e6sop"};
    std::vector<std::string> czech = {"chata", "chleba", "hrad", "hz", "cesta", "\u010daj", "cz",
                                      "\u010d\u00edslo", "ciz", "\u010f\u00e1bel", "dub",
                                      "\u0159eka", "rak", "\u0161est", "sova", "cafe\u0301"};
    for (int i = 0; i < 120; ++i) {
        west.push_back("cab" + std::to_string(100 + 3 * i));
        uni.push_back("cab" + std::to_string(101 + 5 * i));
        czech.push_back("ch" + std::to_string(100 + 7 * i));
        czech.push_back("cab" + std::to_string(100 + 6 * i));
    }
    index_fixture::write(source("west", dictwriter::WordRule::kWestern, 0, west), dir, "west");
    index_fixture::write(source("uni", dictwriter::WordRule::kUnicode, 0, uni), dir, "uni");
    index_fixture::write(source("czech", dictwriter::WordRule::kUnicode, language_number("cs"),
                                czech),
                         dir, "czech");
    const std::string folder = dir.path() + "/";
    std::vector<std::unique_ptr<Dictionary>> members;
    for (const char* name : {"west", "uni", "czech"}) {
        std::string problem;
        members.push_back(Dictionary::Open(folder.c_str(), name, &problem));
        ASSERT_NE(members.back(), nullptr) << name << ": " << problem;
    }

    const char* const texts[] = {
        "",       "!",     "0",     "a",        "a b",    "ab",     "c",      "cab",
        "cab2",   "caf",   "CAFE",  "caf\u00e9", "cafe\u0301", "cat", "ch",   "ch3",
        "chat",   "\u010d", "h",     "hz",       "coeur",  "c\u0153ur", "ete",   "\u00c9T\u00c9",
        "o'c",    "\u043a", "\u041a\u041e\u0422", "\u03b3", "\u306d", "\u732b", "z",  "zz",
        "cag",    "f",     "\u043a\u043e\u0443", "\U0001F600",
    };
    const struct {
        std::size_t before, count;
    } cuts[] = {{8, 64}, {0, 3}, {2, 5}, {20, 4}, {8, 1000}};
    WholeMerge whole;
    MergedTypedWords merged;
    for (const char* typed : texts) {
        whole.Clear();
        merged.Clear();
        for (const auto& member : members) {
            // The text in each dictionary's own words; one a code page cannot write is not
            // asked.
            std::string text = typed;
            if (member->Rule() != WordRule::kUnicode) {
                const std::optional<std::string> written = vkochar::cp1252::from_utf8(typed);
                if (!written)
                    continue;
                text = *written;
            }
            whole.AddTyped(*member, text.c_str(), "va");
            merged.AddTyped(*member, text.c_str(), "va");
        }
        for (const auto& cut : cuts)
            EXPECT_EQ(merged.Around(typed, cut.before, cut.count),
                      whole.Around(typed, cut.before, cut.count))
                << typed << " " << cut.before << " " << cut.count;
    }
    for (const auto& member : members)
        EXPECT_EQ(member->Fault(), nullptr);
}

// Keys typed one after another on the same list, which orders each dictionary's run after its
// run of the key before, list what a list merged afresh at each key lists: a letter added, one
// taken away, a jump to words of other blocks and back, a dictionary left out at a key and
// asked again, the dictionaries asked in the other order, the same key again.
TEST(MergedTypedWords, KeysOneAfterAnotherListWhatAFreshMergeLists)
{
    index_fixture::TempDir dir;
    // Words whose index order is not the root's (capitals, punctuation passed over, Czech
    // "ch" after "h"), spread over several blocks.
    std::vector<std::string> west = {"cat", "Cat", "o'clock", "oclock", "a-b", "ab", "zebra",
                                     "Zebra", "zeb-ra"};
    std::vector<std::string> czech = {"chata", "hrad", "hz", "cesta", "\u010daj", "cz",
                                      "zebra", "z\u00e9bra"};
    for (int i = 0; i < 400; ++i) {
        west.push_back("cab" + std::to_string(100 + 3 * i));
        west.push_back("Cab" + std::to_string(101 + 3 * i));
        west.push_back("ca-b" + std::to_string(102 + 3 * i));
        czech.push_back("ch" + std::to_string(100 + 7 * i));
        czech.push_back("cab" + std::to_string(100 + 6 * i));
        czech.push_back("za" + std::to_string(100 + 5 * i));
    }
    index_fixture::write(source("west", dictwriter::WordRule::kWestern, 0, west), dir, "west");
    index_fixture::write(source("czech", dictwriter::WordRule::kUnicode, language_number("cs"),
                                czech),
                         dir, "czech");
    const std::string folder = dir.path() + "/";
    std::string problem;
    const std::unique_ptr<Dictionary> w = Dictionary::Open(folder.c_str(), "west", &problem);
    ASSERT_NE(w, nullptr) << problem;
    const std::unique_ptr<Dictionary> cs = Dictionary::Open(folder.c_str(), "czech", &problem);
    ASSERT_NE(cs, nullptr) << problem;

    const std::vector<Dictionary*> both = {w.get(), cs.get()};
    const std::vector<Dictionary*> turned = {cs.get(), w.get()};
    const std::vector<Dictionary*> czech_alone = {cs.get()};
    const struct {
        const char* typed;
        const std::vector<Dictionary*>* asked;
    } keys[] = {
        {"c", &both},        {"ca", &both},    {"cab", &both},   {"cab2", &both},
        {"cab25", &both},    {"cab2", &both},  {"cab", &both},   {"cab4", &both},
        {"cab42", &both},    {"z", &both},     {"za", &both},    {"za3", &both},
        {"cab3", &both},     {"ch", &both},    {"ch5", &czech_alone}, {"ch", &both},
        {"cab1", &turned},   {"cab1", &turned}, {"o", &both},    {"oc", &both},
        {"a", &both},        {"zz", &both},    {"cab13", &both}, {"cab1", &both},
        // At the index's first words and before them, at its last and past them.
        {"ab", &both},       {"a", &both},     {"!", &both},     {"a-b", &both},
        {"0", &both},        {"ab0", &both},   {"b", &both},     {"a", &both},
        {"zebra", &both},    {"zeb", &both},   {"zz", &both},    {"zebra0", &both},
        {"zf", &both},       {"Zebra", &both}, {"z", &both},     {"zzz", &both},
    };
    MergedTypedWords typed;
    const auto type = [&](const std::string& text, const std::vector<Dictionary*>& asked) {
        MergedTypedWords fresh;
        typed.Clear();
        for (Dictionary* member : asked) {
            typed.AddTyped(*member, text.c_str(), "va");
            fresh.AddTyped(*member, text.c_str(), "va");
        }
        const std::vector<std::string> listed = typed.Around(text, 1000, 1000);
        EXPECT_EQ(listed, fresh.Around(text, 1000, 1000)) << text;
        EXPECT_GE(listed.size(), 20u) << text;
    };
    for (const auto& key : keys)
        type(key.typed, *key.asked);
    // Texts a little further on at each key, then a little further back: the runs start a
    // block later or sooner, or end so, and share the rest.
    for (int step = 0; step < 40; ++step)
        type("cab" + std::to_string(100 + 29 * step), both);
    for (int step = 40; step > 0; --step)
        type("cab" + std::to_string(90 + 29 * step), both);
    // Every word of a stretch typed in turn, and each with a digit after it, up and then
    // down: texts on a block's first word and on its last, and between two blocks, the walk
    // of each key starting or ending a block on from the key before's, or landing just past
    // the words read then.
    std::vector<std::string> ladder;
    for (int i = 0; i < 150; ++i)
        for (const std::string& word :
             {"cab" + std::to_string(100 + 3 * i), "Cab" + std::to_string(101 + 3 * i),
              "ca-b" + std::to_string(102 + 3 * i)}) {
            ladder.push_back(word);
            ladder.push_back(word + "0");
        }
    for (const std::string& text : ladder)
        type(text, both);
    for (auto text = ladder.rbegin(); text != ladder.rend(); ++text)
        type(*text, both);
    EXPECT_EQ(w->Fault(), nullptr);
    EXPECT_EQ(cs->Fault(), nullptr);
}

// A dictionary converted again between two keys and opened again from the same files lists
// its new words at the next key, not those read from the files it had before, though the
// text lands among them.
TEST(MergedTypedWords, ADictionaryConvertedAgainListsItsNewWords)
{
    index_fixture::TempDir dir;
    const std::string folder = dir.path() + "/";
    MergedTypedWords typed;
    std::unique_ptr<Dictionary> member;
    const struct {
        int first;           // its words: "cab" and first, first + 2, ...
        const char* typed;
        const char* listed; // a word of those around the text
    } versions[] = {{100, "cab150", "cab150"}, {101, "cab151", "cab151"},
                    {100, "cab152", "cab152"}};
    for (const auto& version : versions) {
        std::vector<std::string> words;
        for (int i = 0; i < 200; ++i)
            words.push_back("cab" + std::to_string(version.first + 2 * i));
        index_fixture::write(source("west", dictwriter::WordRule::kWestern, 0, words), dir,
                             "west");
        // Closed just before it opens again: the new one may take the memory it leaves.
        member.reset();
        std::string problem;
        member = Dictionary::Open(folder.c_str(), "west", &problem);
        ASSERT_NE(member, nullptr) << problem;
        MergedTypedWords fresh;
        typed.Clear();
        typed.AddTyped(*member, version.typed, "va");
        fresh.AddTyped(*member, version.typed, "va");
        const std::vector<std::string> listed = typed.Around(version.typed, 1000, 1000);
        EXPECT_EQ(listed, fresh.Around(version.typed, 1000, 1000)) << version.first;
        EXPECT_NE(std::find(listed.begin(), listed.end(), version.listed), listed.end())
            << version.first;
    }
}

} // namespace
