// Tests that the program's discovery of the system's dictionaries and the converter find
// the same dictionaries in the same folders, under the same names, reading the same files:
// what the program records of a conversion is what the converter made.
#include "app/shell/system_dictionaries.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "app/shell/dictionary_places.h"
#include "tools/dictimport/sources.h"
#include "tools/importfixture/fixture_writer.h"

#include "../../support/temp_dir.h"

namespace {

namespace fs = std::filesystem;

// Name -> the names of the files it is made from, in the order found.
using Found = std::map<std::string, std::vector<std::string>>;

std::vector<std::string> FileNames(const std::vector<std::string>& paths)
{
    std::vector<std::string> names;
    for (const std::string& path : paths)
        names.push_back(fs::path(path).filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

Found ByTheConverter(const std::vector<std::string>& folders)
{
    Found found;
    for (const std::string& folder : folders) {
        const dictimport::Located located = dictimport::locate_sources(folder);
        EXPECT_TRUE(located.failed.empty())
            << located.failed[0].first << ": " << located.failed[0].second;
        for (const dictimport::SourceDictionary& source : located.found) {
            EXPECT_EQ(found.count(source.name), 0u) << source.name << " found twice";
            found[source.name] = FileNames(dictimport::source_files(source));
        }
    }
    return found;
}

Found ByTheProgram(const DictionaryPlaces& places)
{
    Found found;
    for (const SystemDictionary& dictionary : FindSystemDictionaries(places))
        found[dictionary.name] = FileNames(dictionary.files);
    return found;
}

TEST(SystemSources, TheProgramAndTheConverterFindTheSameDictionariesUnderTheSameNames)
{
    test_support::TempDir dir("vko_system_sources_");
    const std::string dictd = dir.path() + "/dictd";
    const std::string stardict = dir.path() + "/stardict";
    const importfixture::DictdDatabase db = importfixture::standard_dictd();
    const importfixture::StarDictDictionary sd = importfixture::standard_stardict();
    // Names that would hide a folder or leave it without a name.
    ASSERT_TRUE(importfixture::write_dictd(dictd, ".x", db));
    ASSERT_TRUE(importfixture::write_dictd(dictd, "", db));
    ASSERT_TRUE(importfixture::write_dictd(dictd, "plain", db));
    // StarDict: in the folder and one folder down, as archives unpack; not in a hidden
    // folder nor deeper; once however many links lead to a folder, and a link back up
    // followed no further.
    ASSERT_TRUE(importfixture::write_stardict(stardict, "top", sd));
    ASSERT_TRUE(importfixture::write_stardict(stardict + "/unpacked", "inner", sd));
    ASSERT_TRUE(importfixture::write_stardict(stardict + "/.hidden", "secret", sd));
    ASSERT_TRUE(importfixture::write_stardict(stardict + "/deep/deeper", "far", sd));
    fs::create_directory_symlink("unpacked", stardict + "/again");
    fs::create_directory_symlink(".", stardict + "/loop");
    // Files beside a dictionary that no conversion reads.
    dir.write("stardict/top.syn.dz", "not read");
    dir.write("stardict/top.idx.dz", "not read");

    DictionaryPlaces places;
    places.dictdFolders = {dictd};
    places.stardictFolders = {stardict};
    const Found program = ByTheProgram(places);
    const Found converter = ByTheConverter({dictd, stardict});
    const Found expected = {
        {"_", FileNames({".dict.dz", ".index"})},
        {"_x", FileNames({".x.dict.dz", ".x.index"})},
        {"plain", FileNames({"plain.dict.dz", "plain.index"})},
        {"top", FileNames({"top.ifo", "top.idx", "top.dict.dz", "top.syn"})},
        {"inner", FileNames({"inner.ifo", "inner.idx", "inner.dict.dz", "inner.syn"})},
    };
    EXPECT_EQ(program, expected);
    EXPECT_EQ(converter, expected);
}

} // namespace
