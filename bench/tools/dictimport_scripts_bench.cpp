// dictimport_scripts_bench.cpp: the converter's processor time per index line on a generated
// dictionary like freedict's jpn-eng (kana and kanji head words with their readings, written
// in UTF-8) against one like gcide (Western head words and longer English texts, written in
// Windows-1252), without pronunciations by espeak-ng. The Japanese one takes at most twice
// the time per index line: past that is an error. The thread's own processor time is
// measured, so that the ratio compares the two dictionaries, not the machine's load.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "bench/thread_cpu.h"
#include "tests/support/scratch_dir.h"
#include "tools/dictimport/charset.h"
#include "tools/dictimport/converter.h"
#include "tools/dictimport/sources.h"
#include "tools/importfixture/fixture_writer.h"

namespace {

constexpr double kMaxRatio = 2.0;

std::size_t entry_count()
{
    return std::getenv("VKO_BENCH_SMOKE") != nullptr ? 1500 : 6000;
}

// A small linear congruential generator: the same dictionaries on every run.
class Numbers {
public:
    std::uint32_t next(std::uint32_t below)
    {
        itsState = itsState * 6364136223846793005u + 1442695040888963407u;
        return static_cast<std::uint32_t>(itsState >> 33) % below;
    }

private:
    std::uint64_t itsState = 12345;
};

std::string characters(Numbers& numbers, char32_t first, std::uint32_t count, std::size_t length)
{
    std::u32string word;
    for (std::size_t k = 0; k < length; ++k)
        word.push_back(first + numbers.next(count));
    return dictimport::encode_utf8(word);
}

// A word of the English texts: of a vocabulary of a few thousand, the first ones the most
// often, as a language's words are.
std::string text_word(Numbers& numbers)
{
    static const std::vector<std::string> vocabulary = [] {
        Numbers letters;
        std::vector<std::string> words;
        for (int k = 0; k < 4000; ++k)
            words.push_back(characters(letters, U'a', 26, 2 + letters.next(9)));
        return words;
    }();
    const double u = numbers.next(1 << 20) / static_cast<double>(1 << 20);
    return vocabulary[static_cast<std::size_t>(u * u * u * static_cast<double>(vocabulary.size()))];
}

// A head word of gcide's: its own letters, now and then with a French accent.
std::string latin_word(Numbers& numbers)
{
    std::string word = characters(numbers, U'a', 26, 4 + numbers.next(8));
    if (numbers.next(20) == 0)
        word += "\u00E9";
    return word;
}

// gcide's layout: the head word with its respelling, numbered senses of wrapped English,
// cross references; each entry found by its word and now and then a second one.
importfixture::DictdDatabase gcide_like(std::size_t entries)
{
    Numbers numbers;
    importfixture::DictdDatabase db;
    for (std::size_t e = 0; e < entries; ++e) {
        const std::string word = latin_word(numbers) + std::to_string(e);
        std::string head = word;
        head[0] = static_cast<char>(head[0] - 'a' + 'A');
        std::string body = head + " \\" + head + "\\, n.\n";
        for (int sense = 1; sense <= 2; ++sense) {
            body += "   " + std::to_string(sense) + ".";
            for (int w = 0; w < 20; ++w)
                body.append(" ").append(text_word(numbers));
            body += "; see {" + text_word(numbers) + "}.\n";
        }
        db.bodies.push_back(body);
        db.lines.emplace_back(word, static_cast<int>(e));
        // gcide finds an entry by 1.8 words of its index.
        if (e % 5 != 0)
            db.lines.emplace_back(latin_word(numbers), static_cast<int>(e));
    }
    return db;
}

// jpn-eng's layout: the word in kanji and its reading in kana, each with IPA (espeak-ng's
// reading of the kanji as jpn-eng has it), its frequency marks, a part of speech and a short
// English gloss; found by the kanji and by the reading.
importfixture::DictdDatabase jpn_eng_like(std::size_t entries)
{
    Numbers numbers;
    importfixture::DictdDatabase db;
    for (std::size_t e = 0; e < entries; ++e) {
        const std::string kanji = characters(numbers, U'\u4E00', 2000, 1 + numbers.next(3));
        const std::string reading = characters(numbers, U'\u3041', 82, 2 + numbers.next(4));
        std::string body = " [news1]  [nf24]  " + kanji +
                           " /(en)tʃˈaɪniːz(ja)lˈe̞tə (en)tʃˈaɪniːz(ja)lˈe̞tə/,  [news1]  [nf24] " +
                           reading + " /dʑˌikäjˈo̞ɯᵝ/\n(noun (common) (futsuumeishi))\n";
        for (int w = 0; w < 4; ++w)
            body += text_word(numbers) + (w < 3 ? " " : "\n");
        db.bodies.push_back(body);
        db.lines.emplace_back(kanji, static_cast<int>(e));
        db.lines.emplace_back(reading, static_cast<int>(e));
    }
    return db;
}

// The processor time of converting the dictionary at folder/name, and its summary.
bool convert(const std::string& folder, const std::string& name, double* seconds,
             dictimport::ImportSummary* summary)
{
    const dictimport::Located located = dictimport::locate_sources(folder + "/" + name + ".index");
    if (located.found.size() != 1)
        return false;
    dictimport::LoadedDictionary loaded;
    dictimport::Conversion conversion;
    dictimport::ConvertOptions options;
    options.speech = false;
    options.work_dir = folder;
    std::string error;
    const double start = bench::thread_cpu_seconds();
    const bool converted =
        dictimport::load_dictionary(located.found[0], &loaded, &error) &&
        dictimport::build_conversion(located.found[0], &loaded, options, &conversion, &error) &&
        dictimport::write_conversion(&conversion, folder + "/out-" + name, &error);
    *seconds = bench::thread_cpu_seconds() - start;
    *summary = conversion.summary;
    return converted;
}

void BM_Dictimport_JapaneseAgainstGcidePerIndexLine(benchmark::State& state)
{
    test_support::ScratchDir dir("dictimport_scripts_bench");
    const importfixture::DictdDatabase western = gcide_like(entry_count());
    const importfixture::DictdDatabase japanese = jpn_eng_like(entry_count());
    if (!importfixture::write_dictd(dir.path(), "gcide-like", western) ||
        !importfixture::write_dictd(dir.path(), "jpn-eng-like", japanese)) {
        state.SkipWithError("cannot write the dictionaries");
        return;
    }
    double western_s = 0;
    double japanese_s = 0;
    for (auto _ : state) {
        double seconds = 0;
        dictimport::ImportSummary western_summary;
        dictimport::ImportSummary japanese_summary;
        if (!convert(dir.path(), "gcide-like", &seconds, &western_summary)) {
            state.SkipWithError("the gcide-like dictionary did not convert");
            return;
        }
        western_s += seconds;
        if (!convert(dir.path(), "jpn-eng-like", &seconds, &japanese_summary)) {
            state.SkipWithError("the jpn-eng-like dictionary did not convert");
            return;
        }
        japanese_s += seconds;
        if (western_summary.utf8 || !japanese_summary.utf8 ||
            japanese_summary.characters_replaced != 0 ||
            japanese_summary.head_words_left_out != 0) {
            state.SkipWithError("the dictionaries were not written as their text needs");
            return;
        }
    }
    const auto runs = static_cast<double>(state.iterations());
    const double western_us = 1e6 * western_s / runs / static_cast<double>(western.lines.size());
    const double japanese_us = 1e6 * japanese_s / runs / static_cast<double>(japanese.lines.size());
    state.counters["gcide_like_us_per_line"] = western_us;
    state.counters["jpn_eng_like_us_per_line"] = japanese_us;
    const double ratio = japanese_us / western_us;
    state.counters["ratio"] = ratio;
    if (ratio > kMaxRatio) {
        char why[128];
        std::snprintf(why, sizeof why,
                      "the Japanese dictionary takes %.2f times gcide's time per index line "
                      "(at most %.0f)",
                      ratio, kMaxRatio);
        state.SkipWithError(why);
    }
}

BENCHMARK(BM_Dictimport_JapaneseAgainstGcidePerIndexLine)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

} // namespace
