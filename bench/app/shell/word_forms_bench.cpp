// word_forms_bench.cpp: a word as it stands in a text ("books", "went") looked up on the basic
// page against the word its dictionary lists ("book", "go"), in processor time. The form has
// no entry, so its look-up also asks the language's stems and then the entry of the word they
// name; the goal is at most 3 times the word's own look-up.
//
// The program runs headless on an English dictionary written at start from the system's word
// list (wamerican), the forms asked left out. Hunspell's English dictionary and WordNet's
// exception lists are read once, before the timing. Without the word list or Hunspell's
// English the benchmark says so and exits with 77, which the test command counts as skipped.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "headless_program.h"
#include "app/pages/search_page_win.h"
#include "app/display/kq_list_box.h"
#include "bench/thread_cpu.h"
#include "engine/hunspell_dictionary.h"
#include "tests/support/scratch_dir.h"
#include "tools/dictwriter/data_writer.h"
#include "tools/dictwriter/dictwriter.h"

namespace {

constexpr char kWordList[] = "/usr/share/dict/american-english";
constexpr double kMostRatio = 3;
// The field codes of the entry's word and its definition, as the description's entries show.
constexpr std::uint8_t kMainWord = 0xA3;
constexpr std::uint8_t kDefinition = 0xEC;

bool Smoke() { return std::getenv("VKO_BENCH_SMOKE") != nullptr; }

// A form and the word whose entry it finds.
struct Form {
    const char* typed;
    const char* word;
};
const Form kForms[] = {
    {"books", "book"},    {"houses", "house"}, {"went", "go"},
    {"children", "child"}, {"mice", "mouse"},
};

// The dictionary: the list's words without their possessives, the forms left out. The whole
// list, in the smoke run too: a look-up that reads the whole index for the form (some 100,000
// words) shows only at that size.
bool WriteDictionary(const std::string& dir, std::string* why)
{
    std::set<std::string> forms, words;
    for (const Form& form : kForms) {
        forms.insert(form.typed);
        words.insert(form.word);
    }
    std::ifstream list(kWordList);
    std::string line;
    while (std::getline(list, line))
        if (!line.empty() && line.find('\'') == std::string::npos && !forms.contains(line))
            words.insert(line);
    dictwriter::DictionarySource source;
    source.word_rule = dictwriter::WordRule::kUnicode;
    for (const std::string& word : words)
        source.entries.push_back(
            {word, dictwriter::encode_field_stream({{kMainWord, word}, {kDefinition, "the sense of " + word}}),
             {{"va", word}}, {}});
    std::filesystem::create_directories(dir + "/data");
    if (!dictwriter::write_dictionary(source, dir + "/data/forms", nullptr, why))
        return false;
    std::ofstream(dir + "/demo.dct") << "ref_name=Forms\nbase_dir=data/\nbase_name=forms\n"
                                        "language=en\nsearch_text=Entry word is...,va\n"
                                        "main_entry=Entry:,N\ntext_entry=Senses:,N\n";
    return true;
}

struct Program {
    std::string dir;
    std::string why;
    std::unique_ptr<benchprogram::HeadlessProgram> running;
    SearchPageWin* page = nullptr;

    Program()
    {
        dir = test_support::make_scratch_dir("vko_word_forms_bench_");
        if (dir.empty()) {
            why = "cannot make a temporary folder";
            return;
        }
        if (!WriteDictionary(dir, &why))
            return;
        running = std::make_unique<benchprogram::HeadlessProgram>(dir);
        if (running->window == nullptr)
            why = "the program did not start on the dictionary";
        else
            page = running->window->GetBasicPage();
    }
    ~Program()
    {
        running.reset();
        std::error_code code;
        std::filesystem::remove_all(dir, code);
    }

    // Looks typed up as Search does; whether the entry of word was the one listed.
    bool LookUp(const std::string& typed, const std::string& word) const
    {
        page->SearchFor(typed);
        const KQListBox* hits = page->GetHitList();
        return hits->GetCount() == 1 && page->GetTypedText() == word;
    }
};

std::unique_ptr<Program> theProgram;

void BM_FormAgainstItsWord(benchmark::State& state)
{
    Program& p = *theProgram;
    if (p.page == nullptr) {
        state.SkipWithError(p.why.c_str());
        return;
    }
    // Once each untimed: the language's sources are read, the first entry laid out.
    for (const Form& form : kForms)
        if (!p.LookUp(form.word, form.word) || !p.LookUp(form.typed, form.word)) {
            state.SkipWithError((std::string("\"") + form.typed + "\" did not list the entry of \"" +
                                 form.word + "\"")
                                    .c_str());
            return;
        }
    const int rounds = Smoke() ? 4 : 20;
    double words_s = 0, forms_s = 0;
    for (auto _ : state) {
        for (int round = 0; round < rounds; ++round)
            for (const Form& form : kForms) {
                const double t0 = bench::thread_cpu_seconds();
                p.LookUp(form.word, form.word);
                const double t1 = bench::thread_cpu_seconds();
                p.LookUp(form.typed, form.word);
                const double t2 = bench::thread_cpu_seconds();
                words_s += t1 - t0;
                forms_s += t2 - t1;
            }
    }
    const double n = static_cast<double>(state.iterations()) * rounds * std::size(kForms);
    state.counters["word_us"] = words_s / n * 1e6;
    state.counters["form_us"] = forms_s / n * 1e6;
    const double ratio = words_s > 0 ? forms_s / words_s : 0;
    state.counters["ratio"] = ratio;
    if (ratio > kMostRatio)
        state.SkipWithError("a form's look-up cost more than 3 times its word's in processor time");
}
BENCHMARK(BM_FormAgainstItsWord)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    if (!std::filesystem::exists(kWordList) ||
        !find_hunspell_files("en", installed_hunspell_folders()).has_value()) {
        std::printf("skipped: the word list (wamerican) or Hunspell's English is not installed\n");
        return 77;
    }
    theProgram = std::make_unique<Program>();
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    theProgram.reset();
    return 0;
}
