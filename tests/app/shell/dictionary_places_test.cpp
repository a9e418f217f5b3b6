// Tests of where the descriptions are read from: the working folder, the installation's
// dictionaries and the converted ones, in that order; the user's own description of a name
// winning (but one whose data are gone); the converter's unfinished folders never read; the
// hidden list; and the places of the running program.
#include "app/shell/dictionary_places.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "app/settings/config_dict.h"
#include "vkobase/name_text.h"
#include "vkocoll/ordered.h"

#include "../../support/scoped_env.h"
#include "../../support/temp_dir.h"

namespace {

namespace fs = std::filesystem;

// A working folder of its own for the test: the current directory while it lasts.
class InWorkingFolder {
public:
    InWorkingFolder() : itsOld(fs::current_path()) { fs::current_path(itsDir.path()); }
    ~InWorkingFolder() { fs::current_path(itsOld); }
    const test_support::TempDir& dir() const { return itsDir; }
    std::string path(const std::string& name) const { return itsDir.path() + "/" + name; }

    // A description file at name (its folders made) for the dictionary ref.
    void Describe(const std::string& name, const std::string& ref, const std::string& baseDir) const
    {
        fs::create_directories(fs::path(path(name)).parent_path());
        itsDir.write(name, "ref_name=" + ref + "\nbase_dir=" + baseDir +
                               "\nbase_name=words\nsearch_text=Entry word is...,va\n");
    }
    // The data files a description of base_name "words" names, empty (only their being there
    // counts here).
    void Data(const std::string& folder) const
    {
        fs::create_directories(path(folder));
        itsDir.write(folder + "/words.cmp", "");
        itsDir.write(folder + "/words.ndx", "");
    }

private:
    test_support::TempDir itsDir;
    fs::path itsOld;
};

struct Listed {
    std::string name;
    std::string file;
    std::string baseDir;
    bool operator==(const Listed&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Listed& listed)
{
    return out << listed.name << " from " << listed.file << " at " << listed.baseDir;
}

std::vector<Listed> ListOf(const RWOrdered& descriptions)
{
    std::vector<Listed> listed;
    for (std::size_t i = 0; i < descriptions.entries(); ++i) {
        const auto* d = static_cast<const configDict*>(descriptions[i]);
        listed.push_back({d->ref_name().data(), d->description_file(), d->base_dir().data()});
    }
    return listed;
}

DictionaryPlaces PlacesIn(const InWorkingFolder& work)
{
    DictionaryPlaces places;
    places.installed = work.path("inst");
    return places;
}

TEST(DictionaryPlaces, EveryPlaceIsReadInItsOrderAndTheFirstOfANameIsListed)
{
    InWorkingFolder work;
    work.Describe("mine.dct", "Alpha", "data/");
    work.Describe("inst/demo/demo.dct", "Demo", "data/");
    work.Describe("inst/other/alpha.dct", "Alpha", "data/");
    work.Describe("converted/jargon/jargon.dct", "Jargon", "/abs/jargon/");
    work.Describe("converted/demo/demo.dct", "Demo", "");
    // What a converter cut short leaves: never a reference, however whole it looks.
    work.Describe("converted/.jargon.partial-Ab12Cd/jargon.dct", "Half-made Jargon", "");
    work.Describe("converted/.jargon.partial-Ab12Cd/early.dct", "Jargon", "");
    RWOrdered descriptions;
    const DescriptionsFound found = ReadEveryDescription(PlacesIn(work), &descriptions);
    EXPECT_EQ(ListOf(descriptions),
              (std::vector<Listed>{
                  {"Alpha", "mine.dct", "data/"},
                  {"Demo", work.path("inst/demo/demo.dct"), work.path("inst/demo/data/")},
                  {"Jargon", "converted/jargon/jargon.dct", "/abs/jargon/"}}));
    EXPECT_EQ(found.unusable, std::vector<std::string>{});
    EXPECT_EQ(found.replaced, std::vector<std::string>{}) << "the user's own has its data";
    descriptions.clearAndDestroy();
}

// "Select a reference:" lists the dictionaries by the names it shows, in the collation of a
// language (letters with accents among their base letters, case after the letter), whatever
// the names of their files and folders and whichever place they come from: the same list at
// every start.
TEST(DictionaryPlaces, TheListIsInTheOrderOfTheShownNames)
{
    InWorkingFolder work;
    work.Describe("mine.dct", "Zoology", "data/");
    work.Describe("inst/b/b.dct", "\xC9tymologie", "data/");  // Windows-1252
    work.Describe("converted/aaa/a.dct", "Zebra", "");
    work.Describe("converted/ccc/c.dct", "apple words", "");
    work.Describe("converted/zzz/z.dct", "Beta", "");
    fs::create_directories(work.path("converted/yyy"));
    work.dir().write("converted/yyy/y.dct",
                     "text_encoding=UTF-8\nref_name=\xC3\xA9l\xC3\xA9ments\nbase_dir=\n"
                     "base_name=words\nsearch_text=Entry word is...,va\n");
    RWOrdered descriptions;
    ReadEveryDescription(PlacesIn(work), &descriptions);
    std::vector<std::string> names;
    for (const Listed& listed : ListOf(descriptions))
        names.push_back(vkobase::name_text::unmarked(listed.name));  // a UTF-8 one is marked
    EXPECT_EQ(names, (std::vector<std::string>{"apple words", "Beta", "\xC3\xA9l\xC3\xA9ments",
                                               "\xC9tymologie", "Zebra", "Zoology"}));
    descriptions.clearAndDestroy();
}

TEST(DictionaryPlaces, AFileLeftOutElsewhereIsNamedByItsPath)
{
    InWorkingFolder work;
    work.Describe("inst/demo/demo.dct", "Demo", "data/");
    work.dir().write("inst/demo/broken.dct", "ref_name=Broken\n");
    RWOrdered descriptions;
    const DescriptionsFound found = ReadEveryDescription(PlacesIn(work), &descriptions);
    EXPECT_EQ(found.unusable,
              std::vector<std::string>{work.path("inst/demo/broken.dct") +
                                       ": no base_name line (the name of its data files)"});
    descriptions.clearAndDestroy();
}

// A description an older launcher copied into the working folder names the installation's old
// place: while its data are not there and the installation's are, the installed one is listed,
// and the user reads which file was passed over.
TEST(DictionaryPlaces, TheUsersOwnWhoseDataAreGoneGivesWayToTheInstalledOne)
{
    struct Case {
        const char* why;
        bool ownData;
        bool installedData;
        std::string listedFrom;
    };
    const Case cases[] = {
        {"the user's own data are gone", false, true, "inst/demo/demo.dct"},
        {"both are there: the user's own wins", true, true, "demo.dct"},
        {"neither is there: the user's own stays, to be told when opened", false, false,
         "demo.dct"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        InWorkingFolder work;
        work.Describe("demo.dct", "Demo", work.path("old/data/"));
        work.Describe("inst/demo/demo.dct", "Demo", "data/");
        if (c.ownData)
            work.Data("old/data");
        if (c.installedData)
            work.Data("inst/demo/data");
        RWOrdered descriptions;
        const DescriptionsFound found = ReadEveryDescription(PlacesIn(work), &descriptions);
        ASSERT_EQ(descriptions.entries(), 1u);
        const std::string file =
            static_cast<const configDict*>(descriptions[0])->description_file();
        EXPECT_EQ(file, c.listedFrom == "demo.dct" ? c.listedFrom : work.path(c.listedFrom));
        if (c.listedFrom == "demo.dct")
            EXPECT_EQ(found.replaced, std::vector<std::string>{});
        else
            EXPECT_EQ(found.replaced,
                      std::vector<std::string>{
                          "demo.dct (base_dir=" + work.path("old/data/") +
                          ", base_name=words): its data files are not there; " +
                          work.path("inst/demo/demo.dct") + " is used in its place"});
        descriptions.clearAndDestroy();
    }
    // Only the user's own gives way: an installed one whose data are gone stays before a
    // converted one of its name, to be told when it is opened.
    InWorkingFolder work;
    work.Describe("inst/demo/demo.dct", "Demo", "data/");
    work.Describe("converted/demo/demo.dct", "Demo", "data/");
    work.Data("converted/demo/data");
    RWOrdered descriptions;
    const DescriptionsFound found = ReadEveryDescription(PlacesIn(work), &descriptions);
    ASSERT_EQ(descriptions.entries(), 1u);
    EXPECT_EQ(static_cast<const configDict*>(descriptions[0])->description_file(),
              work.path("inst/demo/demo.dct"));
    EXPECT_EQ(found.replaced, std::vector<std::string>{});
    descriptions.clearAndDestroy();
}

TEST(DictionaryPlaces, TheHiddenListHidesOthersButNeverTheUsersOwn)
{
    InWorkingFolder work;
    work.Describe("mine.dct", "Mine", "data/");
    work.Describe("inst/demo/demo.dct", "Demo", "data/");
    work.Describe("inst/more/more.dct", "More", "data/");
    work.Describe("converted/jargon/jargon.dct", "Jargon", "");
    const auto names = [&work] {
        RWOrdered descriptions;
        const DescriptionsFound found = ReadEveryDescription(PlacesIn(work), &descriptions);
        std::vector<std::string> listed;
        for (const Listed& l : ListOf(descriptions))
            listed.push_back(l.name);
        descriptions.clearAndDestroy();
        EXPECT_EQ(found.hiddenProblem, "");
        return listed;
    };
    EXPECT_EQ(names(), (std::vector<std::string>{"Demo", "Jargon", "Mine", "More"}));
    // Comments, blank lines, indentation and CR LF line ends; names are exact.
    work.dir().write("Hidden.kq", "; hidden dictionaries\r\nDemo\r\n\r\n  Jargon\r\nMine\nmore\n");
    EXPECT_EQ(names(), (std::vector<std::string>{"Mine", "More"}));
    // Taken out of the list, a dictionary comes back.
    work.dir().write("Hidden.kq", "Jargon\n");
    EXPECT_EQ(names(), (std::vector<std::string>{"Demo", "Mine", "More"}));
    fs::remove(work.path("Hidden.kq"));
    EXPECT_EQ(names(), (std::vector<std::string>{"Demo", "Jargon", "Mine", "More"}));
    // A converted dictionary named in another script is listed marked, and hidden by its
    // name as the user writes it, in UTF-8.
    const std::string greek = "\xCE\x95\xCE\xBB\xCE\xBB\xCE\xB7\xCE\xBD\xCE\xB9\xCE\xBA\xCE\xAC";
    fs::create_directories(work.path("converted/greek"));
    work.dir().write("converted/greek/greek.dct",
                     "text_encoding=UTF-8\nref_name=" + greek +
                         "\nbase_name=words\nsearch_text=Entry word is...,va\n");
    EXPECT_EQ(names(), (std::vector<std::string>{"Demo", "Jargon", "Mine", "More",
                                                 vkobase::name_text::marked(greek)}));
    work.dir().write("Hidden.kq", greek + "\n");
    EXPECT_EQ(names(), (std::vector<std::string>{"Demo", "Jargon", "Mine", "More"}));
}

TEST(DictionaryPlaces, AHiddenListThatCannotBeReadIsToldAndHidesNone)
{
    InWorkingFolder work;
    work.Describe("inst/demo/demo.dct", "Demo", "data/");
    fs::create_directory(work.path("Hidden.kq"));
    RWOrdered descriptions;
    const DescriptionsFound found = ReadEveryDescription(PlacesIn(work), &descriptions);
    EXPECT_EQ(found.hiddenProblem, "a folder");
    EXPECT_EQ(descriptions.entries(), 1u);
    descriptions.clearAndDestroy();
}

// The system's folders: the user's StarDict folder first, then each data folder in the order
// $XDG_DATA_DIRS gives (relative ones are none), by default /usr/local/share and /usr/share.
TEST(DictionaryPlaces, TheSystemsFoldersFollowXdgDataDirs)
{
    const test_support::ScopedEnv dataDirs("XDG_DATA_DIRS");
    const test_support::ScopedEnv home("HOME");
    home.Set("/home/user");
    struct Case {
        const char* dirs; // null: unset
        std::vector<std::string> dictd;
        std::vector<std::string> stardict;
    };
    const Case cases[] = {
        {nullptr,
         {"/usr/local/share/dictd", "/usr/share/dictd"},
         {"/home/user/.stardict/dic", "/usr/local/share/stardict/dic", "/usr/share/stardict/dic"}},
        {"",
         {"/usr/local/share/dictd", "/usr/share/dictd"},
         {"/home/user/.stardict/dic", "/usr/local/share/stardict/dic", "/usr/share/stardict/dic"}},
        {"/opt/share:relative/share::/srv",
         {"/opt/share/dictd", "/srv/dictd"},
         {"/home/user/.stardict/dic", "/opt/share/stardict/dic", "/srv/stardict/dic"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.dirs != nullptr ? c.dirs : "unset");
        if (c.dirs != nullptr)
            dataDirs.Set(c.dirs);
        else
            unsetenv("XDG_DATA_DIRS");
        const DictionaryPlaces places = DictionaryPlaces::ForThisProgram();
        EXPECT_EQ(places.dictdFolders, c.dictd);
        EXPECT_EQ(places.stardictFolders, c.stardict);
        // A test program is no installed program, and has no converter beside it.
        EXPECT_EQ(places.installed, "");
        EXPECT_EQ(places.converter, "");
        EXPECT_EQ(places.converted, "converted");
    }
}

} // namespace
