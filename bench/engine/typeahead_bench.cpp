// The Basic page's type-ahead fill for one key: the engine's walk and the list's lines (at
// most 2000), as a user typing words letter by letter makes them. The words of the index
// around the typed text (CollectTypedHits: the binary search and the blocks around where it
// lands), side by side with the query the page ran before (index=text, its entries' head
// words), on the WordNet demo and on a 400,000-word index written by the dictionary writer.
// Each key's texts cycle over the prefixes of sample words of the index; the counters give
// the lines listed and the blocks read per key, and on the big index the words read, which it
// holds to a bound. VKO_BENCH_SMOKE=1 shrinks the big index.
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "bench/engine/demo_dictionary.h"
#include "bench/thread_cpu.h"
#include "engine/datafiles.h"
#include "engine/engine.h"
#include "tests/support/asked_dictionary.h"
#include "tests/support/scratch_dir.h"
#include "tools/dictwriter/dictwriter.h"

namespace {

constexpr std::size_t kListLines = 2000;   // the most lines the page lists
constexpr std::size_t kTextBudget = 32000; // and their text, each line counting two more

// The lines the page lists of a collection, as it cuts them.
std::size_t ListLines(const RWOrdered& words, std::vector<std::string>* lines)
{
    lines->clear();
    std::size_t total = 0;
    for (std::size_t i = 0; i < words.entries() && i < kListLines; ++i) {
        const auto* word = static_cast<const RWCollectableString*>(words[i]);
        total += word->length() + 2;
        if (total >= kTextBudget)
            break;
        lines->emplace_back(word->data());
    }
    return lines->size();
}

// What a user types: every prefix of each sample word, one key at a time.
std::vector<std::string> KeyTexts(const std::vector<std::string>& words)
{
    std::vector<std::string> texts;
    for (const std::string& word : words)
        for (std::size_t n = 1; n <= word.size(); ++n)
            texts.push_back(word.substr(0, n));
    return texts;
}

// The words the key texts are made of: every stride-th word of the "va" index.
std::vector<std::string> SampleWords(std::size_t count)
{
    std::uint32_t first = 0;
    std::uint32_t last = 0;
    std::vector<std::string> all;
    if (!index_block_range(test_support::asked_state(), "va", kBlockSize, &first, &last))
        return all;
    WordWalker walker(test_support::asked_state(), first, last, kBlockSize);
    while (walker.next())
        all.emplace_back(walker.word());
    std::vector<std::string> sample;
    for (std::size_t i = 0; i < count && !all.empty(); ++i)
        sample.push_back(all[(i * 7919 + 13) % all.size()]);
    return sample;
}

// The two fills for one key.
RWOrdered* WordWheelFill(const std::string& text)
{
    return test_support::asked_dictionary().CollectTypedHits(text.c_str(), "va");
}

RWOrdered* QueryFill(const std::string& text)
{
    ResultList* found = nullptr;
    RunQuery(test_support::asked_state(), &found, ("va=" + text).c_str());
    const std::unique_ptr<ResultList> owned(found);
    return owned ? CollectHits(test_support::asked_state(), owned.get(), 0) : new RWOrdered;
}

void RunKeys(benchmark::State& state, RWOrdered* (*fill)(const std::string&),
             const std::vector<std::string>& texts)
{
    if (texts.empty()) {
        state.SkipWithError("no words to type");
        return;
    }
    std::vector<std::string> lines;
    std::size_t key = 0;
    std::size_t listed = 0;
    const std::uint64_t reads_before = block_read_count(test_support::asked_state());
    for (auto _ : state) {
        RWOrdered* words = fill(texts[key]);
        listed += ListLines(*words, &lines);
        words->clearAndDestroy();
        delete words;
        benchmark::DoNotOptimize(lines.data());
        key = (key + 1) % texts.size();
    }
    const double keys = static_cast<double>(state.iterations());
    state.counters["lines/key"] = static_cast<double>(listed) / keys;
    state.counters["blocks/key"] =
        static_cast<double>(block_read_count(test_support::asked_state()) - reads_before) / keys;
}

// The demo's main pair, opened afresh, and the keys typed there.
const std::vector<std::string>& DemoKeys(benchmark::State& state)
{
    static std::vector<std::string> texts;
    if (!demo_dictionary::open_demo(state))
        return texts;
    if (texts.empty())
        texts = KeyTexts(SampleWords(200));
    return texts;
}

void BM_Demo_WordWheel(benchmark::State& state)
{
    RunKeys(state, WordWheelFill, DemoKeys(state));
}
void BM_Demo_QueryFill(benchmark::State& state)
{
    RunKeys(state, QueryFill, DemoKeys(state));
}
BENCHMARK(BM_Demo_WordWheel)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Demo_QueryFill)->Unit(benchmark::kMicrosecond);

// 400,000 made-up head words (5,000 in a smoke run), each in "va", written once into a
// temporary folder.
struct BigIndex {
    std::string dir;
    std::string problem;
    std::vector<std::string> texts;

    BigIndex()
    {
        const std::size_t count = std::getenv("VKO_BENCH_SMOKE") != nullptr ? 5000 : 400000;
        dir = test_support::make_scratch_dir("vko_typeahead_bench_");
        if (dir.empty()) {
            problem = "cannot make a temporary folder";
            return;
        }
        dictwriter::DictionarySource source;
        source.header = "the type-ahead benchmark";
        for (std::size_t i = 0; i < count; ++i) {
            dictwriter::SourceEntry entry;
            entry.head_word = demo_dictionary::made_up_word(i * 13 + 7);
            entry.fields = dictwriter::encode_field_stream({{0x81, entry.head_word}});
            entry.terms.push_back({"va", entry.head_word});
            source.entries.push_back(std::move(entry));
        }
        if (!dictwriter::write_dictionary(source, dir + "/big", nullptr, &problem))
            return;
        if (DataFilesPresent(test_support::asked_state(), "", (dir + "/big").c_str()) != 0) {
            problem = "cannot open the big index";
            return;
        }
        texts = KeyTexts(SampleWords(200));
    }
};

const BigIndex& Big()
{
    static BigIndex* made = [] {
        auto* big = new BigIndex;
        std::atexit([] { std::system(("rm -rf '" + Big().dir + "'").c_str()); });
        return big;
    }();
    return *made;
}

const std::vector<std::string>& BigKeys(benchmark::State& state)
{
    static const std::vector<std::string> none;
    const BigIndex& big = Big();
    if (!big.problem.empty() ||
        DataFilesPresent(test_support::asked_state(), "", (big.dir + "/big").c_str()) != 0) {
        state.SkipWithError(("no big index: " + big.problem).c_str());
        return none;
    }
    return big.texts;
}

// The words of the big index in its order, for the reference a key is held to.
const std::vector<std::string>& BigWords()
{
    static std::vector<std::string> words;
    std::uint32_t first = 0;
    std::uint32_t last = 0;
    if (words.empty() &&
        index_block_range(test_support::asked_state(), "va", kBlockSize, &first, &last)) {
        WordWalker walker(test_support::asked_state(), first, last, kBlockSize);
        while (walker.next())
            words.emplace_back(walker.word());
    }
    return words;
}

// The same key's lines made from the index's words held in memory: a binary search by the
// index's comparison, then as many words from there as the engine collected (it starts a few
// before the text) copied into a collection as the engine's are. What the engine adds over it is
// reading and decoding its blocks; a per-word cost that creeps into its walk shows as this ratio
// growing.
RWOrdered* InMemoryFill(const std::vector<std::string>& words, const std::string& text,
                        std::size_t count)
{
    auto at = std::lower_bound(words.begin(), words.end(), text,
                               [](const std::string& word, const std::string& typed) {
                                   return loose_compare(word.c_str(), typed.c_str(), WordRules()) < 0;
                               });
    auto* collection = new RWOrdered;
    for (std::size_t n = 0; at != words.end() && n < count; ++at, ++n)
        collection->insert(new RWCollectableString(at->c_str()));
    return collection;
}

// Every key typed once on the big index, in this thread's processor time, against the
// in-memory reference; each side counts its least time over the passes, so that a pause of
// the machine on one pass does not weigh. At most kMostOverMemory times the reference in a
// whole run; the smoke run's index is too small for the ratio to be steady under the
// sanitizers, so it reports it and holds none.
constexpr double kMostOverMemory = 3.5;

// The work of a key, counted, which the machine's load does not change: the index words the
// engine reads (each one it collects) and the blocks it reads past its cache, at most a little
// over what a key takes now. The ratio above is loose, and its reference copies as many words
// as the engine collected: a walk that reads a block more per key, or words it need not, moves
// the ratio little and these counts at once. Each index has its own: the smoke run's is small.
struct KeyWork {
    double words;
    double blocks;
};
constexpr KeyWork kMostWork{57.5, 0.68};      // 54.6 and 0.645 now
constexpr KeyWork kMostWorkSmoke{63.0, 0.58}; // 60.0 and 0.546 now

void BM_400k_WordWheel(benchmark::State& state)
{
    const std::vector<std::string>& texts = BigKeys(state);
    if (texts.empty())
        return;
    const std::vector<std::string>& words = BigWords();
    std::vector<std::string> lines;
    std::size_t listed = 0;
    std::size_t listed_in_memory = 0;
    std::size_t words_read = 0;
    double engine_least = 0;
    double memory_least = 0;
    const std::uint64_t reads_before = block_read_count(test_support::asked_state());
    for (auto _ : state) {
        double engine_seconds = 0;
        double memory_seconds = 0;
        listed = listed_in_memory = words_read = 0;
        for (const std::string& text : texts) {
            double start = bench::thread_cpu_seconds();
            RWOrdered* found = WordWheelFill(text);
            listed += ListLines(*found, &lines);
            const std::size_t collected = found->entries();
            words_read += collected;
            found->clearAndDestroy();
            delete found;
            engine_seconds += bench::thread_cpu_seconds() - start;
            start = bench::thread_cpu_seconds();
            RWOrdered* held = InMemoryFill(words, text, collected);
            listed_in_memory += ListLines(*held, &lines);
            held->clearAndDestroy();
            delete held;
            memory_seconds += bench::thread_cpu_seconds() - start;
            benchmark::DoNotOptimize(lines.data());
        }
        const bool first = state.iterations() == 0 || engine_least == 0;
        engine_least = first ? engine_seconds : std::min(engine_least, engine_seconds);
        memory_least = first ? memory_seconds : std::min(memory_least, memory_seconds);
    }
    const double keys = static_cast<double>(state.iterations() * texts.size());
    const double ratio = engine_least / memory_least;
    const KeyWork work{
        static_cast<double>(words_read) / static_cast<double>(texts.size()),
        static_cast<double>(block_read_count(test_support::asked_state()) - reads_before) / keys};
    const bool smoke = std::getenv("VKO_BENCH_SMOKE") != nullptr;
    const KeyWork most = smoke ? kMostWorkSmoke : kMostWork;
    state.counters["lines/key"] = static_cast<double>(listed) / static_cast<double>(texts.size());
    state.counters["blocks/key"] = work.blocks;
    state.counters["words/key"] = work.words;
    state.counters["us/key"] = engine_least / static_cast<double>(texts.size()) * 1e6;
    state.counters["over_memory"] = ratio;
    char why[160];
    if (listed == 0 || listed_in_memory == 0) {
        state.SkipWithError("the keys listed no lines");
    } else if (work.words > most.words || work.blocks > most.blocks) {
        std::snprintf(why, sizeof why,
                      "a key reads %.1f index words and %.3f blocks (at most %.1f and %.3f)",
                      work.words, work.blocks, most.words, most.blocks);
        state.SkipWithError(why);
    } else if (ratio > kMostOverMemory && !smoke) {
        std::snprintf(why, sizeof why,
                      "a key costs %.2f times the same lines made in memory (at most %.1f)", ratio,
                      kMostOverMemory);
        state.SkipWithError(why);
    }
}
void BM_400k_QueryFill(benchmark::State& state)
{
    RunKeys(state, QueryFill, BigKeys(state));
}
BENCHMARK(BM_400k_WordWheel)->Iterations(5)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_400k_QueryFill)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
