// collated_western_bench.cpp: Western (Windows-1252) dictionaries sorted by a language's
// collation, in Czech and in French: the comparisons a look-up makes at each strength (a
// binary search over the words held in memory, each comparison an item), the words compared
// plainly, and the engine's look-up (alone and with its entry's text) and its type-ahead fill
// for a key.
// 100,000 made-up head words of accented syllables, "\x9A" (s caron), "\x9C" (oe) and the
// Czech "ch" among them (5,000 in a smoke run).
#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "engine/datafiles.h"
#include "engine/engine.h"
#include "engine/entrytext.h"
#include "engine/resultlist.h"
#include "engine/word_order.h"
#include "engine/word_rule.h"
#include "engine/wordindex.h"
#include "tests/support/asked_dictionary.h"
#include "tests/support/scratch_dir.h"
#include "tools/dictwriter/data_writer.h"
#include "tools/dictwriter/dictwriter.h"

namespace {

constexpr std::size_t kSamples = 400;    // words looked up, whose prefixes are typed
constexpr std::size_t kListLines = 2000; // the most lines the type-ahead list shows

// Windows-1252 syllables: plain, accented, and of the bytes 0x80 to 0x9F.
const char* const kSyllables[] = {"ka",    "l\xE1", "\x9Ao", "ch",    "ro",    "\x9Eu", "m\xE9",
                                  "t\xED", "no",    "v\xFD", "pa",    "d\xF3", "s\xFA", "\x8Ai",
                                  "ce",    "\x9Cu", "\xE8r", "ba",    "ne",    "\xE0l", "gi",
                                  "\xF4t", "fu",    "\xE4n", "\xF6r", "\xFCr", "\xDF",  "\xE5s"};
constexpr std::size_t kSyllableCount = std::size(kSyllables);

// A made-up word of three to seven syllables, one for each n.
std::string made_up_word(std::size_t n)
{
    std::string word;
    for (n = n * 7919 + kSyllableCount * kSyllableCount; n != 0; n /= kSyllableCount)
        word += kSyllables[n % kSyllableCount];
    return word;
}

struct Dictionary {
    std::string base;
    std::string problem;
    std::unique_ptr<Collation> collation;
    WordRules rules;
    std::vector<std::string> sorted;  // every head word, in the collation's order
    std::vector<std::string> samples; // words looked up
    std::vector<std::string> texts;   // every prefix of them
};

void write(Dictionary* dictionary, const std::string& base, const char* language)
{
    const std::size_t count = std::getenv("VKO_BENCH_SMOKE") != nullptr ? 5000 : 100000;
    dictionary->base = base;
    dictionary->collation = open_collation(language_number(language));
    dictionary->rules = WordRules(WordRule::kWestern, dictionary->collation.get());
    dictwriter::DictionarySource source;
    source.header = "the collated Western benchmark";
    source.word_rule = dictwriter::WordRule::kWestern;
    source.word_order = language_number(language);
    for (std::size_t i = 0; i < count; ++i) {
        const std::string word = made_up_word(i);
        dictwriter::SourceEntry entry;
        entry.head_word = word;
        std::string text = word;
        for (std::size_t k = 1; k <= 12; ++k)
            text.append(" ").append(made_up_word(i + k));
        entry.fields = dictwriter::encode_field_stream({{0x81, text}});
        entry.terms.push_back({"va", word});
        source.entries.push_back(std::move(entry));
        dictionary->sorted.push_back(word);
        if (i % (count / kSamples) == 0)
            dictionary->samples.push_back(word);
    }
    const WordRules& rules = dictionary->rules;
    std::sort(dictionary->sorted.begin(), dictionary->sorted.end(),
              [&rules](const std::string& a, const std::string& b) {
                  return collated_compare(a.c_str(), b.c_str(), rules) < 0;
              });
    for (const std::string& word : dictionary->samples)
        for (std::size_t length = 1; length <= word.size(); ++length)
            dictionary->texts.push_back(word.substr(0, length));
    dictwriter::write_dictionary(source, base, nullptr, &dictionary->problem);
}

struct Fixture {
    test_support::ScratchDir folder{"vko_collated_western_bench_"}; // removed at exit
    Dictionary czech;
    Dictionary french;

    Fixture()
    {
        if (folder.path().empty()) {
            czech.problem = french.problem = "cannot make a temporary folder";
            return;
        }
        write(&czech, folder.path() + "/cs", "cs");
        write(&french, folder.path() + "/fr", "fr");
    }
};

Fixture& fixture()
{
    static Fixture instance;
    return instance;
}

using Comparison = int (*)(const char*, const char*, const WordRules&);

// A binary search for each sample word over the words in memory, by one comparison.
void RunComparisons(benchmark::State& state, const Dictionary& dictionary, Comparison compare)
{
    std::size_t i = 0;
    std::int64_t comparisons = 0;
    for (auto _ : state) {
        const std::string& probe = dictionary.samples[i];
        const auto at =
            std::lower_bound(dictionary.sorted.begin(), dictionary.sorted.end(), probe,
                             [&](const std::string& word, const std::string& wanted) {
                                 ++comparisons;
                                 return compare(word.c_str(), wanted.c_str(), dictionary.rules) < 0;
                             });
        benchmark::DoNotOptimize(at);
        i = (i + 1) % dictionary.samples.size();
    }
    state.SetItemsProcessed(comparisons);
}

// Each sample word against its neighbours in the collation's order, compared plainly.
void RunPlainComparisons(benchmark::State& state, const Dictionary& dictionary)
{
    const std::vector<std::string>& words = dictionary.sorted;
    std::size_t i = 0;
    std::int64_t comparisons = 0;
    for (auto _ : state) {
        for (std::size_t k = 1; k <= 16; ++k) {
            benchmark::DoNotOptimize(
                plainly_equal(words[i], words[(i + k) % words.size()], dictionary.rules));
            ++comparisons;
        }
        i = (i + words.size() / kSamples) % words.size();
    }
    state.SetItemsProcessed(comparisons);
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

// A look-up of each sample word in turn, with its entry's text or without.
void RunLookups(benchmark::State& state, const Dictionary& dictionary, bool with_text)
{
    if (!open(state, dictionary))
        return;
    std::size_t i = 0;
    std::size_t found = 0;
    for (auto _ : state) {
        ResultList list;
        if (find_word(test_support::asked_state(), &list, dictionary.samples[i].c_str(), "va",
                      kBlockSize) != 0) {
            if (with_text)
                benchmark::DoNotOptimize(
                    entry_text(test_support::asked_state(), list.first_value(), kBlockSize));
            ++found;
        }
        i = (i + 1) % dictionary.samples.size();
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
        std::unique_ptr<RWOrdered> words(
            test_support::asked_dictionary().CollectTypedHits(dictionary.texts[i].c_str(), "va"));
        for (std::size_t k = 0; k < words->entries() && k < kListLines; ++k, ++lines)
            benchmark::DoNotOptimize(static_cast<const RWCollectableString*>((*words)[k])->data());
        words->clearAndDestroy();
        i = (i + 1) % dictionary.texts.size();
    }
    state.counters["lines/key"] =
        static_cast<double>(lines) / static_cast<double>(state.iterations());
}

void BM_Czech_Compare(benchmark::State& state)
{
    RunComparisons(state, fixture().czech, collated_compare);
}
void BM_Czech_FoldedCompare(benchmark::State& state)
{
    RunComparisons(state, fixture().czech, folded_collated_compare);
}
void BM_Czech_FullCompare(benchmark::State& state)
{
    RunComparisons(state, fixture().czech, fully_collated_compare);
}
void BM_French_Compare(benchmark::State& state)
{
    RunComparisons(state, fixture().french, collated_compare);
}
void BM_French_PlainlyEqual(benchmark::State& state)
{
    RunPlainComparisons(state, fixture().french);
}
void BM_Czech_Lookup(benchmark::State& state)
{
    RunLookups(state, fixture().czech, false);
}
void BM_Czech_LookupWithText(benchmark::State& state)
{
    RunLookups(state, fixture().czech, true);
}
void BM_French_LookupWithText(benchmark::State& state)
{
    RunLookups(state, fixture().french, true);
}
void BM_Czech_TypeAheadKey(benchmark::State& state)
{
    RunKeys(state, fixture().czech);
}
BENCHMARK(BM_Czech_Compare);
BENCHMARK(BM_Czech_FoldedCompare);
BENCHMARK(BM_Czech_FullCompare);
BENCHMARK(BM_French_Compare);
BENCHMARK(BM_French_PlainlyEqual);
BENCHMARK(BM_Czech_Lookup)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Czech_LookupWithText)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_French_LookupWithText)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Czech_TypeAheadKey)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
