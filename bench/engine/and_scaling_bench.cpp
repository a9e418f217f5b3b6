// The AND of two common words of the defining text, "df=the & df=of", as the dictionary grows
// from 25,000 to 400,000 entries: the cost per hit should stay flat. "the" stands in two
// entries of five and "of" in one of three, so that two entries of fifteen are hits, in
// posting lists that run over many continuation blocks. Each size's dictionary is written
// once, by a child process (so that the writer's heap is not the benchmark's), into a
// temporary folder that is removed at exit. The queries of one size run one after another, as
// a user's do; the minor page faults per query are counted beside the time. VKO_BENCH_SMOKE=1 writes dictionaries a hundred times smaller.
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <string>

#include <benchmark/benchmark.h>

#include "engine/engine.h"
#include "engine/query.h"
#include "engine/resultlist.h"
#include "tools/dictwriter/data_writer.h"
#include "tools/dictwriter/dictwriter.h"
#include "tests/support/asked_dictionary.h"

namespace {

constexpr char kName[] = "scale";
constexpr char kQuery[] = "df=the & df=of";

bool smoke() { return std::getenv("VKO_BENCH_SMOKE") != nullptr; }

// A made-up word for number n: letters only, distinct for distinct n.
std::string made_up_word(std::size_t n)
{
    std::string word;
    do {
        word += static_cast<char>('a' + n % 26);
        n /= 26;
    } while (n != 0);
    return word + "ox";
}

bool write_dictionary(const std::string& base_path, std::size_t entries)
{
    dictwriter::DictionarySource source;
    source.header = "the scaling dictionary";
    for (std::size_t i = 0; i < entries; ++i) {
        dictwriter::SourceEntry entry;
        entry.head_word = made_up_word(i * 7 + 100000);
        entry.fields = dictwriter::encode_field_stream({{0x81, entry.head_word}});
        entry.terms.push_back({"va", entry.head_word});
        if (i % 5 < 2)
            entry.terms.push_back({"df", "the"});
        if (i % 3 == 0)
            entry.terms.push_back({"df", "of"});
        entry.terms.push_back({"df", made_up_word((i * 31 + 7919) % 20000)});
        source.entries.push_back(std::move(entry));
    }
    std::string problem;
    return dictwriter::write_dictionary(source, base_path, nullptr, &problem);
}

// The folder that holds the dictionary of each size, written on first use; "" when it could
// not be written.
std::string folder_of(std::size_t entries)
{
    static std::map<std::size_t, std::string> folders;
    const auto known = folders.find(entries);
    if (known != folders.end())
        return known->second;
    std::string dir = (std::filesystem::temp_directory_path() / "vko_and_scaling_XXXXXX").string();
    if (mkdtemp(dir.data()) == nullptr)
        return folders[entries] = "";
    if (folders.empty())
        std::atexit([] {
            std::error_code ignored;
            for (const auto& [size, made] : folders)
                if (!made.empty())
                    std::filesystem::remove_all(made, ignored);
        });
    const pid_t child = fork();
    if (child == 0)
        _exit(write_dictionary(dir + "/" + kName, entries) ? 0 : 1);
    int status = 0;
    const bool written = child > 0 && waitpid(child, &status, 0) == child && WIFEXITED(status) &&
                         WEXITSTATUS(status) == 0;
    return folders[entries] = written ? dir + "/" : "";
}

long minor_faults()
{
    rusage usage {};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_minflt;
}

void BM_And_TheOf_Scaling(benchmark::State& state)
{
    const auto entries = static_cast<std::size_t>(state.range(0));
    const std::string dir = folder_of(entries);
    if (dir.empty() || test_support::open_dictionary(dir.c_str(), kName) == 0) {
        state.SkipWithError("cannot write or open the scaling dictionary");
        return;
    }
    std::uint32_t hits = 0;
    const auto run = [&hits] {
        ResultList* found = nullptr;
        RunQuery(test_support::asked_state(), &found, kQuery);
        const std::unique_ptr<ResultList> owned(found);
        hits = owned ? owned->get_total() : 0;
    };
    run();   // the index opened and its first blocks read
    const long faults_before = minor_faults();
    for (auto _ : state)
        run();
    const double queries = static_cast<double>(state.iterations());
    state.counters["hits"] = hits;
    state.counters["faults_per_query"] = static_cast<double>(minor_faults() - faults_before) / queries;
    // Seconds per hit, shown in ns by the counter's inverted rate.
    state.counters["per_hit"] = benchmark::Counter(
        queries * hits, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    close_data_files(test_support::asked_state());
}

void sizes(benchmark::internal::Benchmark* bench)
{
    const std::int64_t scale = smoke() ? 100 : 1;
    for (const std::int64_t words : {25000, 50000, 100000, 200000, 400000})
        bench->Arg(words / scale);
}

BENCHMARK(BM_And_TheOf_Scaling)->Apply(sizes)->Unit(benchmark::kMicrosecond);

} // namespace
