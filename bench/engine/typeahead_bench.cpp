// The Basic page's type-ahead fill for one key: the engine's walk and the list's lines (at
// most 2000), as a user typing words letter by letter makes them. The words of the index
// around the typed text (CollectTypedHits: the binary search and the blocks around where it
// lands), side by side with the query the page ran before (index=text, its entries' head
// words), on the WordNet demo and on a 400,000-word index written by the dictionary writer.
// Each key's texts cycle over the prefixes of sample words of the index; the counters give
// the lines listed and the blocks read per key. VKO_BENCH_SMOKE=1 shrinks the big index.
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "bench/engine/demo_dictionary.h"
#include "engine/datafiles.h"
#include "engine/engine.h"
#include "tests/support/scratch_dir.h"
#include "tools/dictwriter/dictwriter.h"
#include "tests/support/asked_dictionary.h"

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
    if (!index_block_range("va", kBlockSize, &first, &last))
        return all;
    WordWalker walker(first, last, kBlockSize);
    while (walker.next())
        all.emplace_back(walker.word());
    std::vector<std::string> sample;
    for (std::size_t i = 0; i < count && !all.empty(); ++i)
        sample.push_back(all[(i * 7919 + 13) % all.size()]);
    return sample;
}

// The two fills for one key.
RWOrdered* WordWheelFill(const std::string& text) { return test_support::asked_dictionary().CollectTypedHits(text.c_str(), "va"); }

RWOrdered* QueryFill(const std::string& text)
{
    ResultList* found = nullptr;
    RunQuery(&found, ("va=" + text).c_str());
    const std::unique_ptr<ResultList> owned(found);
    return owned ? CollectHits(nullptr, owned.get(), 0) : new RWOrdered;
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
    const std::uint64_t reads_before = block_read_count();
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
    state.counters["blocks/key"] = static_cast<double>(block_read_count() - reads_before) / keys;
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

void BM_Demo_WordWheel(benchmark::State& state) { RunKeys(state, WordWheelFill, DemoKeys(state)); }
void BM_Demo_QueryFill(benchmark::State& state) { RunKeys(state, QueryFill, DemoKeys(state)); }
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
        if (DataFilesPresent("", (dir + "/big").c_str()) != 0) {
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
    if (!big.problem.empty() || DataFilesPresent("", (big.dir + "/big").c_str()) != 0) {
        state.SkipWithError(("no big index: " + big.problem).c_str());
        return none;
    }
    return big.texts;
}

void BM_400k_WordWheel(benchmark::State& state) { RunKeys(state, WordWheelFill, BigKeys(state)); }
void BM_400k_QueryFill(benchmark::State& state) { RunKeys(state, QueryFill, BigKeys(state)); }
BENCHMARK(BM_400k_WordWheel)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_400k_QueryFill)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
