// Tests of the word a typed text names (typed_word.h): small dictionaries in several scripts,
// each written in its language's order, asked as a reader types, in capitals or without the
// accents and letters of a keyboard they lack, on the entry words and in a query.
#include "engine/typed_word.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/engine.h"
#include "index_fixture.h"

namespace {

struct Language {
    const char* name;                   // the dictionary's file name
    dictwriter::WordRule rule;
    const char* order;                  // its collation, "" for loose order
    std::vector<std::string> heads;
    bool cased = false;                 // its entry words indexed as written, capitals kept
};

const std::vector<Language>& languages()
{
    static const std::vector<Language> all = {
        {"greek", dictwriter::WordRule::kUnicode, "el", {"σπίτι", "σπόρος", "Σπάρτη"}},
        {"polish", dictwriter::WordRule::kUnicode, "pl", {"zoo", "złoto", "żółw", "żona"}},
        // The loose order leaves signs aside: "§" is equal to an empty text.
        {"polish_loose", dictwriter::WordRule::kUnicode, "",
         {"zoo", "złoto", "żółw", "żona", "§", "biało-czerwony"}},
        {"czech", dictwriter::WordRule::kUnicode, "cs", {"reklama", "ruka", "řeka"}},
        {"turkish", dictwriter::WordRule::kUnicode, "tr", {"gül", "güzel", "guru", "gz"}},
        {"french", dictwriter::WordRule::kWestern, "fr", {"cobaye", "c\x9Cur", "cote", "c\xF4te"}},
        {"english", dictwriter::WordRule::kAscii, "", {"a.m.", "horse", "house", "hovel", "mr."}},
        {"english_cased", dictwriter::WordRule::kAscii, "", {"London", "lorry"}, true},
        {"japanese", dictwriter::WordRule::kUnicode, "ja", {"日", "日本", "本", "本日"}},
    };
    return all;
}

class TypedWordTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        for (const Language& language : languages()) {
            dictwriter::DictionarySource source;
            source.word_rule = language.rule;
            source.word_order = language_number(language.order);
            for (const std::string& head : language.heads) {
                const WordRules rules(static_cast<WordRule>(language.rule));
                source.entries.push_back(index_fixture::entry(head));
                // Each word filed in "va" and, as a text's word, in "fl".
                const std::string word = language.cased ? head : rule_lower_word(head, rules);
                source.entries.back().terms = {{"va", word}, {"fl", word}};
            }
            index_fixture::write(source, itsDir, language.name);
            std::string problem;
            itsOpen.push_back(
                Dictionary::Open((itsDir.path() + "/").c_str(), language.name, &problem));
            ASSERT_NE(itsOpen.back(), nullptr) << problem;
        }
    }

    Dictionary& dictionary(const std::string& name)
    {
        for (std::size_t i = 0; i < languages().size(); ++i)
            if (languages()[i].name == name)
                return *itsOpen[i];
        ADD_FAILURE() << "no dictionary " << name;
        return *itsOpen.front();
    }

    // The head words of the entries a query of text finds, as the hit list shows them.
    static std::vector<std::string> query_hits(Dictionary& dictionary, const std::string& text)
    {
        std::vector<std::string> words;
        const std::unique_ptr<ResultList> found(dictionary.RunQuery(text.c_str()));
        if (!found)
            return {"(not a query)"};
        const std::unique_ptr<RWOrdered> hits(dictionary.CollectHits(found.get(), 0));
        for (std::size_t i = 0; i < hits->entries(); ++i)
            words.emplace_back(static_cast<const WordItem*>((*hits)[i])->data());
        hits->clearAndDestroy();
        return words;
    }

    index_fixture::TempDir itsDir;
    std::vector<std::unique_ptr<Dictionary>> itsOpen;
};

TEST_F(TypedWordTest, TypedWordsFindTheirEntriesWhateverCaseAndAccents)
{
    struct Case {
        const char* why;
        const char* dictionary;
        std::string typed;
        std::string named; // the entry word the text names, "" for none
        std::string hit = {}; // the head word of the entry a query finds, when not named
    };
    const std::vector<Case> cases = {
        {"a Greek word without its accent", "greek", "σπιτι", "σπίτι"},
        {"a Greek word with a capital", "greek", "Σπίτι", "σπίτι"},
        {"Greek in capitals without accents", "greek", "ΣΠΑΡΤΗ", "σπάρτη", "Σπάρτη"},
        {"Polish letters of their own, plainly typed", "polish", "zolw", "żółw"},
        {"Polish in capitals", "polish", "ŻÓŁW", "żółw"},
        {"Polish plainly typed, in loose order", "polish_loose", "zolw", "żółw"},
        {"a hyphen left out, in loose order", "polish_loose", "białoczerwony", "biało-czerwony"},
        {"a Czech caron left out", "czech", "reka", "řeka"},
        {"a Turkish letter of its own, plainly typed", "turkish", "guzel", "güzel"},
        {"the Turkish word as written", "turkish", "gül", "gül"},
        {"a French ligature written out", "french", "coeur", "c\x9Cur"},
        {"the word without an accent is itself", "french", "cote", "cote"},
        {"the accented word is itself", "french", "c\xF4te", "c\xF4te"},
        {"English in capitals", "english", "HOUSE", "house"},
        {"an entry word filed with its capital", "english_cased", "london", "London"},
        {"English without its signs is no word", "english", "mr", ""},
        {"a word none is", "polish", "zolwie", ""},
        {"an English word none is", "english", "hause", ""},
        {"a word spelt with a pattern character", "english", "mr.", "mr."},
        {"the first word of a block, spelt with one", "english", "a.m.", "a.m."},
        // In the other indexes the look-up stops short of the plain forms of the letters a
        // language counts of its own: those are read through the entry words alone.
        {"a French ligature written out, in a text", "french", "fl=coeur", "", "c\x9Cur"},
        {"Polish letters plainly typed, in a text", "polish", "fl=zolw", ""},
        {"a wildcard after a kanji", "japanese", "日?", "", "日本"},
        {"a wildcard before a kanji", "japanese", "?本", "", "日本"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        Dictionary& asked = dictionary(c.dictionary);
        EXPECT_EQ(asked.TypedEntryWord(c.typed.c_str()), c.named);
        // The query finds the entry of the word named, and only that one.
        const std::string hit = c.hit.empty() ? c.named : c.hit;
        const std::vector<std::string> expected =
            hit.empty() ? std::vector<std::string>{} : std::vector<std::string>{hit};
        EXPECT_EQ(query_hits(asked, c.typed), expected);
    }
}

// An empty word names no entry, not even one the loose order holds equal to it ("§"): a
// look-up of it finds nothing.
TEST_F(TypedWordTest, AnEmptyWordNamesNoEntry)
{
    const std::unique_ptr<ResultList> found(dictionary("polish_loose").EvalWord("va", ""));
    ASSERT_NE(found, nullptr);
    EXPECT_TRUE(found->values.empty());
}

} // namespace
