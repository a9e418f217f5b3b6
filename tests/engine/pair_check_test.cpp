// Tests of the checks a dictionary pair passes when the program opens it: a pair the
// writer made opens; a pair damaged in each of the ways a cut copy, a bad disc or stray
// bytes damage it is refused with the file named, and the pair open before stays open.
#include "engine/pair_check.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <string_view>

#include "engine/engine.h"
#include "engine/report.h"
#include "index_fixture.h"
#include "tests/support/asked_dictionary.h"

namespace {

namespace fs = std::filesystem;
using index_fixture::TempDir;

// Enough entries, with long enough texts, that both files span many blocks.
dictwriter::DictionarySource Source()
{
    dictwriter::DictionarySource source;
    // The first entry of each block takes its head word's start from the header.
    source.header = "a header the entries share: word1";
    for (int i = 0; i < 400; ++i) {
        const std::string head = "word" + std::to_string(1000 + i);
        dictwriter::SourceEntry e = index_fixture::entry(head, {{"df", "meaning" + std::to_string(i % 37)}});
        std::mt19937 bits(static_cast<unsigned>(i));
        std::string text;
        for (int k = 0; k < 60; ++k)
            text += std::to_string(bits()) + " ";
        e.fields = dictwriter::encode_field_stream({{0xD8, head}, {0xEC, text}});
        source.entries.push_back(e);
    }
    return source;
}

std::string ReadAll(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void WriteAll(const std::string& path, const std::string& bytes)
{
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

// Overwrites count bytes at offset with random ones.
void Scribble(const std::string& path, std::size_t offset, std::size_t count)
{
    std::string bytes = ReadAll(path);
    std::mt19937 random(7);
    for (std::size_t i = offset; i < offset + count && i < bytes.size(); ++i)
        bytes[i] = static_cast<char>(random());
    WriteAll(path, bytes);
}

std::uint32_t IndexStart(Dictionary& dictionary, const char* code)
{
    std::uint32_t start = 0;
    std::uint32_t end = 0;
    EXPECT_TRUE(find_descriptor(dictionary.State(), code, &start, &end));
    return start;
}

TEST(PairCheck, ADamagedPairIsRefusedNamingItsFileAndThePairBeforeStaysOpen)
{
    TempDir dir;
    const dictwriter::WrittenDictionary good = index_fixture::write(Source(), dir, "good");
    const std::string folder = dir.path() + "/";
    std::string problem = "not opened";
    const std::unique_ptr<Dictionary> good_pair = Dictionary::Open(folder.c_str(), "good", &problem);
    ASSERT_NE(good_pair, nullptr) << problem;
    EXPECT_EQ(problem, "");
    std::uint32_t va_start = 0;
    good_pair->Ask([&] { va_start = IndexStart(*good_pair, "va"); });
    ASSERT_GT(fs::file_size(dir.file("good.cmp")), 16384u);
    ASSERT_GE(fs::file_size(dir.file("good.ndx")), 8192u);

    struct Case {
        const char* why;
        void (*damage)(const std::string& base, std::uint32_t va_start);
        const char* file;     // the file the problem names
        const char* problem;  // what it says of it
    };
    const Case cases[] = {
        {"a data file cut to 4 KiB",
         [](const std::string& base, std::uint32_t) { fs::resize_file(base + ".cmp", 4096); }, ".cmp",
         "the file is cut short"},
        {"an index file whose first 4 KiB are random",
         [](const std::string& base, std::uint32_t) { Scribble(base + ".ndx", 0, 4096); }, ".ndx",
         "the descriptor table is damaged"},
        {"random bytes over the start of the va index",
         [](const std::string& base, std::uint32_t va) { Scribble(base + ".ndx", va, 512); }, ".ndx",
         "the \"va\" index is damaged"},
        {"random bytes over the data file's header",
         [](const std::string& base, std::uint32_t) { Scribble(base + ".cmp", 2, Source().header.size()); },
         ".cmp", "its header is damaged (the text of \"word1"},
        {"random bytes over the data file's blocks",
         [](const std::string& base, std::uint32_t) { Scribble(base + ".cmp", 2 + Source().header.size(), 1 << 20); },
         ".cmp", "the file is damaged (the head words of "},
        {"an index file cut short",
         [](const std::string& base, std::uint32_t) { fs::resize_file(base + ".ndx", 2048); }, ".ndx",
         "index runs outside the file"},
        {"a folder in the data file's place",
         [](const std::string& base, std::uint32_t) {
             fs::remove(base + ".cmp");
             fs::create_directory(base + ".cmp");
         },
         ".cmp", "a folder, not a data file"},
        {"no data file", [](const std::string& base, std::uint32_t) { fs::remove(base + ".cmp"); }, ".cmp",
         "cannot open"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        fs::remove_all(dir.file("bad.cmp"));
        fs::copy_file(dir.file("good.cmp"), dir.file("bad.cmp"));
        fs::copy_file(dir.file("good.ndx"), dir.file("bad.ndx"), fs::copy_options::overwrite_existing);
        c.damage(dir.file("bad"), va_start);

        EXPECT_EQ(Dictionary::Open(folder.c_str(), "bad", &problem), nullptr);
        EXPECT_NE(problem.find(dir.file(std::string("bad") + c.file)), std::string::npos) << problem;
        EXPECT_NE(problem.find(c.problem), std::string::npos) << problem;
        // The good dictionary is still open, and reads.
        EXPECT_EQ(good_pair->LookUpWord("word1005"), good.hw_offsets[5]);
    }
}

// A pair that is whole but does not belong together, or lacks an index the description's
// search types name, is refused naming the index file.
TEST(PairCheck, AnIndexThatDoesNotFitItsDataOrLacksASearchIndexIsRefused)
{
    TempDir dir;
    const dictwriter::WrittenDictionary good = index_fixture::write(Source(), dir, "good");
    dictwriter::DictionarySource other;
    other.header = "another dictionary";
    for (int i = 0; i < 300; ++i)
        other.entries.push_back(index_fixture::entry("other" + std::to_string(5000 + i),
                                                     {{"df", "sense" + std::to_string(i)}}));
    index_fixture::write(other, dir, "other");
    const std::string folder = dir.path() + "/";
    std::string problem;
    const std::unique_ptr<Dictionary> good_pair =
        Dictionary::Open(folder.c_str(), "good", {"va", "df"}, &problem);
    ASSERT_NE(good_pair, nullptr) << problem;

    fs::copy_file(dir.file("good.cmp"), dir.file("mixed.cmp"));
    fs::copy_file(dir.file("other.ndx"), dir.file("mixed.ndx"));
    EXPECT_EQ(Dictionary::Open(folder.c_str(), "mixed", &problem), nullptr);
    EXPECT_EQ(problem, dir.file("mixed.ndx") + ": it does not belong with the data file " +
                           dir.file("mixed.cmp") + " (its head words lead to no entries there)");

    EXPECT_EQ(Dictionary::Open(folder.c_str(), "good", {"va", "sc"}, &problem), nullptr);
    EXPECT_EQ(problem, dir.file("good.ndx") +
                           ": it has no \"sc\" index, which a search type of the description names");
    EXPECT_EQ(good_pair->LookUpWord("word1005"), good.hw_offsets[5]) << "the good pair stays open";
}

// Random bytes written over the head-word index after the pair opened: every word looked up
// is found or the damage is reported, naming the index; none is simply not there.
TEST(PairCheck, RandomBytesOverAnOpenIndexAreReportedAsDamageNotAsNothingFound)
{
    TempDir dir;
    const dictwriter::WrittenDictionary good = index_fixture::write(Source(), dir, "good");
    const std::string folder = dir.path() + "/";
    std::string problem;
    const std::unique_ptr<Dictionary> pair = Dictionary::Open(folder.c_str(), "good", &problem);
    ASSERT_NE(pair, nullptr) << problem;
    std::uint32_t start = 0;
    std::uint32_t end = 0;
    ASSERT_TRUE(
        pair->Ask([&] { return find_descriptor(pair->State(), "hw", &start, &end); }, false));
    ASSERT_GE(end - start, 8 * kBlockSize);
    // The middle of the index; its first and last blocks stay whole.
    Scribble(dir.file("good.ndx"), start + 2 * kBlockSize, end - start - 4 * kBlockSize);
    for (int i = 0; i < 400; ++i) {
        const std::string word = "word" + std::to_string(1000 + i);
        SCOPED_TRACE(word);
        const std::uint32_t found = pair->LookUpWord(word.c_str());
        EXPECT_TRUE(found != 0 || pair->Fault() != nullptr) << "not found, with no damage told";
    }
    ASSERT_NE(pair->Fault(), nullptr);
    EXPECT_EQ(pair->Fault()->file, dir.file("good.ndx"));
}

// Puts the time of change path had (before) back on it, moved on by nanoseconds.
void PutTimeBack(const std::string& path, const struct stat& before, long nanoseconds)
{
    timespec times[2] = {before.st_atim, before.st_mtim};
    times[1].tv_nsec += nanoseconds;
    ASSERT_EQ(utimensat(AT_FDCWD, path.c_str(), times, 0), 0) << path;
}

// The checks read the whole pair, and a program opens its dictionaries again and again: a
// pair that passed is not read through again while its files stay as they were (the same
// file, size and time of change, to the nanosecond). Damage written in place with the time
// put back is therefore not seen; the same damage with the time one nanosecond on is.
TEST(PairCheck, APairThatPassedIsCheckedAgainOnlyWhenItsFilesChange)
{
    TempDir dir;
    index_fixture::write(Source(), dir, "kept");
    const std::string folder = dir.path() + "/";
    const std::string data = dir.file("kept.cmp");
    std::string problem;
    ASSERT_NE(Dictionary::Open(folder.c_str(), "kept", &problem), nullptr) << problem;

    struct stat before {};
    ASSERT_EQ(stat(data.c_str(), &before), 0);
    Scribble(data, 2 + Source().header.size(), 1 << 20);
    PutTimeBack(data, before, 0);
    struct stat after {};
    ASSERT_EQ(stat(data.c_str(), &after), 0);
    ASSERT_EQ(after.st_ino, before.st_ino) << "the damage is written in place";
    ASSERT_EQ(after.st_size, before.st_size);
    EXPECT_NE(Dictionary::Open(folder.c_str(), "kept", &problem), nullptr)
        << "checked again though unchanged: " << problem;

    PutTimeBack(data, before, before.st_mtim.tv_nsec < 999999999 ? 1 : -1);
    EXPECT_EQ(Dictionary::Open(folder.c_str(), "kept", &problem), nullptr);
    EXPECT_NE(problem.find(data + ": the file is damaged"), std::string::npos) << problem;
}

// The pairs that passed are remembered up to a bound: once 64 are (this test's, or others'
// before them), a pair that passes is checked again at its next open.
TEST(PairCheck, ThePairsRememberedAsPassedAreBounded)
{
    TempDir dir;
    dictwriter::DictionarySource small;
    small.entries.push_back(index_fixture::entry("word"));
    index_fixture::write(small, dir, "small");
    const std::string folder = dir.path() + "/";
    std::string problem;
    for (int i = 0; i < 64; ++i) {
        const std::string name = "small" + std::to_string(i);
        fs::copy_file(dir.file("small.cmp"), dir.file(name + ".cmp"));
        fs::copy_file(dir.file("small.ndx"), dir.file(name + ".ndx"));
        ASSERT_NE(Dictionary::Open(folder.c_str(), name.c_str(), &problem), nullptr) << problem;
    }
    index_fixture::write(Source(), dir, "late");
    ASSERT_NE(Dictionary::Open(folder.c_str(), "late", &problem), nullptr) << problem;
    const std::string data = dir.file("late.cmp");
    struct stat before {};
    ASSERT_EQ(stat(data.c_str(), &before), 0);
    Scribble(data, 2 + Source().header.size(), 1 << 20);
    PutTimeBack(data, before, 0);
    EXPECT_EQ(Dictionary::Open(folder.c_str(), "late", &problem), nullptr)
        << "remembered past the bound";
    EXPECT_NE(problem.find(data + ": the file is damaged"), std::string::npos) << problem;
}

TEST(PairCheck, ThePathTriedJoinsTheFolderAndNameAsTheyStand)
{
    // A folder named without its closing '/' runs into the name; the problem shows it.
    TempDir dir;
    index_fixture::write(Source(), dir, "demo");
    const std::string no_slash = dir.path();
    std::string problem;
    EXPECT_EQ(Dictionary::Open(no_slash.c_str(), "demo", &problem), nullptr);
    EXPECT_NE(problem.find("cannot open \"" + dir.path() + "demo.cmp\""), std::string::npos)
        << problem;
}

} // namespace
