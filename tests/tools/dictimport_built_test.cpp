// Tests of a built conversion kept on the disk: taken up, it writes the very files its build
// wrote; a file of other sources, cut short or damaged is refused whole.
#include "tools/dictimport/built_conversion.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include <zlib.h>

#include "tools/dictimport/sources.h"
#include "tools/importfixture/fixture_writer.h"
#include "tools/importfixture/japanese_dictionary.h"

#include "../support/temp_dir.h"

namespace fs = std::filesystem;

namespace {

// The bytes of a kept file before its checksum, with the checksum that holds for them: a file
// changed so made is refused by what it says, not by its checksum.
std::string with_checksum(std::string bytes)
{
    const uLong crc = crc32_z(crc32_z(0, nullptr, 0),
                              reinterpret_cast<const Bytef*>(bytes.data()), bytes.size());
    for (int i = 0; i < 4; ++i)
        bytes.push_back(static_cast<char>(crc >> (8 * i)));
    return bytes;
}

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
        // A head word left out, counted by its script in the summary.
        importfixture::DictdDatabase control;
        control.bodies = {"Word\n   A word.\n", "Bad\x01word\n   A head word no one can type.\n"};
        control.lines = {{"word", 0}, {"bad\x01word", 1}};
        ASSERT_TRUE(importfixture::write_dictd(file("control"), "control", control));
    }
    std::string file(const std::string& name) const { return itsDir.path() + "/" + name; }
    test_support::TempDir itsDir{"vko_built_"};
};

TEST_F(BuiltConversion, TakenUpItWritesTheFilesItsBuildWrites)
{
    for (const char* source_path : {"dictd/fixture.index", "stardict/fixture-sd/fixture-sd.ifo",
                                    "jpn/jpn-eng.index", "control/control.index"}) {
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
        if (source.name == "control") {
            EXPECT_NE(summary.find("(control characters: 1)"), std::string::npos) << summary;
        }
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
    const std::string body = whole.substr(0, whole.size() - 4);
    ASSERT_EQ(with_checksum(body), whole);
    // An older converter's file holds its own checksum; only its first line tells it.
    std::string older = body;
    older[whole.find('\n') - 1] = '1';
    older = with_checksum(older);
    // The header's length (after the first line and the stamp's length and bytes) made far
    // more than the file holds.
    const std::size_t header_at = whole.find('\n') + 1 + 1 + std::string("stamp\n").size();
    std::size_t header_end = header_at;
    while (static_cast<unsigned char>(body[header_end]) & 0x80)
        ++header_end;
    const std::string huge_length = {'\x80', '\x80', '\x80', '\x80', '\x80',
                                     '\x80', '\x80', '\x80', '\x10'}; // 2^60
    const std::string past_end = with_checksum(
        body.substr(0, header_at) + huge_length + body.substr(header_end + 1));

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
        {"a length past its end", "stamp\n", [&] { itsDir.write("case", past_end); }},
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
    // Nor does one whose entry's text cannot be read back from the store that held it.
    dictimport::Conversion unreadable;
    unreadable.source.entries.emplace_back();
    unreadable.source.entries.back().head_word = "lost";
    unreadable.source.entries.back().stored_size = 10;
    EXPECT_FALSE(dictimport::keep_built_conversion(unreadable, "stamp\n", file("kept3"),
                                                   file("kept3.writing"), &error));
    EXPECT_FALSE(fs::exists(file("kept3")));
    EXPECT_FALSE(fs::exists(file("kept3.writing")));
}

} // namespace
