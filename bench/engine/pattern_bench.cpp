// pattern_bench.cpp: wildcard patterns led by '?' against the suffix pattern of the same
// literal end and against a plain loop over the same words, in this thread's processor time,
// on an English word list (the Western rule, one byte a letter) and on the same words in
// kana (the Unicode rule, three bytes a letter). A pattern such as "?a?e" fixes the word's
// last letter as "*e" does: the index's walk refuses every other word on its last bytes, so
// the pattern costs at most 1.5 times "*e" and at most half the loop, which reads every word.
// Past either bound the benchmark reports an error. VKO_BENCH_SMOKE=1 takes a fifth of the
// words; there a scan of "*e" takes a few microseconds, and on a loaded machine the ratio to it
// swings past its bound, so the smoke run holds only the bound to the loop and reports the
// other.
// The kana words filed once more by the Japanese collation, where words that begin alike need
// not stand together (small and voiced kana sort with their plain ones), show a prefix
// pattern's counted work: the entries its walk reaches, at most an eighth of the index's, and
// the words it finds, those a loop finds.
// The English words filed once more by the Czech and by the Swedish collation, where a
// prefix's letter may sort apart from itself ("c" alone, or "ch" after "h"; "a" alone, or with
// a ring or an umlaut after "z"), show a prefix pattern ("c*", "a*") against the suffix
// pattern of the same letter ("*c", "*a") and a plain loop over the words. What is checked is
// the prefix walk's counted work: the entries it reaches, at most twice the words it finds.
// The times are reported, not checked: a one-letter prefix finds thousands of words where the
// suffix pattern finds a few, and each found word costs its place in the result list, which
// neither the suffix pattern nor the loop's plain array pays.
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "bench/engine/script_words.h"
#include "bench/thread_cpu.h"
#include "engine/datafiles.h"
#include "engine/decoded_words.h"
#include "engine/resultlist.h"
#include "engine/scan.h"
#include "engine/word_order.h"
#include "engine/wordindex.h"
#include "tests/support/asked_dictionary.h"
#include "tests/support/scratch_dir.h"
#include "tools/dictwriter/data_writer.h"
#include "tools/dictwriter/dictwriter.h"
#include "vkochar/utf8.h"

namespace {

using bench::in_script;

constexpr char kWordList[] = "/usr/share/dict/words";
constexpr double kMostOverSuffix = 1.5;
constexpr double kMostOverLoop = 0.5;
constexpr std::uint64_t kLeastWholeOverPrefixWalk = 8;
constexpr std::uint64_t kMostWalkedOverFound = 2;
constexpr char32_t kKanaA = 0x3042; // each letter a..z as the kana as many places after it

bool smoke() { return std::getenv("VKO_BENCH_SMOKE") != nullptr; }

// The lower-case words of the word list (made-up words of varied ends without it).
std::vector<std::string> latin_words()
{
    const std::size_t wanted = smoke() ? 20000 : 100000;
    std::set<std::string> unique;
    std::ifstream in(kWordList);
    for (std::string line; std::getline(in, line) && unique.size() < wanted;) {
        bool letters = !line.empty() && line.size() < 40;
        for (const char c : line)
            letters = letters && c >= 'a' && c <= 'z';
        if (letters)
            unique.insert(line);
    }
    for (std::size_t n = 0; unique.size() < wanted; ++n) {
        std::string word;
        for (std::size_t k = n * 7919 + 11; k != 0; k /= 26)
            word += static_cast<char>('a' + k % 26);
        unique.insert(word);
    }
    return {unique.begin(), unique.end()};
}

// One dictionary of the words, each a head word and a "va" word, in a folder of its own.
struct PatternDictionary {
    std::string base;
    std::string problem;
    std::vector<std::string> words; // as filed
};

void write(PatternDictionary* dictionary, const std::string& folder, char32_t first,
           const char* language = "")
{
    dictwriter::DictionarySource source;
    source.header = "the pattern benchmark";
    source.word_rule = first != 0 ? dictwriter::WordRule::kUnicode : dictwriter::WordRule::kWestern;
    source.word_order = language_number(language);
    for (const std::string& latin : latin_words()) {
        dictwriter::SourceEntry entry;
        entry.head_word = in_script(latin, first);
        entry.fields = dictwriter::encode_field_stream({{0x81, entry.head_word}});
        entry.terms.push_back({"va", entry.head_word});
        dictionary->words.push_back(entry.head_word);
        source.entries.push_back(std::move(entry));
    }
    dictionary->base = folder + (first != 0 ? "/kana" : "/latin") + language;
    dictwriter::write_dictionary(source, dictionary->base, nullptr, &dictionary->problem);
}

struct Fixture {
    test_support::ScratchDir folder{"patternbench"}; // removed at exit
    PatternDictionary latin;
    PatternDictionary kana;
    PatternDictionary collated; // the kana words in the Japanese collation's order
    PatternDictionary czech;    // the English words in the Czech collation's order
    PatternDictionary swedish;  // and in the Swedish one's

    Fixture()
    {
        if (folder.path().empty()) {
            latin.problem = kana.problem = collated.problem = czech.problem =
                swedish.problem = "cannot make a temporary folder";
            return;
        }
        write(&latin, folder.path(), 0);
        write(&kana, folder.path(), kKanaA);
        write(&collated, folder.path(), kKanaA, "ja");
        write(&czech, folder.path(), 0, "cs");
        write(&swedish, folder.path(), 0, "sv");
    }
};

Fixture& fixture()
{
    static Fixture instance;
    return instance;
}

// The words the loop takes: four letters, the second "a" and the last "e" (in the script).
bool any_a_any_e(const std::string& word, const std::string& a, const std::string& e)
{
    std::size_t at = 0;
    std::size_t letter = 0;
    bool fits = true;
    while (at < word.size()) {
        const std::size_t step = vkochar::utf8::step(word, at);
        if (letter == 1)
            fits = fits && word.compare(at, step, a) == 0;
        if (letter == 3)
            fits = fits && word.compare(at, step, e) == 0;
        at += step;
        ++letter;
    }
    return fits && letter == 4;
}

std::size_t engine_scan(const char* pattern)
{
    ResultList list;
    regex_scan(test_support::asked_state(), &list, pattern, "va", kBlockSize);
    return list.values.count();
}

// "?a?e" against "*e" and the loop, each timed in turn on every iteration.
// This thread's processor time for rounds calls of run.
template <typename Run>
double timed(int rounds, Run&& run)
{
    const double start = bench::thread_cpu_seconds();
    for (int i = 0; i < rounds; ++i)
        run();
    return bench::thread_cpu_seconds() - start;
}

// The plain loop a scan is held against: every word read, the numbers of those kept
// gathered; how many were kept.
template <typename Keep>
std::size_t loop_over(const std::vector<std::string>& words, Keep&& keep)
{
    std::vector<std::uint32_t> matches;
    for (std::size_t w = 0; w < words.size(); ++w)
        if (keep(words[w]))
            matches.push_back(static_cast<std::uint32_t>(w));
    benchmark::DoNotOptimize(matches.data());
    return matches.size();
}

void RunAnyLed(benchmark::State& state, const PatternDictionary& dictionary, char32_t first)
{
    if (!dictionary.problem.empty() ||
        DataFilesPresent(test_support::asked_state(), "", dictionary.base.c_str()) != 0) {
        state.SkipWithError(("no dictionary: " + dictionary.problem).c_str());
        return;
    }
    const std::string a = in_script("a", first);
    const std::string e = in_script("e", first);
    const std::string any_led = "?" + a + "?" + e;
    const std::string suffix = "*" + e;
    // Once untimed: the walk's words are decoded and kept from then on.
    engine_scan(suffix.c_str());
    const int rounds = smoke() ? 40 : 50;
    double any_led_seconds = 0;
    double suffix_seconds = 0;
    double loop_seconds = 0;
    std::size_t found = 0;
    std::size_t looped = 0;
    for (auto _ : state) {
        any_led_seconds += timed(rounds, [&] { found = engine_scan(any_led.c_str()); });
        suffix_seconds +=
            timed(rounds, [&] { benchmark::DoNotOptimize(engine_scan(suffix.c_str())); });
        loop_seconds += timed(rounds, [&] {
            looped = loop_over(dictionary.words,
                               [&](const std::string& word) { return any_a_any_e(word, a, e); });
        });
    }
    state.counters["found"] = static_cast<double>(found);
    state.counters["over_suffix"] = any_led_seconds / suffix_seconds;
    state.counters["over_loop"] = any_led_seconds / loop_seconds;
    char why[160];
    if (found != looped) {
        std::snprintf(why, sizeof why, "the engine found %zu words, the loop %zu", found, looped);
        state.SkipWithError(why);
    } else if ((any_led_seconds > kMostOverSuffix * suffix_seconds && !smoke()) ||
               any_led_seconds > kMostOverLoop * loop_seconds) {
        std::snprintf(why, sizeof why,
                      "the '?'-led pattern costs %.2f times its suffix pattern (at most %.1f) "
                      "and %.2f times the loop (at most %.1f)",
                      any_led_seconds / suffix_seconds, kMostOverSuffix,
                      any_led_seconds / loop_seconds, kMostOverLoop);
        state.SkipWithError(why);
    }
}

// A prefix pattern on the collated words: the entries its walk reaches against the index's.
void BM_PrefixPattern_Collated(benchmark::State& state)
{
    const PatternDictionary& dictionary = fixture().collated;
    if (!dictionary.problem.empty() ||
        DataFilesPresent(test_support::asked_state(), "", dictionary.base.c_str()) != 0) {
        state.SkipWithError(("no dictionary: " + dictionary.problem).c_str());
        return;
    }
    // "comp" in kana: its voiced kana sort with the plain ones, the words of "bolq" among them.
    const std::string prefix = in_script("comp", kKanaA);
    const std::string pattern = prefix + "*";
    engine_scan("*"); // once: the walk's words are decoded and kept from then on
    std::uint64_t before = scan_entries_walked();
    engine_scan("*");
    const std::uint64_t whole = scan_entries_walked() - before;
    std::size_t found = 0;
    std::uint64_t walked = 0;
    for (auto _ : state) {
        before = scan_entries_walked();
        found = engine_scan(pattern.c_str());
        walked = scan_entries_walked() - before;
    }
    std::size_t looped = 0;
    for (const std::string& word : dictionary.words)
        looped += word.rfind(prefix, 0) == 0 ? 1 : 0;
    state.counters["found"] = static_cast<double>(found);
    state.counters["walked"] = static_cast<double>(walked);
    state.counters["whole"] = static_cast<double>(whole);
    char why[160];
    if (found != looped) {
        std::snprintf(why, sizeof why, "the engine found %zu words, the loop %zu", found, looped);
        state.SkipWithError(why);
    } else if (walked * kLeastWholeOverPrefixWalk > whole) {
        std::snprintf(why, sizeof why,
                      "the prefix pattern's walk reached %llu of the index's %llu entries "
                      "(at most one in %llu)",
                      static_cast<unsigned long long>(walked),
                      static_cast<unsigned long long>(whole),
                      static_cast<unsigned long long>(kLeastWholeOverPrefixWalk));
        state.SkipWithError(why);
    }
}

// "c*" (or "a*") against "*c" and a loop over the words that keeps those beginning with the
// letter, each timed in turn on every iteration.
void RunCollatedPrefix(benchmark::State& state, const PatternDictionary& dictionary,
                       const std::string& letter)
{
    if (!dictionary.problem.empty() ||
        DataFilesPresent(test_support::asked_state(), "", dictionary.base.c_str()) != 0) {
        state.SkipWithError(("no dictionary: " + dictionary.problem).c_str());
        return;
    }
    const std::string prefix = letter + "*";
    const std::string suffix = "*" + letter;
    // Once untimed: the walk's words are decoded and kept, the collation's contractions
    // listed.
    engine_scan(suffix.c_str());
    engine_scan(prefix.c_str());
    const int rounds = smoke() ? 40 : 50;
    double prefix_seconds = 0;
    double suffix_seconds = 0;
    double loop_seconds = 0;
    std::size_t found = 0;
    std::size_t looped = 0;
    std::uint64_t walked = 0;
    for (auto _ : state) {
        const std::uint64_t before = scan_entries_walked();
        prefix_seconds += timed(rounds, [&] { found = engine_scan(prefix.c_str()); });
        walked = (scan_entries_walked() - before) / rounds;
        suffix_seconds +=
            timed(rounds, [&] { benchmark::DoNotOptimize(engine_scan(suffix.c_str())); });
        loop_seconds += timed(rounds, [&] {
            looped = loop_over(dictionary.words, [&](const std::string& word) {
                return word.rfind(letter, 0) == 0;
            });
        });
    }
    state.counters["found"] = static_cast<double>(found);
    state.counters["walked"] = static_cast<double>(walked);
    state.counters["words"] = static_cast<double>(dictionary.words.size());
    state.counters["prefix_ms"] = prefix_seconds * 1000 / (rounds * state.iterations());
    state.counters["suffix_ms"] = suffix_seconds * 1000 / (rounds * state.iterations());
    state.counters["loop_ms"] = loop_seconds * 1000 / (rounds * state.iterations());
    state.counters["over_suffix"] = prefix_seconds / suffix_seconds;
    state.counters["over_loop"] = prefix_seconds / loop_seconds;
    char why[256];
    if (found != looped) {
        std::snprintf(why, sizeof why, "the engine found %zu words, the loop %zu", found, looped);
        state.SkipWithError(why);
    } else if (walked > kMostWalkedOverFound * found) {
        std::snprintf(why, sizeof why,
                      "the prefix pattern's walk reached %llu of the index's %zu entries for "
                      "%zu words found (at most %llu times those)",
                      static_cast<unsigned long long>(walked), dictionary.words.size(), found,
                      static_cast<unsigned long long>(kMostWalkedOverFound));
        state.SkipWithError(why);
    }
}

void BM_PrefixPattern_Czech(benchmark::State& state)
{
    RunCollatedPrefix(state, fixture().czech, "c");
}
void BM_PrefixPattern_Swedish(benchmark::State& state)
{
    RunCollatedPrefix(state, fixture().swedish, "a");
}

void BM_AnyLedPattern_Latin(benchmark::State& state) { RunAnyLed(state, fixture().latin, 0); }
void BM_AnyLedPattern_Kana(benchmark::State& state) { RunAnyLed(state, fixture().kana, kKanaA); }

BENCHMARK(BM_AnyLedPattern_Latin)->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AnyLedPattern_Kana)->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PrefixPattern_Collated)->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PrefixPattern_Czech)->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PrefixPattern_Swedish)->Iterations(3)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
