// Tests of a built conversion kept on the disk: taken up, it writes the very files its build
// wrote; a file of other sources, cut short or damaged is refused whole.
#include "tools/dictimport/built_conversion.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "tools/dictimport/sources.h"
#include "tools/importfixture/fixture_writer.h"
#include "tools/importfixture/japanese_dictionary.h"

#include "../support/temp_dir.h"

namespace fs = std::filesystem;

namespace {

// Builds the one dictionary at path, without espeak-ng.
bool build(const std::string& path, const std::string& work, dictimport::SourceDictionary* source,
           dictimport::Conversion* conversion, std::string* error)
{
    const dictimport::Located located = dictimport::locate_sources(path);
    if (located.found.size() != 1)
        return false;
    *source = located.found[0];
    dictimport::LoadedDictionary loaded;
    dictimport::ConvertOptions options;
    options.speech = false;
    options.work_dir = work;
    return dictimport::load_dictionary(*source, &loaded, error) &&
           dictimport::build_conversion(*source, &loaded, options, conversion, error);
}

class BuiltConversion : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::string error;
        ASSERT_TRUE(importfixture::write_all(itsDir.path(), &error)) << error;
        // Text enough that the build keeps its entries' field streams in a file.
        ASSERT_TRUE(importfixture::write_dictd(file("jpn"), "jpn-eng",
                                               importfixture::japanese_dictionary(5000), 58315));
    }
    std::string file(const std::string& name) const { return itsDir.path() + "/" + name; }
    test_support::TempDir itsDir{"vko_built_"};
};

TEST_F(BuiltConversion, TakenUpItWritesTheFilesItsBuildWrites)
{
    for (const char* source_path : {"dictd/fixture.index", "stardict/fixture-sd/fixture-sd.ifo",
                                    "jpn/jpn-eng.index"}) {
        SCOPED_TRACE(source_path);
        dictimport::SourceDictionary source;
        dictimport::Conversion built;
        std::string error;
        ASSERT_TRUE(build(file(source_path), itsDir.path(), &source, &built, &error)) << error;
        EXPECT_EQ(built.source.field_store != nullptr, source.name == "jpn-eng");
        ASSERT_TRUE(dictimport::keep_built_conversion(built, "stamp\n", file("kept"),
                                                      file("kept.writing"), &error))
            << error;
        EXPECT_FALSE(fs::exists(file("kept.writing")));
        dictimport::Conversion taken;
        ASSERT_TRUE(dictimport::take_built_conversion(file("kept"), "stamp\n", &taken));

        const std::string summary = dictimport::summary_text(built, source);
        EXPECT_EQ(dictimport::summary_text(taken, source), summary);
        EXPECT_EQ(dictimport::left_out_text(taken.summary),
                  dictimport::left_out_text(built.summary));
        std::vector<std::string> written;
        for (auto [conversion, folder] : {std::pair{&built, "from-build"}, {&taken, "taken-up"}}) {
            fs::create_directories(file(folder));
            const std::string name = std::string(folder) + "/" + source.name;
            ASSERT_TRUE(dictimport::write_conversion(conversion, file(name), &error)) << error;
            written.push_back(itsDir.read(name + ".cmp") + itsDir.read(name + ".ndx") +
                              dictimport::description_text(*conversion, source, "./"));
        }
        EXPECT_GT(written[0].size(), 1000u);
        EXPECT_TRUE(written[0] == written[1]) << "the files written differ";
        fs::remove_all(file("from-build"));
        fs::remove_all(file("taken-up"));
    }
}

TEST_F(BuiltConversion, AFileNotWholeOrOfOtherSourcesIsRefused)
{
    dictimport::SourceDictionary source;
    dictimport::Conversion built;
    std::string error;
    ASSERT_TRUE(build(file("dictd/fixture.index"), itsDir.path(), &source, &built, &error))
        << error;
    ASSERT_TRUE(
        dictimport::keep_built_conversion(built, "stamp\n", file("kept"), file("tmp"), &error));
    const std::string whole = itsDir.read("kept");
    ASSERT_GT(whole.size(), 1000u);
    std::string flipped = whole;
    flipped[whole.size() / 2] ^= 0x20;
    std::string older = whole;
    older[whole.find('\n') - 1] = '1';

    struct Case {
        const char* what;
        std::string stamp;          // asked for
        std::function<void()> make; // makes the file "case"
    };
    const Case cases[] = {
        {"of other source files", "other stamp\n", [&] { itsDir.write("case", whole); }},
        {"cut short by a byte", "stamp\n",
         [&] { itsDir.write("case", whole.substr(0, whole.size() - 1)); }},
        {"cut at its middle", "stamp\n",
         [&] { itsDir.write("case", whole.substr(0, whole.size() / 2)); }},
        {"a byte changed", "stamp\n", [&] { itsDir.write("case", flipped); }},
        {"an older converter's", "stamp\n", [&] { itsDir.write("case", older); }},
        {"empty", "stamp\n", [&] { itsDir.write("case", ""); }},
        {"a folder", "stamp\n", [&] { fs::create_directory(file("case")); }},
        {"a FIFO, not waited on", "stamp\n", [&] { mkfifo(file("case").c_str(), 0644); }},
        {"a link to a whole file, not followed", "stamp\n",
         [&] { fs::create_symlink(file("kept"), file("case")); }},
        {"missing", "stamp\n", [] {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove_all(file("case"));
        c.make();
        dictimport::Conversion taken;
        taken.about = "left from before";
        EXPECT_FALSE(dictimport::take_built_conversion(file("case"), c.stamp, &taken));
        EXPECT_TRUE(taken.source.entries.empty() && taken.about.empty())
            << "a refused file leaves nothing taken";
    }
    itsDir.write("case", whole);
    dictimport::Conversion taken;
    EXPECT_TRUE(dictimport::take_built_conversion(file("case"), "stamp\n", &taken))
        << "the same bytes, whole, are taken";

    // A file that cannot be written leaves nothing at either name.
    EXPECT_FALSE(dictimport::keep_built_conversion(built, "stamp\n", file("kept2"),
                                                   file("no folder/tmp"), &error));
    EXPECT_NE(error.find("no folder/tmp"), std::string::npos) << error;
    EXPECT_FALSE(fs::exists(file("kept2")));
}

} // namespace
