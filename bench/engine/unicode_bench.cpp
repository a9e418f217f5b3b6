// Dictionaries in Cyrillic and in kana against the same dictionary in Latin letters: a
// look-up with its entry text, and the type-ahead fill for one key (the words around the
// typed text and the list's lines), on 200,000 head words written under the Unicode rule
// (UTF-8, each letter a Cyrillic one of two bytes, or a kana of three) and under the Western
// rule (5,000 each in a smoke run). The last benchmarks run each Unicode dictionary and the
// Western one on the same keys, turn about, and give the ratio of the CPU time this thread
// spent on the Unicode one to that on the Western one; a ratio above 1.5 fails them.
#include <time.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "bench/engine/script_words.h"
#include "engine/datafiles.h"
#include "engine/engine.h"
#include "engine/entrytext.h"
#include "engine/resultlist.h"
#include "engine/word_rule.h"
#include "engine/wordindex.h"
#include "tests/support/scratch_dir.h"
#include "tools/dictwriter/data_writer.h"
#include "tools/dictwriter/dictwriter.h"
#include "vkochar/utf8.h"
#include "tests/support/asked_dictionary.h"

namespace {

using bench::in_script;

constexpr std::size_t kListLines = 2000; // the most lines the type-ahead list shows
constexpr std::size_t kSamples = 400;    // words looked up, whose prefixes are typed
constexpr double kMostRatio = 1.5;       // of the Unicode dictionary's time to the other's

// A made-up word of Latin letters, one for each n.
std::string made_up_word(std::size_t n)
{
    std::string word;
    do {
        word += static_cast<char>('a' + n % 26);
        n /= 26;
    } while (n != 0);
    return word + "ox";
}

constexpr unsigned kCyrillic = 0x430; // a Cyrillic small a
constexpr unsigned kKana = 0x3042;    // a hiragana a

// One dictionary written into a temporary folder, the words looked up in it and the texts
// typed (every prefix of them, in whole characters).
struct Dictionary {
    std::string base;
    std::string problem;
    std::vector<std::string> words;
    std::vector<std::string> texts;
};

struct Fixture {
    std::string dir;
    Dictionary western;
    Dictionary cyrillic;
    Dictionary kana;
};

// Writes the dictionary in the script whose letters begin at first (0: Latin letters, under
// the Western rule).
void write(Dictionary* dictionary, const std::string& base, unsigned first)
{
    const bool unicode = first != 0;
    const std::size_t count = std::getenv("VKO_BENCH_SMOKE") != nullptr ? 5000 : 200000;
    dictionary->base = base;
    dictwriter::DictionarySource source;
    source.header = "the script benchmark";
    source.word_rule = unicode ? dictwriter::WordRule::kUnicode : dictwriter::WordRule::kWestern;
    for (std::size_t i = 0; i < count; ++i) {
        const std::string latin = made_up_word(i * 13 + 7);
        const std::string word = in_script(latin, first);
        dictwriter::SourceEntry entry;
        entry.head_word = word;
        std::string text = word;
        for (int k = 0; k < 12; ++k)
            text.append(" ").append(in_script(made_up_word(i + k), first));
        entry.fields = dictwriter::encode_field_stream({{0x81, text}});
        entry.terms.push_back({"va", word});
        source.entries.push_back(std::move(entry));
        if (i % (count / kSamples) == 0)
            dictionary->words.push_back(word);
    }
    if (!dictwriter::write_dictionary(source, base, nullptr, &dictionary->problem))
        return;
    for (const std::string& word : dictionary->words) {
        for (std::size_t at = 0; at < word.size();) {
            at += utf8_char_length(word.c_str() + at);
            dictionary->texts.push_back(word.substr(0, at));
        }
    }
}

Fixture& fixture()
{
    static Fixture* made = [] {
        auto* f = new Fixture;
        f->dir = test_support::make_scratch_dir("vko_unicode_bench_");
        if (f->dir.empty()) {
            f->western.problem = "cannot make a temporary folder";
            return f;
        }
        write(&f->western, f->dir + "/western", false);
        write(&f->cyrillic, f->dir + "/cyrillic", kCyrillic);
        write(&f->kana, f->dir + "/kana", kKana);
        std::atexit([] { std::system(("rm -rf '" + fixture().dir + "'").c_str()); });
        return f;
    }();
    return *made;
}

bool open(benchmark::State& state, const Dictionary& dictionary)
{
    if (!dictionary.problem.empty() ||
        DataFilesPresent(test_support::asked_state(), "", dictionary.base.c_str()) != 0) {
        state.SkipWithError(("no dictionary: " + dictionary.problem).c_str());
        return false;
    }
    return true;
}

// A look-up of a word and its entry's text; the number of entries found.
std::size_t look_up(const std::string& word)
{
    ResultList list;
    if (find_word(test_support::asked_state(), &list, word.c_str(), "va", kBlockSize) == 0)
        return 0;
    benchmark::DoNotOptimize(
        entry_text(test_support::asked_state(), list.first_value(), kBlockSize));
    return 1;
}

// The type-ahead fill for one key: the words around the text, and the lines listed.
std::size_t type_key(const std::string& text)
{
    std::unique_ptr<RWOrdered> words(test_support::asked_dictionary().CollectTypedHits(text.c_str(), "va"));
    std::size_t lines = 0;
    for (std::size_t i = 0; i < words->entries() && i < kListLines; ++i) {
        const auto* word = static_cast<const RWCollectableString*>((*words)[i]);
        benchmark::DoNotOptimize(word->data());
        ++lines;
    }
    words->clearAndDestroy();
    return lines;
}

void RunLookups(benchmark::State& state, const Dictionary& dictionary)
{
    if (!open(state, dictionary))
        return;
    std::size_t i = 0;
    std::size_t found = 0;
    for (auto _ : state) {
        found += look_up(dictionary.words[i]);
        i = (i + 1) % dictionary.words.size();
    }
    state.counters["found"] = static_cast<double>(found) / static_cast<double>(state.iterations());
}

void RunKeys(benchmark::State& state, const Dictionary& dictionary)
{
    if (!open(state, dictionary))
        return;
    std::size_t i = 0;
    std::size_t lines = 0;
    for (auto _ : state) {
        lines += type_key(dictionary.texts[i]);
        i = (i + 1) % dictionary.texts.size();
    }
    state.counters["lines/key"] =
        static_cast<double>(lines) / static_cast<double>(state.iterations());
}

// Look-ups of words the dictionary lacks (each sample word with a letter more): the look-up
// reads the whole index for a word plainly equal to it before it finds none.
void RunMisses(benchmark::State& state, const Dictionary& dictionary, const std::string& more)
{
    if (!open(state, dictionary))
        return;
    std::size_t i = 0;
    std::size_t found = 0;
    for (auto _ : state) {
        found += look_up(dictionary.words[i] + more);
        i = (i + 1) % dictionary.words.size();
    }
    state.counters["found"] = static_cast<double>(found) / static_cast<double>(state.iterations());
}

void BM_Western_LookupOfMissingWord(benchmark::State& state)
{
    RunMisses(state, fixture().western, "q");
}
void BM_Cyrillic_LookupOfMissingWord(benchmark::State& state)
{
    RunMisses(state, fixture().cyrillic, in_script("q", kCyrillic));
}

void BM_Western_LookupWithText(benchmark::State& state)
{
    RunLookups(state, fixture().western);
}
void BM_Cyrillic_LookupWithText(benchmark::State& state)
{
    RunLookups(state, fixture().cyrillic);
}
void BM_Kana_LookupWithText(benchmark::State& state)
{
    RunLookups(state, fixture().kana);
}
void BM_Western_TypeAheadKey(benchmark::State& state)
{
    RunKeys(state, fixture().western);
}
void BM_Cyrillic_TypeAheadKey(benchmark::State& state)
{
    RunKeys(state, fixture().cyrillic);
}
void BM_Kana_TypeAheadKey(benchmark::State& state)
{
    RunKeys(state, fixture().kana);
}
BENCHMARK(BM_Western_LookupWithText)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Cyrillic_LookupWithText)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Kana_LookupWithText)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Western_TypeAheadKey)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Cyrillic_TypeAheadKey)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Kana_TypeAheadKey)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Western_LookupOfMissingWord)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Cyrillic_LookupOfMissingWord)->Unit(benchmark::kMillisecond);

// CPU time of this thread, in seconds: what other processes do on the machine does not
// count.
double thread_seconds()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

// Seconds of this thread's CPU time for every look-up and every key of a dictionary, after
// one untimed pass that decodes its words and fills its caches.
void time_passes(const Dictionary& dictionary, double* lookups, double* keys)
{
    for (const std::string& word : dictionary.words)
        look_up(word);
    for (const std::string& text : dictionary.texts)
        type_key(text);
    double start = thread_seconds();
    for (const std::string& word : dictionary.words)
        look_up(word);
    *lookups += thread_seconds() - start;
    start = thread_seconds();
    for (const std::string& text : dictionary.texts)
        type_key(text);
    *keys += thread_seconds() - start;
}

// The ratios of a Unicode dictionary's CPU time to the Western one's, for a look-up with
// its text and for a key typed, each dictionary timed in turn on each iteration.
void RunRatio(benchmark::State& state, const Dictionary& unicode)
{
    Fixture& f = fixture();
    double western_lookups = 0;
    double western_keys = 0;
    double unicode_lookups = 0;
    double unicode_keys = 0;
    for (auto _ : state) {
        if (!open(state, f.western))
            return;
        time_passes(f.western, &western_lookups, &western_keys);
        if (!open(state, unicode))
            return;
        time_passes(unicode, &unicode_lookups, &unicode_keys);
    }
    const double lookup_ratio = unicode_lookups / western_lookups;
    const double key_ratio = unicode_keys / western_keys;
    state.counters["lookup_ratio"] = lookup_ratio;
    state.counters["key_ratio"] = key_ratio;
    if (lookup_ratio > kMostRatio || key_ratio > kMostRatio)
        state.SkipWithError("the Unicode dictionary takes more than 1.5 times the CPU time");
}
void BM_CyrillicOverWestern(benchmark::State& state)
{
    RunRatio(state, fixture().cyrillic);
}
void BM_KanaOverWestern(benchmark::State& state)
{
    RunRatio(state, fixture().kana);
}
BENCHMARK(BM_CyrillicOverWestern)->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_KanaOverWestern)->Iterations(3)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
