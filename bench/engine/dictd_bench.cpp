// dictd_bench.cpp: the engine against dictd, the DICT server a Linux user would pick for
// the same data, on Debian's WordNet (the dict-wn package). The benchmark converts
// dict-wn's index and text into a source for the writer (one entry per index line, its
// word a "va" term, a header of pieces of the text), writes the dictionary, starts dictd on 127.0.0.1 with dict-wn alone,
// holds one connection to it and stops it by its process id at the end. Each benchmark
// does the same search on both sides in every iteration: the engine's side is timed, the
// server's side is the CPU time its connection process spent (read from /proc), so that
// the protocol and the socket are out of the figure. ratio = engine / dictd.
//
// Without dictd or dict-wn (scripts/install-deps installs both) every benchmark is skipped
// with a message. VKO_BENCH_SMOKE=1 writes every 50th entry only.
#include <arpa/inet.h>
#include <dirent.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>
#include <zlib.h>

#include "bench/engine/dict_server.h"
#include "engine/datafiles.h"
#include "engine/entrytext.h"
#include "engine/resultlist.h"
#include "engine/scan.h"
#include "engine/wordindex.h"
#include "tests/support/scratch_dir.h"
#include "tools/dictwriter/data_writer.h"
#include "tools/dictwriter/dictwriter.h"
#include "tests/support/asked_dictionary.h"

namespace {

constexpr char kWordNetIndex[] = "/usr/share/dictd/wn.index";
constexpr char kWordNetData[] = "/usr/share/dictd/wn.dict.dz";

bool smoke() { return std::getenv("VKO_BENCH_SMOKE") != nullptr; }

bool file_exists(const char* path)
{
    struct stat info {};
    return stat(path, &info) == 0;
}

std::uint64_t file_size(const std::string& path)
{
    struct stat info {};
    return stat(path.c_str(), &info) == 0 ? static_cast<std::uint64_t>(info.st_size) : 0;
}

// dictd's index numbers: base 64, most significant digit first.
std::uint64_t decode_b64(const std::string& digits)
{
    static const std::string alphabet =
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::uint64_t value = 0;
    for (char c : digits)
        value = value * 64 + alphabet.find(c);
    return value;
}

// The whole text of the dictzip file (a gzip file that zlib reads as it is).
bool read_dictzip(const char* path, std::string* text)
{
    gzFile file = gzopen(path, "rb");
    if (file == nullptr)
        return false;
    char buffer[1 << 16];
    int n = 0;
    while ((n = gzread(file, buffer, sizeof buffer)) > 0)
        text->append(buffer, static_cast<std::size_t>(n));
    return gzclose(file) == Z_OK && n == 0;
}

// The dictionary header, which is the entry decoder's preset: the format's place for text
// that every block shares. Pieces taken evenly from the whole text stand for the phrases
// its definitions repeat (the data file holds them once; blocks refer back to them).
std::string preset_from(const std::string& text)
{
    constexpr std::size_t kPieceBytes = 128;
    constexpr std::size_t kPieces = 16000 / kPieceBytes;
    std::string preset;
    const std::size_t step = text.size() / kPieces;
    for (std::size_t i = 0; i < kPieces && step >= kPieceBytes; ++i)
        preset.append(text, i * step, kPieceBytes);
    return preset;
}

// dict-wn as a writer source: each index line an entry (its text the definition), its
// word a "va" term, the header made from the text (preset_from), blocks as the writer
// makes them by default. dictd's own "00-database-" entries are left out; so are words the
// writer cannot hold. In a smoke run only every 50th entry.
bool wordnet_source(dictwriter::DictionarySource* source, std::vector<std::string>* words,
                    std::string* error)
{
    std::string text;
    if (!read_dictzip(kWordNetData, &text)) {
        *error = "cannot read " + std::string(kWordNetData);
        return false;
    }
    std::ifstream index(kWordNetIndex);
    const std::size_t every = smoke() ? 50 : 1;
    std::size_t line_number = 0;
    source->header = preset_from(text);
    for (std::string line; std::getline(index, line); ++line_number) {
        std::istringstream fields(line);
        std::string word, offset, length;
        if (!std::getline(fields, word, '\t') || !std::getline(fields, offset, '\t') ||
            !std::getline(fields, length, '\t'))
            continue;
        if (word.rfind("00-database-", 0) == 0 || word.empty() ||
            word.size() >= kWordBufferSize || line_number % every != 0)
            continue;
        const std::uint64_t at = decode_b64(offset);
        const std::uint64_t size = decode_b64(length);
        if (at + size > text.size() || size > 65000)
            continue;
        dictwriter::SourceEntry entry;
        entry.head_word = word;
        entry.fields = dictwriter::encode_field_stream({{0x81, text.substr(at, size)}});
        entry.terms.push_back({"va", word});
        source->entries.push_back(std::move(entry));
        words->push_back(word);
    }
    if (source->entries.empty()) {
        *error = "no entries in " + std::string(kWordNetIndex);
        return false;
    }
    return true;
}

struct Setup {
    std::string skip;   // why the benchmarks cannot run; empty when they can
    std::string dir;
    std::vector<std::string> words;
    std::uint64_t data_bytes = 0;
    std::uint64_t index_bytes = 0;
    bench_support::DictServer* server = nullptr;
};

const Setup& setup()
{
    static Setup* made = [] {
        auto* s = new Setup;
        if (!file_exists(bench_support::kDictd) || !file_exists(kWordNetIndex) ||
            !file_exists(kWordNetData)) {
            s->skip = "dictd or dict-wn is not installed (scripts/install-deps installs them)";
            return s;
        }
        s->dir = test_support::make_scratch_dir("dictd_bench");
        if (s->dir.empty()) {
            s->skip = "cannot make a temporary directory";
            return s;
        }
        chmod(s->dir.c_str(), 0755);   // dictd reads its configuration after dropping its privileges
        std::atexit([] {
            delete setup().server;
            std::system(("rm -rf '" + setup().dir + "'").c_str());
        });
        dictwriter::DictionarySource source;
        dictwriter::WrittenDictionary written;
        if (!wordnet_source(&source, &s->words, &s->skip) ||
            !dictwriter::write_dictionary(source, s->dir + "/wn", &written, &s->skip))
            return s;
        s->data_bytes = file_size(s->dir + "/wn.cmp");
        s->index_bytes = file_size(s->dir + "/wn.ndx");
        if (DataFilesPresent(test_support::asked_state(), "", (s->dir + "/wn").c_str()) != 0) {
            s->skip = "cannot open the converted dictionary";
            return s;
        }
        s->server =
            new bench_support::DictServer(s->dir, "wn", kWordNetData, kWordNetIndex, &s->skip);
        return s;
    }();
    return *made;
}

// Runs engine_op and the dictd command side by side in every iteration; reports the
// engine's time and dictd's CPU time per operation, their ratio and the two counts.
template <typename EngineOp, typename DictCommand>
void versus_dictd(benchmark::State& state, EngineOp engine_op, DictCommand dict_command)
{
    const Setup& s = setup();
    if (!s.skip.empty()) {
        state.SkipWithError(s.skip.c_str());
        return;
    }
    using Clock = std::chrono::steady_clock;
    Clock::duration engine_time{};
    long engine_found = 0;
    long dictd_found = 0;
    std::size_t i = 0;
    const std::int64_t cpu_before = s.server->cpu_ns();
    for (auto _ : state) {
        const auto t0 = Clock::now();
        engine_found = engine_op(i);
        engine_time += Clock::now() - t0;
        dictd_found = s.server->command(dict_command(i));
        ++i;
    }
    const double n = static_cast<double>(state.iterations());
    const double engine_us = std::chrono::duration<double, std::micro>(engine_time).count() / n;
    const double dictd_us = static_cast<double>(s.server->cpu_ns() - cpu_before) / 1000.0 / n;
    state.counters["engine_us"] = engine_us;
    state.counters["dictd_cpu_us"] = dictd_us;
    state.counters["ratio"] = dictd_us > 0 ? engine_us / dictd_us : 0;
    state.counters["engine_found"] = static_cast<double>(engine_found);
    state.counters["dictd_found"] = static_cast<double>(dictd_found);
}

// The sizes of the two sides' files for the same text: the data file against dictd's
// dictzip file, the index against dictd's index.
void BM_Dictd_FileSizes(benchmark::State& state)
{
    const Setup& s = setup();
    if (!s.skip.empty()) {
        state.SkipWithError(s.skip.c_str());
        return;
    }
    for (auto _ : state)
        benchmark::DoNotOptimize(s.data_bytes);
    state.counters["data_bytes"] = static_cast<double>(s.data_bytes);
    state.counters["index_bytes"] = static_cast<double>(s.index_bytes);
    state.counters["dictd_data_bytes"] = static_cast<double>(file_size(kWordNetData));
    state.counters["dictd_index_bytes"] = static_cast<double>(file_size(kWordNetIndex));
    state.counters["entries"] = static_cast<double>(s.words.size());
}

// The words looked up: spread over the whole list, the same on both sides.
const std::string& word_at(std::size_t i)
{
    const std::vector<std::string>& words = setup().words;
    return words[(i * 7919) % words.size()];
}

std::string quoted(const std::string& word)
{
    return "\"" + word + "\"";
}

long engine_scan(const char* pattern)
{
    ResultList list;
    regex_scan(test_support::asked_state(), &list, pattern, "va", kBlockSize);
    return static_cast<long>(list.values.count());
}

void BM_Dictd_ExactLookup(benchmark::State& state)
{
    versus_dictd(
        state,
        [](std::size_t i) {
            ResultList list;
            return static_cast<long>(find_word(test_support::asked_state(), &list,
                                               word_at(i).c_str(), "va", kBlockSize));
        },
        [](std::size_t i) { return "MATCH wn exact " + quoted(word_at(i)); });
}

void BM_Dictd_LookupWithText(benchmark::State& state)
{
    versus_dictd(
        state,
        [](std::size_t i) {
            ResultList list;
            if (find_word(test_support::asked_state(), &list, word_at(i).c_str(), "va",
                          kBlockSize) == 0)
                return 0L;
            benchmark::DoNotOptimize(
                entry_text(test_support::asked_state(), list.first_value(), kBlockSize));
            return 1L;
        },
        [](std::size_t i) { return "DEFINE wn " + quoted(word_at(i)); });
}

void BM_Dictd_WildcardTion_Suffix(benchmark::State& state)
{
    versus_dictd(
        state, [](std::size_t) { return engine_scan("*tion"); },
        [](std::size_t) { return std::string("MATCH wn suffix tion"); });
}

void BM_Dictd_WildcardTion_Regex(benchmark::State& state)
{
    versus_dictd(
        state, [](std::size_t) { return engine_scan("*tion"); },
        [](std::size_t) { return std::string("MATCH wn re \"tion$\""); });
}

void BM_Dictd_RegexQuK(benchmark::State& state)
{
    versus_dictd(
        state, [](std::size_t) { return engine_scan("^qu.*k"); },
        [](std::size_t) { return std::string("MATCH wn re \"^qu.*k\""); });
}

BENCHMARK(BM_Dictd_FileSizes)->Iterations(1);
BENCHMARK(BM_Dictd_ExactLookup)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Dictd_LookupWithText)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Dictd_WildcardTion_Suffix)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Dictd_WildcardTion_Regex)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Dictd_RegexQuK)->Unit(benchmark::kMillisecond);

} // namespace
