// Tests of the stems a look-up asks for a word as it stands in a text: the installed Hunspell
// dictionaries (UTF-8 and the older single-byte encodings their .aff files name) and WordNet's
// exception lists, small dictionaries written here for the encodings Hunspell names its own
// way, a language without a dictionary, a reading that goes on behind the caller, and the
// Hunspell dictionary of its own words a converted dictionary's folder holds.
#include "engine/word_stems.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unicode/locid.h>
#include <unicode/unistr.h>

#include <algorithm>
#include <condition_variable>
#include <fstream>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "../platform/vkobase/test_deadline.h"
#include "../support/temp_dir.h"
#include "engine/hunspell_dictionary.h"

namespace {

using test_support::TempDir;

bool Holds(const std::vector<std::string>& words, const std::string& word)
{
    return std::find(words.begin(), words.end(), word) != words.end();
}

std::string Lower(const std::string& word)
{
    std::string out;
    icu::UnicodeString::fromUTF8(word).toLower(icu::Locale::getRoot()).toUTF8String(out);
    return out;
}

std::string Joined(const std::vector<std::string>& words)
{
    std::string out;
    for (const std::string& word : words)
        out += (out.empty() ? "" : ", ") + word;
    return out;
}

// The installed dictionaries the cases need (the tests' install puts them in place).
void RequireInstalled(const std::vector<std::string>& languages)
{
    for (const std::string& language : languages)
        ASSERT_TRUE(find_hunspell_files(language, installed_hunspell_folders()).has_value())
            << "no Hunspell dictionary of " << language << " in /usr/share/hunspell";
}

TEST(WordStems, FindsTheWordAFormIsOfInItsLanguage)
{
    RequireInstalled({"en", "de", "ru", "fr", "pl", "tr"});
    struct Case {
        const char* why;
        const char* language;
        const char* word;
        std::vector<std::string> first; // the first stems, in order
    };
    const Case cases[] = {
        {"an English plural", "en", "books", {"book"}},
        {"a German dative plural, with its umlaut", "de", "Häusern", {"haus"}},
        {"a Russian instrumental plural", "ru", "домами", {"дом"}},
        {"a French plural", "fr", "maisons", {"maison"}},
        {"a Polish plural from an ISO 8859-2 dictionary", "pl", "żółwie", {"żółwi", "żółw"}},
        {"a Turkish plural", "tr", "evler", {"ev"}},
        {"an English irregular verb, from WordNet", "en", "went", {"go"}},
        {"an English irregular plural, from WordNet", "en", "children", {"child"}},
        {"WordNet's bases, then Hunspell's stem", "en", "leaves", {"leaf", "leave"}},
        {"a capital typed", "en", "Went", {"go"}},
        {"a German plural that Hunspell gives in lower case first", "de", "Frauen", {"frau"}},
        {"a language given with its region", "de-AT", "Häusern", {"haus"}},
    };
    WordStems stems;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        const std::vector<std::string> found = stems.stems(c.language, c.word);
        ASSERT_GE(found.size(), c.first.size()) << Joined(found);
        EXPECT_EQ(std::vector<std::string>(found.begin(), found.begin() + c.first.size()), c.first)
            << Joined(found);
        for (const std::string& stem : found)
            EXPECT_NE(Lower(stem), Lower(c.word)) << "the word itself, in any case, is no stem";
        EXPECT_EQ(stems.problem(c.language), "");
    }
}

TEST(WordStems, AWordNoSourceKnowsHasNoStems)
{
    RequireInstalled({"pl"});
    struct Case {
        const char* why;
        const char* language;
        const char* word;
    };
    const Case cases[] = {
        {"a language without a Hunspell dictionary", "la", "domibus"},
        {"no language recorded", "", "books"},
        {"a word the dictionary's encoding cannot hold", "pl", "домами"},
        {"a word not a form of another", "en", "xqzt"},
    };
    WordStems stems;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        EXPECT_EQ(Joined(stems.stems(c.language, c.word)), "");
    }
    EXPECT_FALSE(stems.knows("la"));
    EXPECT_TRUE(stems.knows("pl"));
    // A language nothing was read for has no problem to tell.
    EXPECT_EQ(stems.problem("la"), "");
    EXPECT_EQ(stems.problem("xx"), "");
}

// English on a system with WordNet but no Hunspell dictionary: the exception lists alone.
TEST(WordStems, WordNetAloneServesEnglish)
{
    WordStems::Places places = WordStems::installed();
    places.hunspell_folders.clear();
    WordStems stems(places);
    ASSERT_TRUE(stems.knows("en")) << "WordNet is not installed in " << places.wordnet_folder;
    EXPECT_EQ(Joined(stems.stems("en", "went")), "go");
    EXPECT_EQ(Joined(stems.stems("en", "books")), "") << "a regular plural is Hunspell's";
    EXPECT_EQ(Joined(stems.suggestions("en", "bokks")), "");
}

// Hunspell names Windows-1251 "microsoft-cp1251", a name ICU does not know; the dictionary's
// words are read and asked in it all the same.
TEST(WordStems, ReadsADictionaryInAnEncodingHunspellNamesItsOwnWay)
{
    TempDir dir;
    // SFX A: "ами" added to a word of the flag; the word "дом". In Windows-1251.
    dir.write("ru_RU.aff", "SET microsoft-cp1251\nSFX A Y 1\nSFX A 0 \xE0\xEC\xE8 .\n");
    dir.write("ru_RU.dic", "1\n\xE4\xEE\xEC/A\n");
    WordStems stems({{dir.path()}, dir.path()});
    EXPECT_EQ(Joined(stems.stems("ru", "домами")), "дом");
    EXPECT_EQ(stems.problem("ru"), "");
}

TEST(WordStems, SuggestsWordsSpeltLikeOneInItsLanguage)
{
    RequireInstalled({"ru", "pl"});
    WordStems stems;
    EXPECT_TRUE(Holds(stems.suggestions("ru", "дамами"), "домами"))
        << Joined(stems.suggestions("ru", "дамами"));
    EXPECT_TRUE(Holds(stems.suggestions("pl", "zolw"), "żółw"))
        << Joined(stems.suggestions("pl", "zolw"));
    EXPECT_EQ(Joined(stems.suggestions("la", "domibus")), "");
}

TEST(WordStems, GivesADictionarysWordsInItsOwnEncoding)
{
    RequireInstalled({"de"});
    WordStems stems;
    // A Windows-1252 dictionary: "Häusern" as its bytes, "haus" back; a UTF-8 one as it is.
    EXPECT_TRUE(Holds(stems_in_dictionary(stems, "de", WordRule::kWestern, "H\xE4usern"), "haus"));
    EXPECT_TRUE(Holds(stems_in_dictionary(stems, "de", WordRule::kUnicode, "Häusern"), "haus"));
    EXPECT_TRUE(Holds(stems_in_dictionary(stems, "de", WordRule::kWestern,
                                          "Gr\xFC\xDF"
                                          "e"),
                      "gru\xDF"))
        << "a stem with letters past ASCII in Windows-1252";
}

// The stems found for each of the forms the sources below are written with, as "form:stems".
// folder is a dictionary's, which may hold a Hunspell dictionary of its own.
std::string FormsFound(WordStems& stems, const std::string& language,
                       const std::string& folder = {})
{
    std::string out;
    for (const char* form : {"houses", "went", "trees", "ran", "mouses"})
        out += std::string(out.empty() ? "" : " ") + form + ":" +
               Joined(stems.stems(language, form, folder));
    return out;
}

// What is read from a language's files is one copy, shared while anything uses it: a second
// WordStems (another window) asks the copy the first read, here under another code naming
// the same files, and so finds nothing of files rewritten since; one of another language
// reads its own files; and once every user of the copy has gone, the files are read anew.
TEST(WordStems, ShareOneCopyOfTheSameFilesWhileAnyUsesIt)
{
    TempDir dir;
    const auto write_english = [&](const std::string& word, const std::string& exception) {
        dir.write("en.aff", "SET UTF-8\nSFX S Y 1\nSFX S 0 s .\n");
        dir.write("en.dic", "1\n" + word + "/S\n");
        dir.write("verb.exc", exception + "\n");
    };
    write_english("house", "went go");
    dir.write("xx.aff", "SET UTF-8\nSFX S Y 1\nSFX S 0 s .\n");
    dir.write("xx.dic", "1\nmouse/S\n");
    const WordStems::Places places = {{dir.path()}, dir.path()};
    const std::string first_read = "houses:house went:go trees: ran: mouses:";
    const std::string read_anew = "houses: went: trees:tree ran:run mouses:";

    auto first = std::make_unique<WordStems>(places);
    EXPECT_EQ(FormsFound(*first, "en"), first_read);
    write_english("tree", "ran run");

    auto second = std::make_unique<WordStems>(places);
    EXPECT_EQ(FormsFound(*second, "en-GB"), first_read) << "the second read the files again";
    EXPECT_EQ(FormsFound(*second, "xx"), "houses: went: trees: ran: mouses:mouse")
        << "another language's files are not read";
    first.reset();
    EXPECT_EQ(FormsFound(*second, "en"), first_read) << "the copy went with its first user";
    auto third = std::make_unique<WordStems>(places);
    EXPECT_EQ(FormsFound(*third, "en"), first_read) << "the copy went with its first user";

    second.reset();
    third.reset();
    WordStems after(places);
    EXPECT_EQ(FormsFound(after, "en"), read_anew) << "the copy stayed after its users went";
}

// A converted dictionary's folder may hold a Hunspell dictionary of its own words' forms; asked
// with that folder, WordStems takes its stems from it in place of the language's installed one,
// with or without that one, and a folder without it (a dictionary converted before) still has
// the installed one's. Both here know "house"; only the installed one knows "mouse".
TEST(WordStems, ADictionarysOwnHunspellDictionaryServesItsFolder)
{
    TempDir system;
    system.write("xx.aff", "SET UTF-8\nSFX S Y 1\nSFX S 0 s .\n");
    system.write("xx.dic", "2\nhouse/S\nmouse/S\n");
    TempDir own;
    own.write("forms.aff", "SET UTF-8\nSFX S Y 1\nSFX S 0 s .\n");
    own.write("forms.dic", "1\nhouse/S\n");
    TempDir converted_before;
    TempDir none;
    struct Case {
        const char* what;
        std::string installed; // the folder of the installed dictionaries
        std::string folder;    // the dictionary's
        const char* found;     // FormsFound's
    };
    const Case cases[] = {
        {"its own beside the installed one", system.path(), own.path(),
         "houses:house went: trees: ran: mouses:"},
        {"its own, the installed one removed", none.path(), own.path(),
         "houses:house went: trees: ran: mouses:"},
        {"converted before: the installed one", system.path(), converted_before.path(),
         "houses:house went: trees: ran: mouses:mouse"},
        {"no folder: the installed one", system.path(), "",
         "houses:house went: trees: ran: mouses:mouse"},
        {"neither", none.path(), converted_before.path(), "houses: went: trees: ran: mouses:"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        WordStems stems({{c.installed}, ""});
        EXPECT_EQ(FormsFound(stems, "xx", c.folder), c.found);
        EXPECT_EQ(stems.problem("xx", c.folder), "");
        // Read behind the caller, the same.
        WordStems prepared({{c.installed}, ""});
        prepared.prepare("xx", c.folder);
        EXPECT_EQ(FormsFound(prepared, "xx", c.folder), c.found);
    }
    // One WordStems asked for two dictionaries of one language keeps each one's sources.
    WordStems both({{system.path()}, ""});
    EXPECT_EQ(Joined(both.stems("xx", "mouses", own.path())), "");
    EXPECT_EQ(Joined(both.stems("xx", "mouses", converted_before.path())), "mouse");
    EXPECT_EQ(Joined(both.stems("xx", "mouses", own.path())), "");
    // Its suggestions are its own words too.
    EXPECT_TRUE(Holds(both.suggestions("xx", "mousr", converted_before.path()), "mouse"));
    EXPECT_FALSE(Holds(both.suggestions("xx", "mousr", own.path()), "mouse"))
        << Joined(both.suggestions("xx", "mousr", own.path()));
}

// prepare reads on a thread of its own: it returns while the reading waits for its .dic, a
// pipe nothing has written yet. Should it wait itself, the watch below writes the pipe after a
// generous deadline, and the test fails instead of hanging.
TEST(WordStems, PrepareReadsBehindTheCaller)
{
    TempDir dir;
    dir.write("xx.aff", "SET UTF-8\nSFX S Y 1\nSFX S 0 s .\n");
    const std::string dic = dir.path() + "/xx.dic";
    ASSERT_EQ(mkfifo(dic.c_str(), 0600), 0);
    const auto write_dic = [&] { std::ofstream(dic) << "1\nhouse/S\n"; };

    std::mutex mutex;
    std::condition_variable changed;
    bool returned = false;
    bool watch_wrote = false;
    std::thread watch([&] {
        std::unique_lock<std::mutex> lock(mutex);
        if (changed.wait_for(lock, std::chrono::duration<double>(60 * vkotest::time_scale()),
                             [&] { return returned; }))
            return;
        watch_wrote = true;
        lock.unlock();
        write_dic();
    });
    WordStems stems({{dir.path()}, dir.path()});
    stems.prepare("xx");
    {
        const std::lock_guard<std::mutex> lock(mutex);
        returned = true;
    }
    changed.notify_all();
    watch.join();
    EXPECT_FALSE(watch_wrote) << "prepare waited for the dictionary to be read";
    if (!watch_wrote)
        write_dic(); // opens once the reading thread has the pipe open
    EXPECT_EQ(Joined(stems.stems("xx", "houses")), "house");
}

// Several languages read side by side, as a set of dictionaries in several languages has
// them read, again and again: each finds its stems, and Hunspell's table shared by them all is
// neither leaked (LeakSanitizer) nor freed under one still reading (AddressSanitizer).
TEST(WordStems, LanguagesReadSideBySideShareHunspellsTableSafely)
{
    TempDir dir;
    const std::vector<std::string> languages = {"xa", "xb", "xc", "xd", "xe", "xf"};
    for (const std::string& language : languages) {
        dir.write(language + ".aff", "SET UTF-8\nSFX S Y 1\nSFX S 0 s .\n");
        dir.write(language + ".dic", "1\nhouse/S\n");
    }
    for (int round = 0; round < 40; ++round) {
        SCOPED_TRACE(round);
        WordStems stems({{dir.path()}, ""});
        for (const std::string& language : languages)
            stems.prepare(language);
        for (const std::string& language : languages)
            EXPECT_EQ(Joined(stems.stems(language, "houses")), "house") << language;
    }
}

} // namespace
