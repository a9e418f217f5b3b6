// real_dictionaries_bench.cpp: the converter and the engine over real dictionaries in three
// scripts, each converted by dictimport without pronunciations by espeak-ng: gcide (English,
// written in Windows-1252), freedict's eng-rus (Russian texts) and jpn-eng (kana and kanji,
// 375,820 index lines), the last two written in UTF-8. Against gcide, in this thread's
// processor time: converting jpn-eng per index line (at most 2 times gcide's); a look-up
// with the text of every entry it finds, over the same number of words picked evenly from
// each word list, on eng-rus and on jpn-eng (at most 1.5 times gcide's); the type-ahead fill
// for one key on jpn-eng (at most 1.5 times). And on gcide and on jpn-eng, a look-up with
// its text against the same look-up expanding each entry's whole block (at most 0.8 times).
// Past its bound a ratio is an error. Without a
// dictionary's package a benchmark says why in its label and measures nothing.
// VKO_BENCH_SMOKE=1 converts a slice of each instead of the whole: the texts of index lines
// picked evenly, some 5,000 to 9,000 lines with every line that names them (eng-rus,
// smaller, whole); the conversion's ratio is then only reported.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "bench/thread_cpu.h"
#include "bench/tools/dictd_source.h"
#include "engine/datafiles.h"
#include "engine/engine.h"
#include "engine/entrytext.h"
#include "engine/resultlist.h"
#include "engine/word_rule.h"
#include "engine/wordindex.h"
#include "tests/support/scratch_dir.h"
#include "tools/dictimport/converter.h"
#include "tools/dictimport/sources.h"
#include "tests/support/asked_dictionary.h"

namespace {

constexpr std::size_t kSmokeLines = 2000;  // index lines a smoke slice picks texts by
constexpr std::size_t kLookupWords = 1500; // looked up in each (eng-rus has 1,699 lines)
constexpr std::size_t kTypedWords = 200;   // whose every prefix is typed
constexpr std::size_t kListLines = 2000;   // the most lines the type-ahead list shows
constexpr std::size_t kTextBudget = 32000; // and their text, each line counting two more
constexpr double kMaxConvertRatio = 2.0;
constexpr double kMaxLookupRatio = 1.5;
constexpr double kMaxKeyRatio = 1.5;
constexpr double kMostOverWholeBlocks = 0.8;

bool smoke()
{
    return std::getenv("VKO_BENCH_SMOKE") != nullptr;
}

// One dictionary as converted, with what is looked up and typed in it.
struct Dictionary {
    Dictionary(const char* database, const char* installer) : name(database), package(installer) {}
    std::string name;    // of the dictd database
    std::string package; // that installs it
    std::string skip;    // why it cannot be measured; empty when it can
    std::string base;    // of the converted pair
    std::size_t index_lines = 0;
    double convert_seconds = 0;
    std::vector<std::string> lookups; // words of its word list, picked evenly
    std::vector<std::string> keys;    // every prefix of some of them, in whole characters
};

// count of words, picked evenly.
std::vector<std::string> evenly(const std::vector<std::string>& words, std::size_t count)
{
    std::vector<std::string> picked;
    count = std::min(count, words.size());
    for (std::size_t i = 0; i < count; ++i)
        picked.push_back(words[i * words.size() / count]);
    return picked;
}

// The words of the open pair's word list.
std::vector<std::string> word_list()
{
    std::vector<std::string> words;
    std::uint32_t first = 0;
    std::uint32_t last = 0;
    if (index_block_range(test_support::asked_state(), "va", kBlockSize, &first, &last)) {
        WordWalker walker(test_support::asked_state(), first, last, kBlockSize);
        while (walker.next())
            words.emplace_back(walker.word(), walker.length());
    }
    return words;
}

bool open(const Dictionary& d)
{
    return DataFilesPresent(test_support::asked_state(), "", d.base.c_str()) == 0;
}

// Converts the database (a slice of it in a smoke run) into dir, timing the load, the
// conversion and the writing, and picks the words to look up and to type.
void convert(Dictionary* d, const std::string& dir)
{
    if (!bench_support::dictd_installed(d->name)) {
        d->skip = d->package + " is not installed (scripts/install-deps installs it)";
        return;
    }
    std::string source = bench_support::dictd_index(d->name);
    if (smoke()) {
        dictimport::LoadedDictionary whole;
        std::uint64_t text_bytes = 0;
        bench_support::Slice slice;
        slice.texts = std::numeric_limits<std::size_t>::max();
        if (!bench_support::load_dictd(source, &whole, &d->skip))
            return;
        slice.stride = std::max<std::size_t>(1, whole.records.size() / kSmokeLines);
        if (!bench_support::write_dictd_slice(&whole, slice, dir + "/slice", d->name, &text_bytes,
                                              &d->skip))
            return;
        source = dir + "/slice/" + d->name + ".index";
    }
    const dictimport::Located located = dictimport::locate_sources(source);
    if (located.found.size() != 1) {
        d->skip = "cannot find " + source;
        return;
    }
    d->base = dir + "/" + d->name;
    dictimport::LoadedDictionary loaded;
    dictimport::Conversion conversion;
    dictimport::ConvertOptions options;
    options.speech = false;
    options.work_dir = dir;
    const double start = bench::thread_cpu_seconds();
    if (!dictimport::load_dictionary(located.found[0], &loaded, &d->skip))
        return;
    d->index_lines = loaded.records.size();
    if (!dictimport::build_conversion(located.found[0], &loaded, options, &conversion, &d->skip) ||
        !dictimport::write_conversion(&conversion, d->base, &d->skip))
        return;
    d->convert_seconds = bench::thread_cpu_seconds() - start;
    if (!open(*d)) {
        d->skip = "cannot open the converted " + d->name;
        return;
    }
    const std::vector<std::string> words = word_list();
    d->lookups = evenly(words, kLookupWords);
    const bool utf8 = test_support::asked_state().rules.unicode();
    for (const std::string& word : evenly(words, kTypedWords)) {
        for (std::size_t at = 0; at < word.size();) {
            at += utf8 ? utf8_char_length(word.c_str() + at) : 1;
            d->keys.push_back(word.substr(0, at));
        }
    }
    if (d->lookups.empty() || d->keys.empty())
        d->skip = "the converted " + d->name + " has no words";
}

struct Setup {
    std::string dir;
    Dictionary gcide{"gcide", "dict-gcide"};
    Dictionary eng_rus{"freedict-eng-rus", "dict-freedict-eng-rus"};
    Dictionary jpn_eng{"freedict-jpn-eng", "dict-freedict-jpn-eng"};
};

Setup& setup()
{
    static Setup* made = [] {
        auto* s = new Setup;
        s->dir = test_support::make_scratch_dir("real_dictionaries_bench");
        if (s->dir.empty()) {
            for (Dictionary* d : {&s->gcide, &s->eng_rus, &s->jpn_eng})
                d->skip = "cannot make a temporary folder";
            return s;
        }
        std::atexit([] { test_support::remove_scratch_dir(setup().dir); });
        for (Dictionary* d : {&s->gcide, &s->eng_rus, &s->jpn_eng})
            convert(d, s->dir);
        return s;
    }();
    return *made;
}

// What cannot be measured is said in the label, and nothing is timed.
bool skipped(benchmark::State& state, const Dictionary& a, const Dictionary& b)
{
    const std::string& why = !a.skip.empty() ? a.skip : b.skip;
    if (why.empty())
        return false;
    state.SetLabel("skipped: " + why);
    for (auto _ : state) {
    }
    return true;
}

// The ratio's figure, and an error past its bound.
void check_ratio(benchmark::State& state, const char* what, double ratio, double most)
{
    state.counters["ratio"] = ratio;
    if (ratio > most) {
        char why[160];
        std::snprintf(why, sizeof why, "%s takes %.2f times gcide's processor time (at most %.1f)",
                      what, ratio, most);
        state.SkipWithError(why);
    }
}

void BM_Convert_JpnEngOverGcidePerIndexLine(benchmark::State& state)
{
    const Setup& s = setup();
    if (skipped(state, s.gcide, s.jpn_eng))
        return;
    for (auto _ : state) {
    }
    const auto us_per_line = [](const Dictionary& d) {
        return 1e6 * d.convert_seconds / static_cast<double>(d.index_lines);
    };
    state.counters["gcide_lines"] = static_cast<double>(s.gcide.index_lines);
    state.counters["jpn_eng_lines"] = static_cast<double>(s.jpn_eng.index_lines);
    state.counters["gcide_us_per_line"] = us_per_line(s.gcide);
    state.counters["jpn_eng_us_per_line"] = us_per_line(s.jpn_eng);
    if (s.eng_rus.skip.empty())
        state.counters["eng_rus_us_per_line"] = us_per_line(s.eng_rus);
    // A smoke run's slices convert in a second or less, and under the sanitizers the ratio
    // of two such runs swings from 1.2 to 1.8: it is checked on whole dictionaries only.
    const double ratio = us_per_line(s.jpn_eng) / us_per_line(s.gcide);
    check_ratio(state, "converting jpn-eng per index line", ratio,
                smoke() ? std::numeric_limits<double>::infinity() : kMaxConvertRatio);
}

// A look-up as the program makes one: the word list's entries for the word and the text of
// each; the number of entries.
std::size_t look_up_with_text(const std::string& word)
{
    ResultList list;
    if (find_word(test_support::asked_state(), &list, word.c_str(), "va", kBlockSize) == 0)
        return 0;
    std::size_t found = 0;
    ResultCursor cursor(test_support::asked_state(), &list);
    std::uint32_t length = 0;
    for (cursor.start(); !cursor.at_end(); cursor.advance()) {
        benchmark::DoNotOptimize(
            entry_text_bounded(test_support::asked_state(), cursor.value(), kBlockSize, &length));
        ++found;
    }
    return found;
}

// The same look-up with each entry's whole block expanded, as the entry display's records
// are read: what a look-up cost before it stopped at its entry's end.
std::size_t look_up_with_whole_blocks(const std::string& word)
{
    ResultList list;
    if (find_word(test_support::asked_state(), &list, word.c_str(), "va", kBlockSize) == 0)
        return 0;
    std::size_t found = 0;
    ResultCursor cursor(test_support::asked_state(), &list);
    for (cursor.start(); !cursor.at_end(); cursor.advance()) {
        benchmark::DoNotOptimize(
            entry_text(test_support::asked_state(), cursor.value(), kBlockSize));
        benchmark::DoNotOptimize(
            entry_length(test_support::asked_state(), cursor.value(), kBlockSize));
        ++found;
    }
    return found;
}

// The type-ahead fill for one key: the words around the text, and the lines the list shows.
std::size_t type_key(const std::string& text)
{
    const std::unique_ptr<RWOrdered> words(test_support::asked_dictionary().CollectTypedHits(text.c_str(), "va"));
    std::size_t lines = 0;
    std::size_t total = 0;
    for (std::size_t i = 0; i < words->entries() && i < kListLines; ++i) {
        const auto* word = static_cast<const RWCollectableString*>((*words)[i]);
        total += word->length() + 2;
        if (total >= kTextBudget)
            break;
        benchmark::DoNotOptimize(word->data());
        ++lines;
    }
    words->clearAndDestroy();
    return lines;
}

// What one pass of work over the items gave: the processor time per item, and the sum of
// what the calls returned.
struct Pass {
    double seconds = 0;
    std::size_t counted = 0;
    bool each_found = true; // no call returned 0
};

// A timed pass, after one untimed that decodes the index and fills the caches.
template <typename Work> Pass timed_pass(const std::vector<std::string>& items, Work work)
{
    for (const std::string& item : items)
        work(item);
    Pass pass;
    const double start = bench::thread_cpu_seconds();
    for (const std::string& item : items) {
        const std::size_t got = work(item);
        pass.counted += got;
        pass.each_found = pass.each_found && got != 0;
    }
    pass.seconds = (bench::thread_cpu_seconds() - start) / static_cast<double>(items.size());
    return pass;
}

// Each iteration times gcide and then the other dictionary, each opened in turn (the engine
// has one pair open at a time). The ratio checked is the smallest of the iterations' ratios
// of their times per item: a burst of other work on a busy machine can slow one pass, never
// speed one up. Every item comes from the word list, so each must find something.
template <typename Work>
void run_ratio(benchmark::State& state, const Dictionary& other, const char* other_label,
               std::vector<std::string> Dictionary::*items, Work work, const char* what,
               double most)
{
    const Setup& s = setup();
    if (skipped(state, s.gcide, other))
        return;
    double gcide_s = 0;
    double other_s = 0;
    double least_ratio = 0;
    Pass gcide;
    Pass theirs;
    for (auto _ : state) {
        if (!open(s.gcide)) {
            state.SkipWithError("cannot open the converted gcide");
            return;
        }
        gcide = timed_pass(s.gcide.*items, work);
        gcide_s += gcide.seconds;
        if (!open(other)) {
            state.SkipWithError(("cannot open the converted " + other.name).c_str());
            return;
        }
        theirs = timed_pass(other.*items, work);
        other_s += theirs.seconds;
        const double ratio = gcide.seconds > 0 ? theirs.seconds / gcide.seconds : 0;
        least_ratio = least_ratio == 0 ? ratio : std::min(least_ratio, ratio);
    }
    close_data_files(test_support::asked_state());
    const auto runs = static_cast<double>(state.iterations());
    const std::string label = other_label;
    state.counters["items"] = static_cast<double>((other.*items).size());
    state.counters["gcide_us"] = 1e6 * gcide_s / runs;
    state.counters[label + "_us"] = 1e6 * other_s / runs;
    state.counters["gcide_per_item"] =
        static_cast<double>(gcide.counted) / static_cast<double>((s.gcide.*items).size());
    state.counters[label + "_per_item"] =
        static_cast<double>(theirs.counted) / static_cast<double>((other.*items).size());
    if (!gcide.each_found || !theirs.each_found) {
        state.SkipWithError("a word of the word list found nothing");
        return;
    }
    check_ratio(state, what, least_ratio, most);
}

void BM_LookupWithText_EngRusOverGcide(benchmark::State& state)
{
    run_ratio(state, setup().eng_rus, "eng_rus", &Dictionary::lookups, look_up_with_text,
              "a look-up with its text on eng-rus", kMaxLookupRatio);
}

void BM_LookupWithText_JpnEngOverGcide(benchmark::State& state)
{
    run_ratio(state, setup().jpn_eng, "jpn_eng", &Dictionary::lookups, look_up_with_text,
              "a look-up with its text on jpn-eng", kMaxLookupRatio);
}

void BM_TypeAheadKey_JpnEngOverGcide(benchmark::State& state)
{
    run_ratio(state, setup().jpn_eng, "jpn_eng", &Dictionary::keys, type_key,
              "a type-ahead key on jpn-eng", kMaxKeyRatio);
}

// A look-up with its text against the same look-up expanding whole blocks, on one
// dictionary, in turns in each iteration; the least ratio of the iterations counts. At most
// kMostOverWholeBlocks in a whole run; a smoke run reports it.
void run_bounded_over_whole(benchmark::State& state, const Dictionary& d)
{
    if (skipped(state, d, d))
        return;
    double least_ratio = 0;
    for (auto _ : state) {
        if (!open(d)) {
            state.SkipWithError(("cannot open the converted " + d.name).c_str());
            return;
        }
        const Pass bounded = timed_pass(d.lookups, look_up_with_text);
        const Pass whole = timed_pass(d.lookups, look_up_with_whole_blocks);
        if (bounded.counted != whole.counted) {
            state.SkipWithError("the two look-ups found different entries");
            return;
        }
        const double ratio = whole.seconds > 0 ? bounded.seconds / whole.seconds : 0;
        least_ratio = least_ratio == 0 ? ratio : std::min(least_ratio, ratio);
    }
    close_data_files(test_support::asked_state());
    state.counters["ratio"] = least_ratio;
    if (least_ratio > kMostOverWholeBlocks && !smoke()) {
        char why[160];
        std::snprintf(why, sizeof why,
                      "a look-up on %s takes %.2f times its cost with whole blocks (at most %.1f)",
                      d.name.c_str(), least_ratio, kMostOverWholeBlocks);
        state.SkipWithError(why);
    }
}

void BM_LookupWithText_OverWholeBlocks_Gcide(benchmark::State& state)
{
    run_bounded_over_whole(state, setup().gcide);
}

void BM_LookupWithText_OverWholeBlocks_JpnEng(benchmark::State& state)
{
    run_bounded_over_whole(state, setup().jpn_eng);
}

BENCHMARK(BM_Convert_JpnEngOverGcidePerIndexLine)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LookupWithText_EngRusOverGcide)->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LookupWithText_JpnEngOverGcide)->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LookupWithText_OverWholeBlocks_Gcide)->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LookupWithText_OverWholeBlocks_JpnEng)->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TypeAheadKey_JpnEngOverGcide)->Iterations(3)->Unit(benchmark::kMillisecond);

} // namespace
