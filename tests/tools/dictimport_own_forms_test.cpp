// Tests of the Hunspell dictionary a conversion writes beside a dictionary of its own words'
// forms: which lines of the language's .dic it keeps (a small .dic written here, in an
// encoding of its own), and a conversion that writes it into the converted folder, where a
// look-up finds a form's head word through it with no installed dictionary beside it.
#include "tools/dictimport/own_forms.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "engine/dict_files.h"
#include "engine/hunspell_dictionary.h"
#include "engine/word_stems.h"
#include "tools/dictimport/import_run.h"
#include "tools/importfixture/fixture_writer.h"

#include "../support/temp_dir.h"

namespace {

using test_support::TempDir;

// The language's .dic as lines and whether the dictionary's own keeps each.
struct DicLine {
    const char* line; // in ISO 8859-1, the .aff's encoding
    bool kept;
    const char* why;
};

const DicLine kDicLines[] = {
    {"baum/S", true, "a head word"},
    {"tisch/S", false, "no word of the dictionary"},
    {"haus/S", true, "a head word in another case (\"Haus\")"},
    {"ging po:verb st:gehen", true, "its stem a head word"},
    {"tanne/S", false, "after a line whose stem is kept, with no stem of its own"},
    {"gehen  po:verb", true, "a head word two blanks before its field"},
    {"zu hause", true, "a head word of two words"},
    {"lief po:verb st:laufen", false, "its stem no word of the dictionary"},
    {"h\xE4user/S", true, "a head word past ASCII, in the .aff's encoding"},
    {"cafe", true, "a head word with its accent left aside (\"Caf\xC3\xA9\")"},
    {"eiche/S", true, "a word the word list lists for an entry"},
    {"ranke/S", true, "a word of the word list's shared words"},
    {"ranken", false, "a word of the texts' shared words only"},
};

// A dictionary whose word list holds the words kDicLines keeps, in UTF-8 or Windows-1252.
dictwriter::DictionarySource Source(bool utf8)
{
    dictwriter::DictionarySource source;
    for (const char* head :
         {"baum", "Haus[2]", "gehen", "H\xC3\xA4user", "Caf\xC3\xA9", "zu Hause"}) {
        dictwriter::SourceEntry entry;
        entry.head_word = head;
        if (!utf8) {
            std::string& word = entry.head_word;
            if (const auto at = word.find("\xC3\xA4"); at != std::string::npos)
                word.replace(at, 2, "\xE4");
            if (const auto at = word.find("\xC3\xA9"); at != std::string::npos)
                word.replace(at, 2, "\xE9");
        }
        source.entries.push_back(entry);
    }
    source.entries[0].terms = {{"va", "eiche"}, {"df", "tisch"}};
    source.shared_terms.codes = {"va", "df"};
    source.shared_terms.add(0, "ranke");
    source.shared_terms.add(1, "ranken");
    return source;
}

TEST(DictimportOwnForms, KeepsTheLinesOfTheDictionarysWordsAndTheirStems)
{
    TempDir installed;
    const std::string aff = "SET ISO8859-1\nSFX S Y 1\nSFX S 0 s .\n";
    installed.write("de_DE.aff", aff);
    std::string dic = std::to_string(std::size(kDicLines)) + "\n";
    std::string kept;
    std::size_t kept_lines = 0;
    for (const DicLine& line : kDicLines) {
        dic += std::string(line.line) + "\n";
        if (line.kept) {
            kept += std::string(line.line) + "\n";
            ++kept_lines;
        }
    }
    installed.write("de_DE.dic", dic);
    for (const bool utf8 : {true, false}) {
        SCOPED_TRACE(utf8 ? "a UTF-8 dictionary" : "a Windows-1252 dictionary");
        TempDir folder;
        std::size_t lines = 0;
        std::string error;
        ASSERT_TRUE(dictimport::write_own_forms(Source(utf8), utf8, "de", folder.path(), &lines,
                                                &error, {installed.path()}))
            << error;
        EXPECT_EQ(lines, kept_lines);
        EXPECT_EQ(folder.read(dictfiles::kOwnFormsAff), aff) << "the affixes as they are";
        const std::string written = folder.read(dictfiles::kOwnFormsDic);
        EXPECT_EQ(written, std::to_string(kept_lines) + "\n" + kept);
        for (const DicLine& line : kDicLines)
            EXPECT_EQ(written.find(std::string("\n") + line.line + "\n") != std::string::npos,
                      line.kept)
                << line.line << ": " << line.why;
    }
}

// Nothing is written where no look-up would ask it: a language without an installed
// dictionary, a dictionary none of whose words the language's knows.
TEST(DictimportOwnForms, WritesNothingWhereNoFormIsFound)
{
    TempDir installed;
    installed.write("de_DE.aff", "SET UTF-8\n");
    installed.write("de_DE.dic", "1\ntisch\n");
    struct Case {
        const char* what;
        const char* language;
    };
    const Case cases[] = {
        {"no installed dictionary of the language", "nl"},
        {"no word of the dictionary in the language's", "de"},
        {"no language", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir folder;
        std::size_t lines = 1;
        std::string error;
        EXPECT_TRUE(dictimport::write_own_forms(Source(true), true, c.language, folder.path(),
                                                &lines, &error, {installed.path()}))
            << error;
        EXPECT_EQ(lines, 0u);
        EXPECT_TRUE(folder.names().empty());
    }
}

// A conversion writes the pair beside the dictionary's data: the installed .aff as it is, and
// of the installed .dic the lines of its words ("Haus", "gehen", in any case); a form of one
// ("Hauses") finds it through them alone.
TEST(DictimportOwnForms, AConversionWritesThemBesideTheDictionary)
{
    const std::optional<HunspellFiles> german =
        find_hunspell_files("de", installed_hunspell_folders());
    ASSERT_TRUE(german.has_value()) << "no Hunspell dictionary of German in /usr/share/hunspell";
    TempDir dir;
    importfixture::DictdDatabase db;
    db.bodies = {"Haus\n house\n", "gehen\n to go\n"};
    db.lines = {{"haus", 0}, {"gehen", 1}};
    ASSERT_TRUE(importfixture::write_dictd(dir.path(), "freedict-deu-eng", db));
    dictimport::ImportOptions options;
    options.into = dir.path() + "/converted";
    options.summary = false;
    options.speech = false;
    std::ostringstream summary;
    ASSERT_EQ(dictimport::run_import({dir.path() + "/freedict-deu-eng.index"}, options, summary),
              dictimport::kAllConverted)
        << summary.str();
    const std::string folder = options.into + "/freedict-deu-eng";
    const auto read = [](const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    };
    EXPECT_EQ(read(folder + "/" + dictfiles::kOwnFormsAff), read(german->aff));
    std::istringstream dic(read(folder + "/" + dictfiles::kOwnFormsDic));
    std::string line;
    std::getline(dic, line);
    const std::size_t count = std::stoul(line);
    std::vector<std::string> words;
    while (std::getline(dic, line)) {
        std::string word = line.substr(0, line.find_first_of("/\t "));
        if (!word.empty())
            word[0] = static_cast<char>(std::tolower(static_cast<unsigned char>(word[0])));
        words.push_back(word);
    }
    EXPECT_EQ(words.size(), count) << "its first line counts its lines";
    for (const std::string& word : words)
        EXPECT_TRUE(word == "haus" || word == "gehen") << word;
    for (const char* word : {"haus", "gehen"})
        EXPECT_NE(std::find(words.begin(), words.end(), word), words.end()) << word;

    WordStems alone({{dir.path() + "/none"}, ""});
    const std::vector<std::string> stems = alone.stems("de", "Hauses", folder);
    EXPECT_NE(std::find(stems.begin(), stems.end(), "Haus"), stems.end())
        << "Hauses: " << stems.size() << " stems";
}

// The .aff names the .dic's encoding on its SET line wherever that line stands and however it
// is set off: a UTF-8 word of the .dic ("häuser") is read as UTF-8 and kept, never taken for
// ISO 8859-1 bytes. A write that fails is told, not taken for a pair written.
TEST(DictimportOwnForms, ReadsTheEncodingTheAffNamesAndTellsAFailedWrite)
{
    struct Case {
        const char* why;
        const char* aff;
    };
    const Case cases[] = {
        {"SET on the first line", "SET UTF-8\n"},
        {"after a byte order mark", "\xEF\xBB\xBFSET UTF-8\n"},
        {"after a comment and another setting",
         "# Deutsch\nTRY esianrtolcdugmphbyfvkwz\nSET UTF-8\n"},
        {"set off by a tab", "SET\tUTF-8\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        TempDir installed;
        installed.write("de_DE.aff", c.aff);
        installed.write("de_DE.dic", "2\nh\xC3\xA4user/S\ntisch/S\n");
        TempDir folder;
        std::size_t lines = 0;
        std::string error;
        ASSERT_TRUE(dictimport::write_own_forms(Source(true), true, "de", folder.path(), &lines,
                                                &error, {installed.path()}))
            << error;
        EXPECT_EQ(folder.read(dictfiles::kOwnFormsDic), "1\nh\xC3\xA4user/S\n");
    }
    TempDir installed;
    installed.write("de_DE.aff", "SET UTF-8\n");
    installed.write("de_DE.dic", "1\nbaum/S\n");
    TempDir folder;
    std::size_t lines = 0;
    std::string error;
    EXPECT_FALSE(dictimport::write_own_forms(Source(true), true, "de", folder.path() + "/gone",
                                             &lines, &error, {installed.path()}));
    EXPECT_NE(error.find("cannot write"), std::string::npos) << error;
}

// The installed dictionary of a language without a region is its likely region's ("en" is
// en_US where en_GB is installed too), and a folder holding only one file of a pair is passed
// over for the next that holds both.
TEST(DictimportOwnForms, FindsTheLanguagesLikelyRegionAndWholePairs)
{
    TempDir half;
    half.write("de_DE.aff", "SET UTF-8\n");
    TempDir whole;
    for (const char* name : {"de_DE", "en_GB", "en_US"}) {
        whole.write(std::string(name) + ".aff", "SET UTF-8\n");
        whole.write(std::string(name) + ".dic", "1\nbaum\n");
    }
    const std::optional<HunspellFiles> english = find_hunspell_files("en", {whole.path()});
    ASSERT_TRUE(english.has_value());
    EXPECT_EQ(english->name, "en_US");
    const std::optional<HunspellFiles> german =
        find_hunspell_files("de", {half.path(), whole.path()});
    ASSERT_TRUE(german.has_value());
    EXPECT_EQ(german->dic, whole.path() + "/de_DE.dic");
}

} // namespace
