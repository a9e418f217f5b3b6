// word_stems.cpp: each language's sources of stems, read once and asked.
#include "engine/word_stems.h"

#include <unicode/locid.h>
#include <unicode/uloc.h>
#include <unicode/unistr.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <mutex>
#include <optional>

#include "engine/dict_files.h"
#include "engine/hunspell_dictionary.h"
#include "engine/wordnet_exceptions.h"
#include "vkochar/cp1252.h"

namespace {

// The language of a code ("pt-BR": "pt").
std::string language_of(const std::string& code)
{
    std::string locale = code;
    std::replace(locale.begin(), locale.end(), '-', '_');
    char language[ULOC_LANG_CAPACITY] = "";
    UErrorCode status = U_ZERO_ERROR;
    uloc_getLanguage(locale.c_str(), language, sizeof language, &status);
    return U_SUCCESS(status) ? language : "";
}

// WordNet's lists are English's.
bool has_wordnet(const std::string& code)
{
    return language_of(code) == "en";
}

bool wordnet_installed(const std::string& folder)
{
    std::error_code error;
    return std::filesystem::exists(std::filesystem::path(folder) / "verb.exc", error);
}

// The Hunspell dictionary a dictionary's folder holds of its own, when it holds both files.
std::optional<HunspellFiles> own_hunspell_files(const std::string& folder)
{
    if (folder.empty())
        return std::nullopt;
    const std::filesystem::path base(folder);
    HunspellFiles files{"forms", (base / dictfiles::kOwnFormsAff).string(),
                        (base / dictfiles::kOwnFormsDic).string()};
    std::error_code error;
    if (!std::filesystem::is_regular_file(files.aff, error) ||
        !std::filesystem::is_regular_file(files.dic, error))
        return std::nullopt;
    return files;
}

std::string lower_case(const std::string& word, const std::string& language)
{
    std::string out;
    icu::UnicodeString::fromUTF8(word).toLower(icu::Locale(language.c_str())).toUTF8String(out);
    return out;
}

// A word of a dictionary written under rule as UTF-8, and back; empty when it cannot be.
std::string dictionary_to_utf8(const std::string& word, WordRule rule)
{
    return rule == WordRule::kUnicode ? word : vkochar::cp1252::to_utf8(word);
}

std::string utf8_to_dictionary(const std::string& word, WordRule rule)
{
    if (rule == WordRule::kUnicode)
        return word;
    return vkochar::cp1252::from_utf8(word).value_or(std::string());
}

std::vector<std::string> in_dictionary(const std::vector<std::string>& words, WordRule rule)
{
    std::vector<std::string> out;
    for (const std::string& word : words)
        if (std::string held = utf8_to_dictionary(word, rule); !held.empty())
            out.push_back(std::move(held));
    return out;
}

} // namespace

namespace {

// One Hunspell dictionary as read from its two files.
struct ReadHunspell {
    std::once_flag read;
    std::unique_ptr<HunspellDictionary> dictionary; // null when it could not be read
    std::string problem;
    // Hunspell's calls change its state, and the WordStems sharing it may ask on threads of
    // their own.
    std::mutex asking;
};

// WordNet's lists as read from one folder.
struct ReadWordNet {
    std::once_flag read;
    WordNetExceptions exceptions;
};

// What has been read from each source's files, held while a WordStems uses it: the windows on
// dictionaries of one language, and codes that name the same files ("en", "en-GB"), share one
// copy, read once, which goes when its last user does. A reading under way when another user
// asks for the same files is waited for, not repeated.
template <class Read> class Readings {
public:
    // The reading of key, filled by fill once; one its users still hold, or a new one.
    template <class Fill> std::shared_ptr<Read> get(const std::string& key, Fill fill)
    {
        std::shared_ptr<Read> held;
        {
            const std::lock_guard<std::mutex> lock(itsMutex);
            std::erase_if(itsHeld, [](const auto& entry) { return entry.second.expired(); });
            std::weak_ptr<Read>& slot = itsHeld[key];
            held = slot.lock();
            if (!held) {
                held = std::make_shared<Read>();
                slot = held;
            }
        }
        std::call_once(held->read, fill, *held);
        return held;
    }

private:
    std::mutex itsMutex;
    std::map<std::string, std::weak_ptr<Read>> itsHeld;
};

// Each is made once and never destroyed: a reading thread may still ask for one while the
// program's statics go.
Readings<ReadHunspell>& hunspell_readings()
{
    static auto* readings = new Readings<ReadHunspell>;
    return *readings;
}

Readings<ReadWordNet>& wordnet_readings()
{
    static auto* readings = new Readings<ReadWordNet>;
    return *readings;
}

// A file's path with its links resolved, so that a dictionary installed under several names
// ("fr_FR.aff", a link to "fr.aff") is read once.
std::string resolved(const std::string& path)
{
    std::error_code error;
    const std::filesystem::path real = std::filesystem::weakly_canonical(path, error);
    return error ? path : real.string();
}

std::shared_ptr<ReadHunspell> shared_hunspell(const HunspellFiles& files)
{
    const std::string aff = resolved(files.aff);
    const std::string dic = resolved(files.dic);
    return hunspell_readings().get(aff + '\n' + dic, [&](ReadHunspell& read) {
        read.dictionary = HunspellDictionary::load(files, &read.problem);
    });
}

std::shared_ptr<const WordNetExceptions> shared_wordnet(const std::string& folder)
{
    std::shared_ptr<ReadWordNet> read =
        wordnet_readings().get(resolved(folder), [&](ReadWordNet& into) {
            into.exceptions = WordNetExceptions::read(folder);
        });
    // The lists, kept alive by what holds them.
    return {read, &read->exceptions};
}

} // namespace

// One language's sources, read together (or shared with those that read them).
struct WordStems::Sources {
    std::string language;
    std::shared_ptr<ReadHunspell> hunspell;              // null when none is installed
    std::shared_ptr<const WordNetExceptions> exceptions; // English's only

    HunspellDictionary* dictionary() const
    {
        return hunspell ? hunspell->dictionary.get() : nullptr;
    }
    std::string problem() const { return hunspell ? hunspell->problem : std::string(); }

    static std::unique_ptr<Sources> read(const Places& places, const std::string& language,
                                         const std::string& folder)
    {
        auto sources = std::make_unique<Sources>();
        sources->language = language_of(language);
        // The dictionary's own words' forms, else the language's whole dictionary.
        std::optional<HunspellFiles> files = own_hunspell_files(folder);
        if (!files)
            files = find_hunspell_files(language, places.hunspell_folders);
        if (files)
            sources->hunspell = shared_hunspell(*files);
        if (has_wordnet(language))
            sources->exceptions = shared_wordnet(places.wordnet_folder);
        return sources;
    }
};

WordStems::Slot::Slot() = default;
WordStems::Slot::Slot(Slot&&) noexcept = default;
WordStems::Slot::~Slot() = default;

WordStems::Places WordStems::installed()
{
    return {installed_hunspell_folders(), kInstalledWordNetFolder};
}

WordStems::WordStems(Places places) : itsPlaces(std::move(places)) {}

WordStems::~WordStems() = default;

WordStems::Known WordStems::known(const std::string& language) const
{
    Known found;
    if (language.empty())
        return found;
    if (const auto files = find_hunspell_files(language, itsPlaces.hunspell_folders))
        found.hunspell = files->name;
    found.wordnet = has_wordnet(language) && wordnet_installed(itsPlaces.wordnet_folder);
    return found;
}

bool WordStems::knows(const std::string& language, const std::string& folder) const
{
    if (language.empty())
        return false;
    const Known sources = known(language);
    return !sources.hunspell.empty() || sources.wordnet || own_hunspell_files(folder);
}

void WordStems::prepare(const std::string& language, const std::string& folder)
{
    const auto key = std::make_pair(language, folder);
    if (itsLanguages.count(key) != 0 || !knows(language, folder))
        return;
    Slot& slot = itsLanguages[key];
    slot.reading = std::async(std::launch::async, [places = itsPlaces, language, folder] {
        return Sources::read(places, language, folder);
    });
}

WordStems::Sources* WordStems::ready(const std::string& language, const std::string& folder)
{
    const auto key = std::make_pair(language, folder);
    auto found = itsLanguages.find(key);
    if (found == itsLanguages.end()) {
        // A language without sources is looked for once: its slot stays empty.
        found = itsLanguages.emplace(key, Slot()).first;
        if (knows(language, folder))
            found->second.sources = Sources::read(itsPlaces, language, folder);
    }
    Slot& slot = found->second;
    if (slot.reading.valid())
        slot.sources = slot.reading.get();
    return slot.sources.get();
}

std::vector<std::string> WordStems::stems(const std::string& language, const std::string& word,
                                          const std::string& folder)
{
    Sources* sources = ready(language, folder);
    if (sources == nullptr || word.empty())
        return {};
    std::vector<std::string> found;
    // A look-up folds case, so the word in another case ("frauen", which Hunspell gives first
    // for "Frauen") finds nothing the word itself did not: it is no stem of it.
    const std::string lower = lower_case(word, sources->language);
    const auto add = [&](const std::string& stem) {
        if (lower_case(stem, sources->language) != lower &&
            std::find(found.begin(), found.end(), stem) == found.end())
            found.push_back(stem);
    };
    if (sources->exceptions && !sources->exceptions->empty())
        for (const std::string& base : sources->exceptions->base_forms(lower))
            add(base);
    // Hunspell stems one word; a phrase has only the lists' forms.
    if (HunspellDictionary* dictionary = sources->dictionary();
        dictionary != nullptr && word.find(' ') == std::string::npos) {
        std::vector<std::string> stems;
        {
            const std::lock_guard<std::mutex> lock(sources->hunspell->asking);
            stems = dictionary->stems(word);
        }
        for (const std::string& stem : stems)
            add(stem);
    }
    return found;
}

std::vector<std::string> WordStems::suggestions(const std::string& language,
                                                const std::string& word, const std::string& folder)
{
    Sources* sources = ready(language, folder);
    HunspellDictionary* dictionary = sources != nullptr ? sources->dictionary() : nullptr;
    if (dictionary == nullptr || word.empty())
        return {};
    const std::lock_guard<std::mutex> lock(sources->hunspell->asking);
    return dictionary->suggestions(word);
}

std::string WordStems::problem(const std::string& language, const std::string& folder) const
{
    const auto found = itsLanguages.find(std::make_pair(language, folder));
    if (found == itsLanguages.end() || !found->second.sources)
        return {};
    return found->second.sources->problem();
}

std::vector<std::string> WordStems::languages_read() const
{
    std::vector<std::string> read;
    for (const auto& [key, slot] : itsLanguages)
        if ((slot.sources || slot.reading.valid()) &&
            std::find(read.begin(), read.end(), key.first) == read.end())
            read.push_back(key.first);
    return read;
}

std::vector<std::string> stems_in_dictionary(WordStems& stems, const std::string& language,
                                             WordRule rule, const std::string& word,
                                             const std::string& folder)
{
    const std::string utf8 = dictionary_to_utf8(word, rule);
    return utf8.empty() ? std::vector<std::string>{}
                        : in_dictionary(stems.stems(language, utf8, folder), rule);
}

std::vector<std::string> suggestions_in_dictionary(WordStems& stems, const std::string& language,
                                                   WordRule rule, const std::string& word,
                                                   const std::string& folder)
{
    const std::string utf8 = dictionary_to_utf8(word, rule);
    return utf8.empty() ? std::vector<std::string>{}
                        : in_dictionary(stems.suggestions(language, utf8, folder), rule);
}
