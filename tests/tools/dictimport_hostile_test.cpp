// One table of dictionaries made to try the converter's bounds, each converted by the
// converter program as the program runs it, and each told as the user reads it: the summary
// the converted folder keeps, or the failure the run tells. Every run is held to a bound of
// memory (its peak, as the kernel counts it) and of processor time (a limit the kernel
// enforces: a converter past it is killed and the row fails), never to a time on the clock.
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "tools/dictimport/charset.h"
#include "tools/importfixture/fixture_writer.h"
#include "tools/importfixture/hostile_inputs.h"

#include "../support/temp_dir.h"

namespace fs = std::filesystem;

namespace {

// A converter's bounds: the peak of its memory, with the sanitizers' own, and the processor
// time past which the kernel ends it.
constexpr long kMaxPeakKib = 1024 * 1024;
constexpr rlim_t kMaxCpuSeconds = 60;

class TempDir : public test_support::TempDir {
public:
    TempDir() : test_support::TempDir("vko_hostile_") {}
    std::string file(const std::string& name) const { return path() + "/" + name; }
};

std::string read_text(const std::string& path)
{
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

struct Converted {
    int status = -1;       // the exit status, -1 when it did not exit
    int signal = 0;        // the signal that ended it
    long peak_kib = 0;     // its memory's peak
    std::string told;      // what it wrote on its standard output (the run's summary)
};

// Runs the converter into dir/out over source, in a process of its own held to
// kMaxCpuSeconds of processor time.
Converted convert(const TempDir& dir, const std::string& source)
{
    Converted result;
    const std::string out_file = dir.file("told.txt");
    const pid_t child = fork();
    if (child == 0) {
        const rlimit cpu{kMaxCpuSeconds, kMaxCpuSeconds};
        setrlimit(RLIMIT_CPU, &cpu);
        setenv("DICTIMPORT_NO_SPEECH", "1", 1);
        if (std::freopen(out_file.c_str(), "w", stdout) == nullptr)
            _exit(126);
        const std::string into = dir.file("out");
        execl(DICTIMPORT_PROGRAM, DICTIMPORT_PROGRAM, "--into", into.c_str(), source.c_str(),
              static_cast<char*>(nullptr));
        _exit(127);
    }
    int status = 0;
    rusage usage{};
    if (child < 0 || wait4(child, &status, 0, &usage) != child)
        return result;
    result.peak_kib = usage.ru_maxrss;
    if (WIFEXITED(status))
        result.status = WEXITSTATUS(status);
    if (WIFSIGNALED(status))
        result.signal = WTERMSIG(status);
    result.told = read_text(out_file);
    return result;
}

// A StarDict dictionary NAME of HTML records in dir/src/NAME, the first record's text given.
std::string stardict(const TempDir& dir, const std::string& name, const std::string& html)
{
    const std::string folder = dir.file("src/" + name);
    fs::create_directories(folder + "/res");
    importfixture::StarDictDictionary sd;
    sd.bookname = name;
    sd.type_sequence = "h";
    sd.chunk_length = 60000;
    importfixture::StarDictRecord first;
    first.word = "hostile";
    first.parts.emplace_back('h', html);
    sd.records.push_back(std::move(first));
    importfixture::StarDictRecord other;
    other.word = "other";
    other.parts.emplace_back('h', "an <b>ordinary</b> entry");
    sd.records.push_back(std::move(other));
    EXPECT_TRUE(importfixture::write_stardict(folder, name, sd));
    return folder + "/" + name + ".ifo";
}

// A dictd database NAME in dir/src, written as given.
std::string dictd(const TempDir& dir, const std::string& name,
                  const importfixture::DictdDatabase& db)
{
    fs::create_directories(dir.file("src"));
    EXPECT_TRUE(importfixture::write_dictd(dir.file("src"), name, db));
    return dir.file("src/" + name + ".index");
}

importfixture::DictdDatabase one_entry(const std::string& word, const std::string& text)
{
    importfixture::DictdDatabase db;
    db.bodies = {word + "\n   " + text + "\n", "cat\n   an animal that purrs\n"};
    db.lines = {{word, 0}, {"cat", 1}};
    return db;
}

std::string repeated(const std::string& piece, std::size_t bytes)
{
    std::string text;
    text.reserve(bytes + piece.size());
    while (text.size() < bytes)
        text += piece;
    return text;
}

struct Case {
    const char* why;
    // Writes the dictionary into the folder: the source to convert.
    std::function<std::string(const TempDir&)> write;
    int status;                     // the run's exit status
    std::string name;               // the converted folder's name
    std::vector<std::string> told;  // each in the summary the folder keeps
};

TEST(DictimportHostile, EveryHostileDictionaryIsBoundedAndToldAsTheUserReadsIt)
{
    const std::string marks = dictimport::encode_utf8(std::u32string(100000, U'\u0301'));
    const std::string pua = dictimport::encode_utf8(U"\uE011\uE016\uE063\uE030\uE016");
    const Case cases[] = {
        {"a head word of 'b' and 100,000 combining marks is shown cut, and named in its script",
         [&](const TempDir& dir) { return dictd(dir, "long", one_entry("b" + marks, "a word")); },
         0, "long",
         {"Longer than 4096 bytes: 1 head words, shown cut in their entries: \"b" +
              dictimport::encode_utf8(std::u32string(77, U'\u0301')) + "\u2026\"."}},
        {"1 MB of '&' in one entry",
         [](const TempDir& dir) { return stardict(dir, "amps", std::string(1u << 20, '&')); },
         0, "amps", {"Longer than 64 KiB: "}},
        {"2 MB of '<' in one entry",
         [](const TempDir& dir) { return stardict(dir, "angles", std::string(2u << 20, '<')); },
         0, "angles", {"Longer than 64 KiB: "}},
        {"400 KB of '<b></i>': every bold open, every closing of a name not open",
         [](const TempDir& dir) { return stardict(dir, "tags", repeated("<b></i>", 400 << 10)); },
         0, "tags", {"Entries: 2, from 2 words of the index."}},
        {"a PNG of 30000 x 30000 pixels, small on disk, is left out at its header",
         [](const TempDir& dir) {
             const std::string source =
                 stardict(dir, "bomb", "<img src=\"bomb.png\" alt=\"a bomb\"> the picture");
             std::ofstream(dir.file("src/bomb/res/bomb.png"), std::ios::binary)
                 << importfixture::blank_png(30000, 30000);
             return source;
         },
         0, "bomb",
         {"Left out: the picture res/bomb.png: a picture of 30000 x 30000 pixels, more than "
          "4096 x 4096 decoded: left out."}},
        {"the Private Use Area characters of the converter's old marks are the text's own",
         [&](const TempDir& dir) { return dictd(dir, "pua", one_entry("glyph", "a" + pua + "b")); },
         0, "pua", {"Text: UTF-8, every character as the dictionary writes it."}},
        {"a Russian dictd database in Windows-1251 that names no character set",
         [](const TempDir& dir) {
             return dictd(dir, "rus1251", importfixture::russian_dictd("windows-1251"));
         },
         0, "rus1251",
         {"Character set: windows-1251, as its bytes tell; the dictionary names none."}},
        {"a Russian dictd database in KOI8-R that names no character set",
         [](const TempDir& dir) {
             return dictd(dir, "ruskoi", importfixture::russian_dictd("KOI8-R"));
         },
         0, "ruskoi", {"Character set: KOI8-R, as its bytes tell; the dictionary names none."}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        TempDir dir;
        const std::string source = c.write(dir);
        const Converted run = convert(dir, source);
        if (run.signal != 0) {
            ADD_FAILURE() << "the converter was ended by signal " << run.signal
                          << " (SIGXCPU: past its processor time)";
            continue;
        }
        EXPECT_EQ(run.status, c.status) << run.told;
        EXPECT_LT(run.peak_kib, kMaxPeakKib) << "KiB at its peak";
        const std::string summary = read_text(dir.file("out/" + c.name + "/summary.txt"));
        for (const std::string& told : c.told)
            EXPECT_NE(summary.find(told), std::string::npos) << "not told: " << told << "\n"
                                                             << summary;
    }
}

// A folder to convert into that other users could write into is made its owner's alone,
// and the run says so.
TEST(DictimportHostile, AFolderOthersCanWriteIsMadePrivateAndTold)
{
    TempDir dir;
    const std::string source = dictd(dir, "plain", one_entry("dog", "an animal that barks"));
    fs::create_directories(dir.file("out"));
    ASSERT_EQ(chmod(dir.file("out").c_str(), 0777), 0);
    const Converted run = convert(dir, source);
    EXPECT_EQ(run.status, 0) << run.told;
    struct stat info {};
    ASSERT_EQ(stat(dir.file("out").c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0755u);
    EXPECT_NE(run.told.find(dir.file("out") + " could be written by other users (mode 777): it "
                                              "is now its owner's alone (mode 755)."),
              std::string::npos)
        << run.told;
    EXPECT_TRUE(fs::exists(dir.file("out/plain/plain.cmp")));
}

} // namespace
