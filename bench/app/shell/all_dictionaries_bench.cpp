// all_dictionaries_bench.cpp: "All dictionaries" over fifteen dictionaries in the shapes of
// Debian's: gcide, jargon, foldoc, devil, elements, WordNet as dictd, freedict's deu-eng,
// fra-eng, eng-rus, jpn-eng, ell-eng, spa-eng and ita-eng, a French StarDict in the shape of
// Littré's and a Czech StarDict. A dictd database installed in /usr/share/dictd is converted
// as it is; any other is written at start in its shape by the project's fixture writers and
// converted the same way (dictimport, without pronunciations). TavlinCD runs headless on them
// and on a dictionary of the demo's entries ("Bench"), which the set leaves out.
//
// In this thread's processor time, each an error past its bound:
// - a look-up as the basic page asks the set (every member under its own entry word) with
//   the text of every hit, against the same look-up on each member alone, added up over the
//   fifteen: at most 1.2 times; the words are picked evenly from each member's word list;
// - a type-ahead key: the set's merged words around the typed text (RefDoc::TypedWords),
//   against the same key on gcide alone (its words around the text, as the page's lines): at
//   most 3 times, and under 1 ms a key.
// Each word and key is timed on both sides in every pass, and each side counts its least time
// of each over the passes (see Passes).
// And the memory the program holds with the fifteen open and used, against the same program
// with Bench alone: the heap's live bytes (as the allocator counts them: ASan's, else
// glibc's) and the resident pages of the dictionaries' mapped files, at most 60 MB more. The
// members' languages, read only when a look-up asks a word's forms, are then read after and
// what they add reported apart.
//
// VKO_BENCH_SMOKE=1 writes and slices the dictionaries small: some hundreds of texts each.
// Slices that small tell the figures' order, not whether the bounds hold at the dictionaries'
// real sizes, and under the sanitizers the look-up's ratio lies close to its bound: the smoke
// run reports every figure and holds none of the bounds, which a whole run holds.
#include <malloc.h>

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <limits>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#if defined(__SANITIZE_ADDRESS__)
// ASan's count of the heap's live bytes (GCC ships no header that declares it).
extern "C" std::size_t __sanitizer_get_current_allocated_bytes();
#endif

#include "app/pages/search_history.h"
#include "app/pages/search_request.h"
#include "app/settings/config_dict.h"
#include "app/settings/dictionary_sets.h"
#include "app/settings/shown_word.h"
#include "app/shell/set_search.h"
#include "bench/thread_cpu.h"
#include "bench/tools/dictd_source.h"
#include "bench_dictionary.h"
#include "engine/datafiles.h"
#include "engine/dictionary.h"
#include "engine/merged_words.h"
#include "engine/resultlist.h"
#include "engine/word_rule.h"
#include "engine/wordindex.h"
#include "engine/worditem.h"
#include "headless_program.h"
#include "tests/support/scratch_dir.h"
#include "tools/dictimport/import_run.h"
#include "tools/importfixture/fixture_writer.h"
#include "tools/importfixture/japanese_dictionary.h"
#include "vkocoll/collstr.h"

namespace {

constexpr double kMaxLookupRatio = 1.2;
constexpr double kMaxKeyRatio = 3.0;
constexpr double kMaxKeyMs = 1.0;
constexpr double kMaxMoreMb = 60.0;
// The lines the basic page lists: around the typed text on a set, from it on one dictionary.
constexpr std::size_t kSetTypeAheadLines = 64;
constexpr std::size_t kTypeAheadLines = 2000;

bool smoke()
{
    return std::getenv("VKO_BENCH_SMOKE") != nullptr;
}

// ---- The dictionaries' shapes ----

// What a dictionary not installed is written as.
enum class Made {
    kEnglish,  // English head words, English texts of text_bytes
    kElements, // each element's text named by its name, its symbol and its number
    kGerman,   // head words in their language, short English glosses (freedict's pairs)
    kFrench,
    kEngRus,   // English head words, Russian glosses
    kJapanese, // importfixture's jpn-eng shape
    kGreek,
    kSpanish,
    kItalian,
    kLittre, // a French StarDict, importfixture's Littré shape
    kCzech,  // a Czech StarDict
};

struct Shape {
    const char* name;    // the dictd database's, or the StarDict dictionary's
    const char* package; // the Debian package that installs the database, "" for none
    Made made;
    std::size_t texts;       // written when not installed
    std::size_t smoke_texts; // in a smoke run; an installed one is sliced to about as many
    std::size_t text_bytes;  // about, of each text written
};

// The sizes written are those of the packages, some cut to keep the benchmark's start short.
const Shape kShapes[] = {
    {"gcide", "dict-gcide", Made::kEnglish, 90000, 400, 400},
    {"jargon", "dict-jargon", Made::kEnglish, 2300, 150, 900},
    {"foldoc", "dict-foldoc", Made::kEnglish, 15000, 250, 600},
    {"devil", "dict-devil", Made::kEnglish, 1000, 120, 500},
    {"elements", "dict-elements", Made::kElements, 118, 118, 200},
    {"wn", "dict-wn", Made::kEnglish, 60000, 400, 350},
    {"freedict-deu-eng", "dict-freedict-deu-eng", Made::kGerman, 80000, 400, 60},
    {"freedict-fra-eng", "dict-freedict-fra-eng", Made::kFrench, 8500, 250, 60},
    {"freedict-eng-rus", "dict-freedict-eng-rus", Made::kEngRus, 1700, 250, 100},
    {"freedict-jpn-eng", "dict-freedict-jpn-eng", Made::kJapanese, 120000, 400, 250},
    {"littre", "", Made::kLittre, 30000, 300, 600},
    {"czech", "", Made::kCzech, 20000, 300, 120},
    {"freedict-ell-eng", "dict-freedict-ell-eng", Made::kGreek, 1000, 150, 60},
    {"freedict-spa-eng", "dict-freedict-spa-eng", Made::kSpanish, 5000, 250, 60},
    {"freedict-ita-eng", "dict-freedict-ita-eng", Made::kItalian, 3000, 200, 60},
};
constexpr std::size_t kDictionaries = std::size(kShapes);

const char* const kEnglishSyllables[] = {
    "ab", "ac", "al", "an", "ar", "ba", "be", "bi", "bo", "ca", "ce", "ci", "co", "cu", "da",
    "de", "di", "do", "el", "en", "er", "es", "fa", "fe", "fi", "fo", "ga", "ge", "gi", "go",
    "ha", "he", "hi", "ho", "in", "is", "la", "le", "li", "lo", "lu", "ma", "me", "mi", "mo",
    "mu", "na", "ne", "ni", "no", "or", "pa", "pe", "pi", "po", "ra", "re", "ri", "ro", "sa",
    "se", "si", "so", "ta", "te", "ti", "to", "un", "ur", "va", "ve", "vi", "wa", "we", "zo"};
const char* const kGermanSyllables[] = {
    "hau", "ser",  "schö", "ne",   "bä",    "cker", "stra", "ße",  "gü",   "ter",
    "ein", "ung",  "keit", "lich", "wer",   "den",  "mül",  "ler", "frau", "kin",
    "der", "über", "grü",  "tür",  "spiel", "zeug", "bahn", "hof", "äp",   "fel"};
const char* const kFrenchSyllables[] = {"mai", "son", "é",   "té",   "bo",   "lou", "pe",  "ti",
                                        "ré",  "gar", "de",  "chan", "fleu", "ri",  "vi",  "la",
                                        "nu",  "cou", "ver", "tu",   "ment", "pa",  "roi", "sa",
                                        "gè",  "ain", "ble", "mo",   "çon",  "eau"};
const char* const kRussianWords[] = {"дом",   "кошка", "собака", "вода", "земля", "небо",
                                     "книга", "слово", "мир",    "рука", "город", "день"};
const char* const kGreekSyllables[] = {"κα",  "λη", "μέ",  "ρα", "σπί", "τι", "θά",
                                       "λασ", "σα", "νε",  "ρό", "ψω",  "μί", "γά",
                                       "τα",  "φί", "λος", "ή",  "λι",  "ος"};
const char* const kSpanishSyllables[] = {"ca", "sa", "ni",  "ño",  "pe",  "rro", "ción",
                                         "ma", "ña", "na",  "lu",  "gar", "co",  "mi",
                                         "da", "ár", "bol", "tie", "rra", "cie", "lo"};
const char* const kItalianSyllables[] = {"ca",  "sa",  "gio", "va", "ne", "cit", "tà",
                                         "per", "ché", "bel", "lo", "pa", "vi",  "no",
                                         "fio", "re",  "ma",  "so", "le", "mon", "tè"};
const char* const kCzechSyllables[] = {"ři", "če", "ský", "ná",  "dra", "ží",  "kůň", "měs",
                                       "to", "vá", "lec", "ště", "pí",  "sek", "dů",  "ho",
                                       "ra", "le", "vo",  "da",  "že",  "na"};

// The same numbers at each run.
class Numbers {
public:
    explicit Numbers(std::uint64_t seed) : itsState(seed) {}
    std::size_t below(std::size_t n)
    {
        itsState = itsState * 6364136223846793005ULL + 1442695040888963407ULL;
        return static_cast<std::size_t>((itsState >> 33) % n);
    }

private:
    std::uint64_t itsState;
};

template <std::size_t N>
std::string made_word(Numbers& numbers, const char* const (&syllables)[N], std::size_t most = 4)
{
    std::string word;
    for (std::size_t s = 0, count = 2 + numbers.below(most - 1); s < count; ++s)
        word += syllables[numbers.below(N)];
    return word;
}

// English text of about bytes, in lines of some 70 bytes.
std::string english_text(Numbers& numbers, std::size_t bytes)
{
    std::string text = "   ";
    std::size_t line = 0;
    while (text.size() < bytes) {
        const std::string word = made_word(numbers, kEnglishSyllables, 3);
        text += word;
        line += word.size() + 1;
        if (line > 70) {
            text += "\n   ";
            line = 0;
        } else {
            text += ' ';
        }
    }
    return text + "\n";
}

// texts of head words made by word, each text its head word's line and its gloss; every
// tenth head word of English two words.
template <typename Word, typename Gloss>
importfixture::DictdDatabase made_dictd(const std::string& title, std::size_t texts, Word word,
                                        Gloss gloss)
{
    importfixture::DictdDatabase db;
    db.bodies.push_back("00-database-short\n     " + title + "\n");
    db.lines.emplace_back("00-database-short", 0);
    std::set<std::string> heads;
    while (db.bodies.size() <= texts) {
        const std::string head = word();
        if (!heads.insert(head).second)
            continue;
        db.lines.emplace_back(head, static_cast<int>(db.bodies.size()));
        db.bodies.push_back(head + "\n" + gloss());
    }
    std::sort(db.lines.begin(), db.lines.end());
    return db;
}

importfixture::DictdDatabase elements_dictd()
{
    importfixture::DictdDatabase db;
    db.bodies.push_back("00-database-short\n     Elements database\n");
    db.lines.emplace_back("00-database-short", 0);
    Numbers numbers(118);
    std::set<std::string> names;
    std::set<std::string> symbols;
    for (int number = 1; number <= 118;) {
        const std::string name = made_word(numbers, kEnglishSyllables, 3) + "ium";
        std::string symbol(1, static_cast<char>('A' + numbers.below(26)));
        symbol += static_cast<char>('a' + numbers.below(26));
        if (names.count(name) != 0 || symbols.count(symbol) != 0)
            continue;
        names.insert(name);
        symbols.insert(symbol);
        const int body = static_cast<int>(db.bodies.size());
        db.bodies.push_back(name + "\nSymbol: " + symbol + "\nNumber: " + std::to_string(number) +
                            "\nWeight: " + std::to_string(number * 2 + 1) + ".0\n" +
                            english_text(numbers, 120));
        for (const std::string& word : {name, symbol, std::to_string(number)})
            db.lines.emplace_back(word, body);
        ++number;
    }
    std::sort(db.lines.begin(), db.lines.end());
    return db;
}

template <std::size_t N>
importfixture::DictdDatabase pair_dictd(const std::string& title, std::size_t texts,
                                        const char* const (&syllables)[N], std::uint64_t seed)
{
    Numbers numbers(seed);
    return made_dictd(
        title, texts, [&] { return made_word(numbers, syllables); },
        [&] { return english_text(numbers, 40); });
}

// StarDict's order: by the words with their ASCII letters in one case, then as written.
void stardict_order(importfixture::StarDictDictionary* dictionary)
{
    const auto folded = [](const std::string& word) {
        std::string fold = word;
        for (char& c : fold)
            c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
        return fold;
    };
    std::sort(
        dictionary->records.begin(), dictionary->records.end(),
        [&folded](const importfixture::StarDictRecord& a, const importfixture::StarDictRecord& b) {
            const std::string fa = folded(a.word), fb = folded(b.word);
            return fa != fb ? fa < fb : a.word < b.word;
        });
}

importfixture::StarDictDictionary czech_stardict(std::size_t entries)
{
    importfixture::StarDictDictionary dictionary;
    dictionary.bookname = "Český slovník";
    dictionary.description = "Slovník české řeči, psaný pro zkoušky.";
    dictionary.type_sequence = "m";
    dictionary.chunk_length = 65000;
    Numbers numbers(420);
    std::set<std::string> words;
    while (dictionary.records.size() < entries) {
        const std::string word = made_word(numbers, kCzechSyllables);
        if (!words.insert(word).second)
            continue;
        std::string text;
        while (text.size() < 100)
            text += made_word(numbers, kCzechSyllables, 3) + (numbers.below(8) == 0 ? ". " : " ");
        dictionary.records.push_back({word, {{'m', text}}});
    }
    stardict_order(&dictionary);
    return dictionary;
}

// Writes the shape's source into folder; its path (the .index or the .ifo), "" with *why.
std::string write_made(const Shape& shape, std::size_t texts, const std::string& folder,
                       std::string* why)
{
    const std::string name = shape.name;
    if (shape.made == Made::kLittre || shape.made == Made::kCzech) {
        const importfixture::StarDictDictionary dictionary =
            shape.made == Made::kLittre ? importfixture::french_dictionary(texts)
                                        : czech_stardict(texts);
        if (!importfixture::write_stardict(folder + "/" + name, name, dictionary)) {
            *why = "cannot write " + name;
            return {};
        }
        return folder + "/" + name + "/" + name + ".ifo";
    }
    importfixture::DictdDatabase db;
    Numbers numbers(texts + name.size());
    switch (shape.made) {
    case Made::kEnglish:
        db = made_dictd(
            name + " (written for the benchmark)", texts,
            [&] {
                std::string word = made_word(numbers, kEnglishSyllables);
                if (numbers.below(10) == 0)
                    word += " " + made_word(numbers, kEnglishSyllables, 3);
                return word;
            },
            [&] { return english_text(numbers, shape.text_bytes); });
        break;
    case Made::kElements:
        db = elements_dictd();
        break;
    case Made::kGerman:
        db = pair_dictd("German-English FreeDict Dictionary", texts, kGermanSyllables, 7);
        break;
    case Made::kFrench:
        db = pair_dictd("French-English FreeDict Dictionary", texts, kFrenchSyllables, 8);
        break;
    case Made::kGreek:
        db = pair_dictd("Greek-English FreeDict Dictionary", texts, kGreekSyllables, 9);
        break;
    case Made::kSpanish:
        db = pair_dictd("Spanish-English FreeDict Dictionary", texts, kSpanishSyllables, 10);
        break;
    case Made::kItalian:
        db = pair_dictd("Italian-English FreeDict Dictionary", texts, kItalianSyllables, 11);
        break;
    case Made::kEngRus:
        db = made_dictd(
            "English-Russian FreeDict Dictionary", texts,
            [&] { return made_word(numbers, kEnglishSyllables); },
            [&] {
                std::string gloss = "   ";
                for (std::size_t w = 0, count = 2 + numbers.below(6); w < count; ++w)
                    gloss += std::string(kRussianWords[numbers.below(std::size(kRussianWords))]) +
                             (w + 1 < count ? ", " : "\n");
                return gloss;
            });
        break;
    case Made::kJapanese:
        db = importfixture::japanese_dictionary(texts);
        break;
    case Made::kLittre:
    case Made::kCzech:
        break;
    }
    if (!importfixture::write_dictd(folder, name, db, 16384)) {
        *why = "cannot write " + name;
        return {};
    }
    return folder + "/" + name + ".index";
}

// The installed database, or in a smoke run a slice of it: about texts of its index lines'
// texts picked evenly, with every line that names them.
std::string installed_source(const Shape& shape, std::size_t texts, const std::string& folder,
                             std::string* why)
{
    if (!smoke())
        return bench_support::dictd_index(shape.name);
    dictimport::LoadedDictionary whole;
    if (!bench_support::load_dictd(bench_support::dictd_index(shape.name), &whole, why))
        return {};
    bench_support::Slice slice;
    slice.texts = std::numeric_limits<std::size_t>::max();
    slice.stride = std::max<std::size_t>(1, whole.records.size() / texts);
    std::uint64_t text_bytes = 0;
    if (!bench_support::write_dictd_slice(&whole, slice, folder, shape.name, &text_bytes, why))
        return {};
    return folder + "/" + shape.name + ".index";
}

// ---- Memory ----

// The heap's live bytes, as the allocator counts them.
double heap_bytes()
{
#if defined(__SANITIZE_ADDRESS__)
    return static_cast<double>(__sanitizer_get_current_allocated_bytes());
#else
    const struct mallinfo2 info = mallinfo2();
    return static_cast<double>(info.uordblks + info.hblkhd);
#endif
}

// The resident bytes of the files mapped from under folder, and the process's whole
// resident memory, from /proc/self/smaps and status.
double mapped_bytes(const std::string& folder)
{
    std::ifstream smaps("/proc/self/smaps");
    double kb = 0;
    bool ours = false;
    for (std::string line; std::getline(smaps, line);) {
        if (line.rfind("Rss:", 0) == 0) {
            if (ours)
                kb += std::atof(line.c_str() + 4);
        } else if (!line.empty() && std::isxdigit(static_cast<unsigned char>(line[0])) &&
                   line.find('-') < line.find(' ')) {
            const std::size_t path = line.find('/');
            ours = path != std::string::npos && line.compare(path, folder.size(), folder) == 0;
        }
    }
    return kb * 1024;
}

double resident_bytes()
{
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind("VmRSS:", 0) == 0)
            return std::atof(line.c_str() + 6) * 1024;
    return -1;
}

struct Held {
    double heap = 0;
    double mapped = 0;
    double resident = 0;
};

Held held(const std::string& folder)
{
    return {heap_bytes(), mapped_bytes(folder), resident_bytes()};
}

// ---- The program on them ----

struct Setup {
    std::string dir;    // the scratch folder
    std::string why;    // why nothing can be measured; empty when it can
    std::string origin; // which were installed, which written
    std::unique_ptr<benchprogram::HeadlessProgram> program;
    RefDoc* document = nullptr;
    Dictionary* gcide = nullptr;      // the gcide member
    std::vector<std::string> lookups; // UTF-8, picked evenly from each member's word list
    std::vector<std::string> keys;    // every prefix of words of gcide's list
    Held alone;                       // what the program held on Bench alone, at its start

    ~Setup()
    {
        program.reset();
        test_support::remove_scratch_dir(dir);
    }
};

// The words of the dictionary's entry-word index, as it writes them.
std::vector<std::string> word_list(Dictionary& dictionary)
{
    std::vector<std::string> words;
    std::uint32_t first = 0;
    std::uint32_t last = 0;
    if (!dictionary.IndexBlockRange("va", &first, &last))
        return words;
    dictionary.Ask([&] {
        WordWalker walker(dictionary.State(), first, last, kBlockSize);
        while (walker.next())
            words.emplace_back(walker.word(), walker.length());
    });
    return words;
}

std::vector<std::string> evenly(const std::vector<std::string>& words, std::size_t count)
{
    std::vector<std::string> picked;
    count = std::min(count, words.size());
    for (std::size_t i = 0; i < count; ++i)
        picked.push_back(words[i * words.size() / count]);
    return picked;
}

bool convert_all(Setup* s, const std::string& into)
{
    const std::string sources = s->dir + "/sources";
    std::filesystem::create_directories(sources);
    std::vector<std::string> paths;
    for (const Shape& shape : kShapes) {
        const std::size_t texts = smoke() ? shape.smoke_texts : shape.texts;
        const bool installed = shape.package[0] != 0 && bench_support::dictd_installed(shape.name);
        const std::string path = installed ? installed_source(shape, texts, sources, &s->why)
                                           : write_made(shape, texts, sources, &s->why);
        if (path.empty())
            return false;
        paths.push_back(path);
        s->origin += std::string(s->origin.empty() ? "" : " ") + shape.name +
                     (installed ? "(installed)" : "(written)");
    }
    dictimport::ImportOptions options;
    options.into = into;
    options.summary = true;
    options.speech = false;
    std::ostringstream summary;
    if (dictimport::run_import(paths, options, summary) != dictimport::kAllConverted) {
        s->why = "the converter did not convert them all: " + summary.str();
        return false;
    }
    return true;
}

// Leaves Bench out of "All dictionaries" and opens the set.
bool open_set(Setup* s)
{
    KQedApp* application = KQedApp::Instance();
    DictionarySets sets = application->GetSets();
    if (!sets.IsLeftOut(benchdictionary::kReferenceName))
        sets.SetLeftOut(benchdictionary::kReferenceName, true);
    std::string why;
    application->TakeSets(sets, &why);
    return s->document->OpenReference(kAllDictionaries) &&
           s->document->GetMembers().size() == kDictionaries;
}

Setup& setup()
{
    static Setup* made = [] {
        auto* s = new Setup;
        s->dir = test_support::make_scratch_dir("vko_all_dictionaries_bench_");
        if (s->dir.empty()) {
            s->why = "cannot make a temporary folder";
            return s;
        }
        const std::string folder = s->dir + "/program";
        if (!benchdictionary::write(folder)) {
            s->why = "cannot write the Bench dictionary";
            return s;
        }
        if (!convert_all(s, folder + "/converted"))
            return s;
        // The user chose Bench at an earlier run: the program starts on it alone.
        std::ofstream(folder + "/Pref.kq")
            << "reference=" << benchdictionary::kReferenceName << "\n";
        s->program = std::make_unique<benchprogram::HeadlessProgram>(folder);
        s->document = s->program->document;
        if (s->program->window == nullptr || s->document == nullptr || s->document->IsSet()) {
            s->why = "the program did not start on Bench";
            return s;
        }
        std::error_code code;
        s->alone = held(std::filesystem::canonical(s->dir, code).string());
        if (!open_set(s)) {
            s->why = "\"All dictionaries\" did not open its " + std::to_string(kDictionaries) +
                     " members";
            return s;
        }
        const std::size_t per_member = smoke() ? 20 : 40;
        for (const SetMember& member : s->document->GetMembers()) {
            Dictionary& dictionary = *member.table->GetDictionary();
            const bool utf8 = dictionary.Rule() == WordRule::kUnicode;
            const std::vector<std::string> words = word_list(dictionary);
            for (const std::string& word : evenly(words, per_member))
                s->lookups.push_back(WordAsUtf8(word, utf8));
            if (dictionary.DataPath().find("/gcide/") != std::string::npos) {
                s->gcide = &dictionary;
                for (const std::string& typed : evenly(words, smoke() ? 8 : 60)) {
                    const std::string word = WordAsUtf8(typed, utf8);
                    for (std::size_t at = 0; at < word.size();) {
                        at += utf8_char_length(word.c_str() + at);
                        s->keys.push_back(word.substr(0, at));
                    }
                }
            }
        }
        if (s->gcide == nullptr || s->keys.empty())
            s->why = "the set has no gcide member with words";
        return s;
    }();
    return *made;
}

bool unready(benchmark::State& state, const Setup& s)
{
    if (s.why.empty())
        return false;
    state.SkipWithError(s.why.c_str());
    return true;
}

// ---- What is timed ----

// The look-up the basic page asks the set for: each member's entries of its own entry word
// for the text, and the text of each entry found, read from its member; the entries read.
std::size_t set_look_up(RefDoc& document, const std::string& word)
{
    SearchRequest request;
    request.text = word;
    request.code = "va";
    request.asWord = true;
    request.byEntryWord = true;
    RWOrdered hits;
    long all = 0;
    SearchSet(document, request, "va=" + word, &hits, &all);
    std::size_t read = 0;
    for (std::size_t i = 0; i < hits.entries() && i < request.sources.size(); ++i) {
        const auto* hit = static_cast<const WordItem*>(hits[i]);
        if (hit->kind() == kKindDictionaryName || hit->entry_offset() <= 0)
            continue;
        const SetMember* member = document.MemberAt(request.sources[i].reference);
        if (member == nullptr)
            continue;
        benchmark::DoNotOptimize(member->table->GetDictionary()->EntryText(
            static_cast<std::uint32_t>(hit->entry_offset())));
        ++read;
    }
    hits.clearAndDestroy();
    return read;
}

// The same on one dictionary alone, as its search runs it: its entry word for the text, that
// word's entries, and the text of each.
std::size_t single_look_up(Dictionary& dictionary, const std::string& word)
{
    std::string text;
    if (!WordInRule(word, dictionary.Rule(), &text))
        return 0;
    const std::string entry_word = dictionary.TypedEntryWord(text.c_str());
    if (entry_word.empty())
        return 0;
    const std::unique_ptr<ResultList> list(dictionary.EvalWord("va", entry_word.c_str()));
    RWOrdered hits;
    long all = 0;
    if (list)
        dictionary.CollectHits(list.get(), 0, &hits, &all);
    std::size_t read = 0;
    for (std::size_t i = 0; i < hits.entries(); ++i) {
        const auto* hit = static_cast<const WordItem*>(hits[i]);
        if (hit->entry_offset() <= 0)
            continue;
        benchmark::DoNotOptimize(
            dictionary.EntryText(static_cast<std::uint32_t>(hit->entry_offset())));
        ++read;
    }
    hits.clearAndDestroy();
    return read;
}

// A key typed on the set: its merged words around the text; the lines listed.
std::size_t set_key(RefDoc& document, const std::string& typed)
{
    return document.TypedWords(typed, "va", kSetTypeAheadLines).size();
}

// The same key on one dictionary: its words around the text, as the lines the page lists.
std::size_t single_key(Dictionary& dictionary, const std::string& typed)
{
    std::string text;
    if (!WordInRule(typed, dictionary.Rule(), &text))
        return 0;
    const std::unique_ptr<RWOrdered> words(dictionary.CollectTypedHits(text.c_str(), "va"));
    std::vector<std::string> lines;
    for (std::size_t i = 0; words && i < words->entries() && lines.size() < kTypeAheadLines; ++i)
        lines.emplace_back(static_cast<const RWCollectableString*>((*words)[i])->data());
    benchmark::DoNotOptimize(lines.data());
    if (words)
        words->clearAndDestroy();
    return lines.size();
}

// Two kinds of work over the same items, in passes: an untimed pass that fills the caches,
// then in each pass every item given to both in turn, the first of them alternating, each
// call timed on its own. What is compared is each item's least time over the passes, added
// up: a pause of the machine, or the allocator's upkeep (under the sanitizers it recycles
// its quarantine and the kernel maps the pages again, whole milliseconds at a time), falls
// on one call now and then, not on every pass of it.
struct Passes {
    std::vector<double> first_least; // each item's least time
    std::vector<double> second_least;
    double first_s = 0; // every pass's time, added up
    double second_s = 0;
    std::size_t first_counted = 0; // what one pass's calls returned, added up
    std::size_t second_counted = 0;
    bool each_counted = true; // no call of either returned 0

    double first_least_s() const { return sum(first_least); }
    double second_least_s() const { return sum(second_least); }
    static double sum(const std::vector<double>& times)
    {
        double total = 0;
        for (const double t : times)
            total += t;
        return total;
    }
};

template <typename First, typename Second>
void alternating(const std::vector<std::string>& items, First first, Second second, Passes* passes)
{
    const bool warm = !passes->first_least.empty();
    if (!warm) {
        for (const std::string& item : items) {
            first(item);
            second(item);
        }
        passes->first_least.assign(items.size(), std::numeric_limits<double>::infinity());
        passes->second_least.assign(items.size(), std::numeric_limits<double>::infinity());
    }
    passes->first_counted = 0;
    passes->second_counted = 0;
    const auto time = [passes](auto& work, const std::string& item, double* least, double* total,
                               std::size_t* counted) {
        const double start = bench::thread_cpu_seconds();
        const std::size_t got = work(item);
        const double took = bench::thread_cpu_seconds() - start;
        *least = std::min(*least, took);
        *total += took;
        *counted += got;
        passes->each_counted = passes->each_counted && got != 0;
    };
    for (std::size_t i = 0; i < items.size(); ++i) {
        const auto run_first = [&] {
            time(first, items[i], &passes->first_least[i], &passes->first_s,
                 &passes->first_counted);
        };
        const auto run_second = [&] {
            time(second, items[i], &passes->second_least[i], &passes->second_s,
                 &passes->second_counted);
        };
        if (i % 2 == 0) {
            run_first();
            run_second();
        } else {
            run_second();
            run_first();
        }
    }
}

// The figures of what was measured go into the error, which the console shows alone.
void fail(benchmark::State& state, const std::string& why)
{
    std::string text = why;
    for (const auto& [name, counter] : state.counters)
        text += " " + name + "=" + std::to_string(static_cast<double>(counter));
    state.SkipWithError(text.c_str());
}

void check_ratio(benchmark::State& state, const char* what, double ratio, double most)
{
    state.counters["ratio"] = ratio;
    if (ratio > most && !smoke()) {
        char why[200];
        std::snprintf(why, sizeof why, "%s: %.2f times (at most %.1f);", what, ratio, most);
        fail(state, why);
    }
}

void BM_LookUpWithText_SetOverItsMembersAlone(benchmark::State& state)
{
    Setup& s = setup();
    if (unready(state, s))
        return;
    Passes passes;
    const auto on_set = [&](const std::string& word) { return set_look_up(*s.document, word); };
    // Each member alone, one after another: the sum of their look-ups.
    const auto alone = [&](const std::string& word) {
        std::size_t read = 0;
        for (const SetMember& member : s.document->GetMembers())
            read += single_look_up(*member.table->GetDictionary(), word);
        return read;
    };
    for (auto _ : state)
        alternating(s.lookups, on_set, alone, &passes);
    const auto runs = static_cast<double>(state.iterations());
    const auto words = static_cast<double>(s.lookups.size());
    state.counters["words"] = words;
    state.counters["entries_read"] = static_cast<double>(passes.first_counted);
    state.counters["set_us"] = 1e6 * passes.first_least_s() / words;
    state.counters["members_alone_us"] = 1e6 * passes.second_least_s() / words;
    state.counters["set_mean_us"] = 1e6 * passes.first_s / runs / words;
    state.counters["members_alone_mean_us"] = 1e6 * passes.second_s / runs / words;
    state.SetLabel(s.origin);
    // Every word comes from a member's word list; the set reads what its members read alone.
    if (!passes.each_counted || passes.first_counted != passes.second_counted) {
        fail(state, "the set read " + std::to_string(passes.first_counted) +
                        " entries, its members alone " + std::to_string(passes.second_counted) +
                        ", or a word found none;");
        return;
    }
    check_ratio(state, "a look-up with its texts on the set over its members alone",
                passes.first_least_s() / passes.second_least_s(), kMaxLookupRatio);
}

void BM_TypeAheadKey_SetOverGcide(benchmark::State& state)
{
    Setup& s = setup();
    if (unready(state, s))
        return;
    Passes passes;
    const auto on_set = [&](const std::string& key) { return set_key(*s.document, key); };
    const auto on_gcide = [&](const std::string& key) { return single_key(*s.gcide, key); };
    for (auto _ : state)
        alternating(s.keys, on_set, on_gcide, &passes);
    const auto runs = static_cast<double>(state.iterations());
    const auto keys = static_cast<double>(s.keys.size());
    const double set_key_s = passes.first_least_s() / keys;
    state.counters["keys"] = keys;
    state.counters["set_key_us"] = 1e6 * set_key_s;
    state.counters["gcide_key_us"] = 1e6 * passes.second_least_s() / keys;
    state.counters["set_key_mean_us"] = 1e6 * passes.first_s / runs / keys;
    state.counters["gcide_key_mean_us"] = 1e6 * passes.second_s / runs / keys;
    if (!passes.each_counted) {
        fail(state, "a key listed no word;");
        return;
    }
    check_ratio(state, "a type-ahead key on the set over gcide alone",
                passes.first_least_s() / passes.second_least_s(), kMaxKeyRatio);
    if (1e3 * set_key_s >= kMaxKeyMs && !smoke()) {
        char why[160];
        std::snprintf(why, sizeof why, "a type-ahead key on the set takes %.3f ms (under %.1f);",
                      1e3 * set_key_s, kMaxKeyMs);
        fail(state, why);
    }
}

void BM_Memory_SetOverBenchAlone(benchmark::State& state)
{
    Setup& s = setup();
    if (unready(state, s))
        return;
    std::error_code code;
    const std::string folder = std::filesystem::canonical(s.dir, code).string();
    Held set;
    for (auto _ : state) {
        // As used: every word looked up and every key typed once more. Neither asks a word's
        // forms, so no member's language is read.
        for (const std::string& word : s.lookups)
            set_look_up(*s.document, word);
        for (const std::string& key : s.keys)
            set_key(*s.document, key);
        set = held(folder);
    }
    // The members' languages (their Hunspell dictionaries and WordNet's exception lists) are
    // read when a look-up first asks a word's forms: the label names those read by then (none),
    // and forms_more_mb, outside the bound, what a look-up of a word's forms in every member
    // adds to the heap once it has read them all.
    const auto languages_read = [&s] {
        std::string named;
        for (const std::string& language : s.document->FormLanguagesRead())
            named += (named.empty() ? "" : " ") + language;
        return named.empty() ? std::string("none") : named;
    };
    state.SetLabel("languages read: " + languages_read());
    const double before_forms = heap_bytes();
    s.document->FormWordsOf("benchmark");
    constexpr double kMb = 1024.0 * 1024.0;
    state.counters["forms_more_mb"] = (heap_bytes() - before_forms) / kMb;
    const Held& alone = s.alone;
    const double more = (set.heap - alone.heap) + (set.mapped - alone.mapped);
    state.counters["heap_more_mb"] = (set.heap - alone.heap) / kMb;
    state.counters["mapped_more_mb"] = (set.mapped - alone.mapped) / kMb;
    state.counters["resident_more_mb"] = (set.resident - alone.resident) / kMb;
    state.counters["more_mb"] = more / kMb;
    if (more / kMb > kMaxMoreMb && !smoke()) {
        char why[160];
        std::snprintf(why, sizeof why,
                      "the set holds %.1f MB more than Bench alone (at most %.0f);", more / kMb,
                      kMaxMoreMb);
        fail(state, why);
    }
}

BENCHMARK(BM_LookUpWithText_SetOverItsMembersAlone)->Iterations(5)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TypeAheadKey_SetOverGcide)->Iterations(5)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Memory_SetOverBenchAlone)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // The program ends while the engine's own state still exists.
    delete &setup();
    return 0;
}
