// language.cpp: the language of a dictionary's head words, from what its source says, and
// espeak-ng's voice for it.
#include "tools/dictimport/language.h"

#include <unicode/uchar.h>
#include <unicode/uloc.h>
#include <unicode/unistr.h>
#include <unicode/uscript.h>

#include <algorithm>
#include <functional>
#include <map>
#include <sstream>
#include <vector>

#include "tools/demodict/speech.h"
#include "tools/dictimport/text_language.h"
#include "vkochar/letters.h"

namespace dictimport {
namespace {

constexpr std::size_t kShortestName = 4; // shorter language names are too often other words

bool is_ascii_letters(const std::string& text)
{
    return !text.empty() && std::all_of(text.begin(), text.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
    });
}

std::string utf8_of(const icu::UnicodeString& text)
{
    std::string out;
    text.toUTF8String(out);
    return out;
}

// The ICU language of a locale id ("deu" -> "de", "fr_Latn_FR" -> "fr").
std::string language_of(const std::string& locale)
{
    char canonical[ULOC_FULLNAME_CAPACITY] = {};
    char language[ULOC_LANG_CAPACITY] = {};
    UErrorCode status = U_ZERO_ERROR;
    uloc_canonicalize(locale.c_str(), canonical, sizeof canonical, &status);
    uloc_getLanguage(canonical, language, sizeof language, &status);
    return U_SUCCESS(status) ? std::string(language) : std::string();
}

icu::UnicodeString display_name(const std::string& code, const char* in_locale)
{
    UChar name[128] = {};
    UErrorCode status = U_ZERO_ERROR;
    const int32_t length =
        uloc_getDisplayLanguage(code.c_str(), in_locale, name, std::size(name), &status);
    if (U_FAILURE(status) || length <= 0 || length >= static_cast<int32_t>(std::size(name)))
        return {};
    return icu::UnicodeString(name, length);
}

// The language a code of two or three letters names ("deu", "fr", "tlh"), "" when ICU knows
// no such language (it gives the code back as its name).
std::string known_language(const std::string& code)
{
    if (code.size() < 2 || code.size() > 3 || !is_ascii_letters(code))
        return {};
    const std::string language = language_of(code);
    if (language.empty())
        return {};
    const icu::UnicodeString name = display_name(language, "en");
    return name.isEmpty() || utf8_of(name) == language ? std::string() : language;
}

// The first of a pair of language codes joined by '-' or '_' ("deu-eng", "(el-en)").
std::string first_of_pair(const std::string& text)
{
    const auto letter = [&](std::size_t at) {
        return at < text.size() && is_ascii_letters(std::string(1, text[at]));
    };
    for (std::size_t at = 0; at < text.size();) {
        if (!letter(at)) {
            ++at;
            continue;
        }
        std::size_t end = at;
        while (letter(end))
            ++end;
        if ((text[end] == '-' || text[end] == '_') && end + 1 < text.size()) {
            std::size_t second = end + 1;
            while (letter(second))
                ++second;
            const std::string first = known_language(text.substr(at, end - at));
            if (!first.empty() && !known_language(text.substr(end + 1, second - end - 1)).empty())
                return first;
        }
        at = end;
    }
    return {};
}

// The one-word names of every language ICU has words of, to the language: in English
// ("French"), as each of those languages writes it ("anglais", "Englisch"), and its own name
// case folded ("français", for "FRANÇAIS"). Languages without words of their own in ICU are
// left out: their names are often English words ("Slave", "Gothic", "Delaware") or languages
// a text only cites ("Latin").
struct LanguageNames {
    std::map<icu::UnicodeString, std::string> english;
    std::map<icu::UnicodeString, std::string> written;
    std::map<icu::UnicodeString, std::string> own;
};

const LanguageNames& language_names()
{
    static const LanguageNames names = [] {
        std::vector<std::string> languages;
        for (int32_t i = 0; i < uloc_countAvailable(); ++i) {
            const std::string language = language_of(uloc_getAvailable(i));
            if (!language.empty() && known_language(language) == language &&
                std::find(languages.begin(), languages.end(), language) == languages.end())
                languages.push_back(language);
        }
        LanguageNames out;
        const auto add = [](std::map<icu::UnicodeString, std::string>& to,
                            const icu::UnicodeString& name, const std::string& language) {
            if (name.length() >= static_cast<int32_t>(kShortestName) && name.indexOf(u' ') < 0)
                to.emplace(name, language);
        };
        for (const std::string& language : languages) {
            add(out.english, display_name(language, "en"), language);
            icu::UnicodeString own = display_name(language, language.c_str());
            add(out.own, own.foldCase(), language);
            for (const std::string& in : languages)
                add(out.written, display_name(language, in.c_str()), language);
        }
        return out;
    }();
    return names;
}

// The language a word names, when it is one's name: in English or, with in_any_language,
// as any language writes it; or its own name in any case with an ending of up to two
// letters ("française", "Deutsche").
std::string language_named_by(const icu::UnicodeString& word, bool in_any_language)
{
    const LanguageNames& names = language_names();
    const auto& exact = in_any_language ? names.written : names.english;
    const auto written = exact.find(word);
    if (written != exact.end())
        return written->second;
    icu::UnicodeString folded = word;
    folded.foldCase();
    for (int32_t ending = 0; ending <= 2; ++ending) {
        const int32_t length = folded.length() - ending;
        if (length < static_cast<int32_t>(ending == 0 ? kShortestName : kShortestName + 1))
            break;
        const auto own = names.own.find(icu::UnicodeString(folded, 0, length));
        if (own != names.own.end())
            return own->second;
    }
    return {};
}

// The first language the text names. Names in every language are looked for only in a
// title ("Dictionnaire anglais-français"): a longer text holds too many words that some
// language writes as another's name ("island", "male").
std::string named_language(const std::string& utf8, bool in_any_language)
{
    const icu::UnicodeString text = icu::UnicodeString::fromUTF8(utf8);
    for (int32_t at = 0; at < text.length();) {
        if (!vkochar::is_letter(static_cast<char32_t>(text.char32At(at)))) {
            at = text.moveIndex32(at, 1);
            continue;
        }
        // A word: letters and the marks on them.
        int32_t end = at;
        while (end < text.length() &&
               (vkochar::is_letter(static_cast<char32_t>(text.char32At(end))) ||
                vkochar::is_mark(static_cast<char32_t>(text.char32At(end)))))
            end = text.moveIndex32(end, 1);
        const std::string named =
            language_named_by(icu::UnicodeString(text, at, end - at), in_any_language);
        if (!named.empty())
            return named;
        at = end;
    }
    return {};
}

// The script most of the head words' letters are in, USCRIPT_INVALID_CODE when none.
UScriptCode main_script(const std::vector<std::string>& words)
{
    std::map<UScriptCode, std::size_t> counts;
    for (const std::string& word : words) {
        const icu::UnicodeString text = icu::UnicodeString::fromUTF8(word);
        for (int32_t at = 0; at < text.length(); at = text.moveIndex32(at, 1)) {
            UErrorCode status = U_ZERO_ERROR;
            const UScriptCode script = uscript_getScript(text.char32At(at), &status);
            if (U_SUCCESS(status) && script != USCRIPT_COMMON && script != USCRIPT_INHERITED &&
                script != USCRIPT_UNKNOWN)
                ++counts[script];
        }
    }
    const auto most = std::max_element(counts.begin(), counts.end(),
                                       [](auto& a, auto& b) { return a.second < b.second; });
    return most == counts.end() ? USCRIPT_INVALID_CODE : most->first;
}

// The language most likely written in the script.
std::string language_of_script(UScriptCode script)
{
    if (script == USCRIPT_INVALID_CODE)
        return {};
    char likely[ULOC_FULLNAME_CAPACITY] = {};
    UErrorCode status = U_ZERO_ERROR;
    const std::string unknown = std::string("und_") + uscript_getShortName(script);
    uloc_addLikelySubtags(unknown.c_str(), likely, sizeof likely, &status);
    return U_SUCCESS(status) ? language_of(likely) : std::string();
}

// Whether the language may be written in the script: among the scripts ICU gives it, or
// it has none there.
bool written_in(const std::string& language, UScriptCode script)
{
    UScriptCode scripts[16];
    UErrorCode status = U_ZERO_ERROR;
    const int32_t count = uscript_getCode(language.c_str(), scripts, 16, &status);
    return script == USCRIPT_INVALID_CODE || U_FAILURE(status) || count <= 0 ||
           std::find(scripts, scripts + count, script) != scripts + count;
}

// The language the short name and the about text are written in that the texts read as too,
// and that is written in the script: a dictionary's own words about itself are in its
// language as often as not, its texts always are, and either alone is too often wrong (a
// short English name can read as Catalan, a bilingual dictionary's texts as the other
// language).
std::string written_language(const LanguageClues& clues, UScriptCode script)
{
    std::string texts;
    for (const std::string& text : clues.texts)
        texts += text + "\n";
    const std::vector<std::string> own = text_languages(clues.short_name + "\n" + clues.about);
    if (own.empty())
        return {};
    // The texts are the longer, and their order of likelihood the surer.
    for (const std::string& language : text_languages(texts))
        if (std::find(own.begin(), own.end(), language) != own.end() &&
            written_in(language, script))
            return language;
    return {};
}

std::string lower(std::string text)
{
    for (char& c : text)
        c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    return text;
}

} // namespace

std::string source_language(const LanguageClues& clues)
{
    const UScriptCode script = main_script(clues.head_words);
    // A language a text names is the head words' only when it is written in their script:
    // an English-Russian dictionary may say "русский" about its English head words.
    const auto named_in_script = [&](const std::string& text, bool in_any_language) {
        const std::string named = named_language(text, in_any_language);
        return written_in(named, script) ? named : std::string();
    };
    // Each clue is looked at only when the stronger ones say nothing.
    const std::function<std::string()> clues_in_order[] = {
        [&] {
            return known_language(clues.declared.substr(0, clues.declared.find_first_of("-_")));
        },
        [&] { return first_of_pair(clues.base_name); },
        [&] { return first_of_pair(clues.short_name); },
        [&] { return named_in_script(clues.short_name, true); },
        [&] { return named_in_script(clues.about, false); },
        [&] { return written_language(clues, script); },
        [&] { return language_of_script(script); },
    };
    for (const auto& clue : clues_in_order) {
        const std::string found = clue();
        if (!found.empty())
            return found;
    }
    return {};
}

std::string language_name(const std::string& code)
{
    return utf8_of(display_name(code, "en"));
}

std::string speech_voice(const std::string& code)
{
    // The code goes into a command line: only a language ICU knows, all letters, does.
    if (code.empty() || known_language(code) != code)
        return {};
    char likely[ULOC_FULLNAME_CAPACITY] = {};
    char region[ULOC_COUNTRY_CAPACITY] = {};
    UErrorCode status = U_ZERO_ERROR;
    uloc_addLikelySubtags(code.c_str(), likely, sizeof likely, &status);
    uloc_getCountry(likely, region, sizeof region, &status);
    const std::string regional = code + "-" + lower(region);
    // espeak-ng lists the language's voices, best first: "Pty Language Age/Gender VoiceName
    // File Other-languages". MBROLA voices need a program of their own; variants are no
    // language.
    std::string listed;
    if (!demodict::capture("espeak-ng --voices=" + code + " 2>/dev/null", &listed))
        listed.clear();
    std::istringstream lines(listed);
    std::string line;
    std::getline(lines, line);
    std::vector<std::string> voices;
    while (std::getline(lines, line)) {
        std::istringstream fields(line);
        std::string priority, language, gender, name, file;
        if (!(fields >> priority >> language >> gender >> name >> file))
            continue;
        if (file.rfind("mb/", 0) == 0 || language == "variant")
            continue;
        voices.push_back(language);
    }
    for (const std::string& wanted : {regional, code}) {
        if (std::find(voices.begin(), voices.end(), wanted) != voices.end())
            return wanted;
    }
    return voices.empty() ? std::string() : voices.front();
}

} // namespace dictimport
