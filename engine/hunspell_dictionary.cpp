// hunspell_dictionary.cpp: finding, loading and asking one Hunspell dictionary.
#include "engine/hunspell_dictionary.h"

#include <hunspell.hxx>
#include <unicode/ucnv.h>
#include <unicode/uloc.h>
#include <unicode/unistr.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <string_view>

namespace {

namespace fs = std::filesystem;

// Hunspell's objects share a table of UTF-8 letters that the first one made allocates and the
// last one gone frees, counted without a lock (hunspell 1.7.1): dictionaries read on threads
// of their own side by side (a set's languages) would count wrong, and leak the table or free
// it under another. Making and freeing one takes this lock.
std::mutex& hunspell_table_lock()
{
    static std::mutex lock;
    return lock;
}

// A language code's language and region ("de-AT": "de", "AT"), the region the most likely
// one when the code names none ("de": "DE"); ICU's lower-case language, upper-case region.
struct LanguageRegion {
    std::string language;
    std::string region;
};

LanguageRegion language_region(const std::string& code)
{
    std::string locale = code;
    std::replace(locale.begin(), locale.end(), '-', '_');
    char language[ULOC_LANG_CAPACITY] = "";
    char region[ULOC_COUNTRY_CAPACITY] = "";
    UErrorCode status = U_ZERO_ERROR;
    uloc_getLanguage(locale.c_str(), language, sizeof language, &status);
    status = U_ZERO_ERROR;
    uloc_getCountry(locale.c_str(), region, sizeof region, &status);
    if (region[0] == '\0') {
        char likely[ULOC_FULLNAME_CAPACITY] = "";
        status = U_ZERO_ERROR;
        uloc_addLikelySubtags(locale.c_str(), likely, sizeof likely, &status);
        status = U_ZERO_ERROR;
        if (U_SUCCESS(status))
            uloc_getCountry(likely, region, sizeof region, &status);
        if (U_FAILURE(status))
            region[0] = '\0';
    }
    return {language, region};
}

bool readable(const fs::path& path)
{
    return ::access(path.c_str(), R_OK) == 0;
}

std::optional<HunspellFiles> files_named(const std::vector<std::string>& folders,
                                         const std::string& name)
{
    for (const std::string& folder : folders) {
        const fs::path base = fs::path(folder) / name;
        HunspellFiles files{name, base.string() + ".aff", base.string() + ".dic"};
        if (readable(files.aff) && readable(files.dic))
            return files;
    }
    return std::nullopt;
}

// ICU's name of the encoding a .aff's SET names. Hunspell spells two of them its own way.
std::string icu_encoding_name(const std::string& set)
{
    if (set == "microsoft-cp1251")
        return "windows-1251";
    if (set == "ISCII-DEVANAGARI")
        return "x-iscii-de";
    return set;
}

// The encoding the .aff at path names on its SET line; Hunspell reads one that names none as
// ISO8859-1.
std::string aff_encoding(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::string line;
    while (std::getline(in, line)) {
        // A UTF-8 file may open with its byte order mark.
        if (line.rfind("\xEF\xBB\xBF", 0) == 0)
            line.erase(0, 3);
        if (line.rfind("SET", 0) != 0 || line.size() < 4 || (line[3] != ' ' && line[3] != '\t'))
            continue;
        const std::size_t from = line.find_first_not_of(" \t", 3);
        if (from == std::string::npos)
            continue;
        const std::size_t to = line.find_first_of(" \t\r", from);
        return line.substr(from, to == std::string::npos ? std::string::npos : to - from);
    }
    return "ISO8859-1";
}

// The word of a .dic line and its stem (its "st:" field, "" when it has none), in the
// dictionary's encoding. The word ends at its flags ('/', which "\/" escapes), at a tab, or
// at a blank before the first field of its description ("po:noun").
void dic_line_words(const std::string& line, std::string* word, std::string* stem)
{
    word->clear();
    stem->clear();
    std::size_t at = 0;
    for (; at < line.size(); ++at) {
        const char c = line[at];
        if (c == '\\' && at + 1 < line.size() && line[at + 1] == '/') {
            *word += '/';
            ++at;
            continue;
        }
        if (c == '/' || c == '\t' || c == '\r')
            break;
        if (c == ' ' && at + 3 < line.size() && line[at + 3] == ':')
            break;
        *word += c;
    }
    while (!word->empty() && word->back() == ' ')
        word->pop_back();
    // The fields, blank-separated, after the flags.
    at = line.find_first_of(" \t", at);
    while (at != std::string::npos && at < line.size()) {
        const std::size_t from = line.find_first_not_of(" \t\r", at);
        if (from == std::string::npos)
            break;
        const std::size_t to = line.find_first_of(" \t\r", from);
        const std::size_t length = (to == std::string::npos ? line.size() : to) - from;
        if (length > 3 && line.compare(from, 3, "st:") == 0) {
            *stem = line.substr(from + 3, length - 3);
            break;
        }
        at = to;
    }
}

} // namespace

bool write_hunspell_part(const HunspellFiles& files,
                         const std::function<bool(const std::string& word)>& keep,
                         const std::string& aff_out, const std::string& dic_out, std::size_t* kept,
                         std::string* error)
{
    *kept = 0;
    std::ifstream dic(files.dic, std::ios::binary);
    if (!readable(files.aff) || !dic) {
        *error = "cannot read the Hunspell dictionary " + (dic ? files.aff : files.dic);
        return false;
    }
    const std::string encoding = aff_encoding(files.aff);
    UConverter* converter = nullptr;
    if (ucnv_compareNames(encoding.c_str(), "UTF-8") != 0) {
        UErrorCode status = U_ZERO_ERROR;
        converter = ucnv_open(icu_encoding_name(encoding).c_str(), &status);
        if (U_FAILURE(status) || converter == nullptr) {
            *error = "the Hunspell dictionary " + files.aff + " is written in " + encoding +
                     ", which ICU cannot read";
            return false;
        }
    }
    const auto utf8 = [converter](const std::string& word) {
        if (converter == nullptr || word.empty())
            return word;
        UErrorCode status = U_ZERO_ERROR;
        const icu::UnicodeString text(word.data(), static_cast<std::int32_t>(word.size()),
                                      converter, status);
        std::string out;
        if (U_SUCCESS(status))
            text.toUTF8String(out);
        return out;
    };
    std::string lines;
    std::string line;
    std::string word;
    std::string stem;
    // The first line counts the words.
    std::getline(dic, line);
    while (std::getline(dic, line)) {
        dic_line_words(line, &word, &stem);
        if (word.empty())
            continue;
        if (keep(utf8(word)) || (!stem.empty() && keep(utf8(stem)))) {
            lines += line;
            lines += '\n';
            ++*kept;
        }
    }
    if (converter != nullptr)
        ucnv_close(converter);
    std::error_code code;
    fs::copy_file(files.aff, aff_out, fs::copy_options::overwrite_existing, code);
    std::ofstream out(dic_out, std::ios::binary | std::ios::trunc);
    out << *kept << '\n' << lines;
    out.close();
    if (code || !out) {
        *error = "cannot write the Hunspell dictionary " + (code ? aff_out : dic_out);
        return false;
    }
    return true;
}

std::vector<std::string> installed_hunspell_folders()
{
    return {"/usr/share/hunspell", "/usr/share/myspell", "/usr/share/myspell/dicts"};
}

std::optional<HunspellFiles> find_hunspell_files(const std::string& language,
                                                 const std::vector<std::string>& folders)
{
    const LanguageRegion code = language_region(language);
    if (code.language.empty())
        return std::nullopt;
    if (!code.region.empty())
        if (auto files = files_named(folders, code.language + "_" + code.region))
            return files;
    if (auto files = files_named(folders, code.language))
        return files;
    // Another region's dictionary of the language, the first by name.
    std::vector<std::string> others;
    for (const std::string& folder : folders) {
        std::error_code error;
        for (const auto& entry : fs::directory_iterator(folder, error)) {
            const fs::path& path = entry.path();
            const std::string stem = path.stem().string();
            if (path.extension() == ".aff" && stem.rfind(code.language + "_", 0) == 0)
                others.push_back(stem);
        }
    }
    std::sort(others.begin(), others.end());
    for (const std::string& name : others)
        if (auto files = files_named(folders, name))
            return files;
    return std::nullopt;
}

std::string hunspell_package(const std::string& language)
{
    // Debian packs most languages' dictionaries as hunspell-LANGUAGE; these few by region,
    // whose most likely one a user without any would want.
    constexpr std::array<std::string_view, 3> kByRegion = {"de", "en", "pt"};
    const LanguageRegion code = language_region(language);
    std::string package = "hunspell-" + code.language;
    if (std::find(kByRegion.begin(), kByRegion.end(), code.language) != kByRegion.end() &&
        !code.region.empty()) {
        std::string region = code.region;
        std::transform(region.begin(), region.end(), region.begin(),
                       [](char c) { return static_cast<char>(c | 0x20); });
        package += "-" + region;
    }
    return package;
}

std::unique_ptr<HunspellDictionary> HunspellDictionary::load(const HunspellFiles& files,
                                                             std::string* error)
{
    for (const std::string* path : {&files.aff, &files.dic})
        if (!readable(*path)) {
            *error = "cannot read the Hunspell dictionary " + *path;
            return nullptr;
        }
    std::unique_ptr<HunspellDictionary> made(new HunspellDictionary);
    made->itsName = files.name;
    {
        const std::lock_guard<std::mutex> held(hunspell_table_lock());
        made->itsHunspell = std::make_unique<Hunspell>(files.aff.c_str(), files.dic.c_str());
    }
    const std::string encoding = made->itsHunspell->get_dict_encoding();
    if (ucnv_compareNames(encoding.c_str(), "UTF-8") == 0)
        return made;
    UErrorCode status = U_ZERO_ERROR;
    made->itsConverter = ucnv_open(icu_encoding_name(encoding).c_str(), &status);
    if (U_FAILURE(status) || made->itsConverter == nullptr) {
        *error = "the Hunspell dictionary " + files.aff + " is written in " + encoding +
                 ", which ICU cannot read";
        return nullptr;
    }
    // A character the encoding lacks stops a conversion rather than becoming '?'.
    ucnv_setFromUCallBack(made->itsConverter, UCNV_FROM_U_CALLBACK_STOP, nullptr, nullptr, nullptr,
                          &status);
    ucnv_setToUCallBack(made->itsConverter, UCNV_TO_U_CALLBACK_STOP, nullptr, nullptr, nullptr,
                        &status);
    return made;
}

HunspellDictionary::~HunspellDictionary()
{
    {
        const std::lock_guard<std::mutex> held(hunspell_table_lock());
        itsHunspell.reset();
    }
    if (itsConverter != nullptr)
        ucnv_close(itsConverter);
}

std::string HunspellDictionary::to_dictionary(const std::string& word)
{
    const icu::UnicodeString text = icu::UnicodeString::fromUTF8(word);
    if (itsConverter == nullptr) {
        // UTF-8 as it is, once it is valid (ICU reads a bad byte as U+FFFD).
        return text.indexOf(static_cast<char16_t>(0xFFFD)) < 0 ? word : std::string();
    }
    UErrorCode status = U_ZERO_ERROR;
    ucnv_reset(itsConverter);
    std::string out(static_cast<std::size_t>(text.length()) * 4 + 4, '\0');
    const std::int32_t length =
        ucnv_fromUChars(itsConverter, out.data(), static_cast<std::int32_t>(out.size()),
                        text.getBuffer(), text.length(), &status);
    if (U_FAILURE(status) || text.indexOf(static_cast<char16_t>(0xFFFD)) >= 0)
        return {};
    out.resize(static_cast<std::size_t>(length));
    return out;
}

std::vector<std::string> HunspellDictionary::from_dictionary(const std::vector<std::string>& words)
{
    std::vector<std::string> out;
    for (const std::string& word : words) {
        std::string utf8;
        if (itsConverter == nullptr) {
            utf8 = word;
        } else {
            UErrorCode status = U_ZERO_ERROR;
            ucnv_reset(itsConverter);
            const icu::UnicodeString text(word.data(), static_cast<std::int32_t>(word.size()),
                                          itsConverter, status);
            if (U_FAILURE(status))
                continue;
            text.toUTF8String(utf8);
        }
        if (!utf8.empty() && std::find(out.begin(), out.end(), utf8) == out.end())
            out.push_back(std::move(utf8));
    }
    return out;
}

std::vector<std::string> HunspellDictionary::stems(const std::string& word)
{
    const std::string asked = to_dictionary(word);
    if (asked.empty())
        return {};
    return from_dictionary(itsHunspell->stem(asked));
}

std::vector<std::string> HunspellDictionary::suggestions(const std::string& word)
{
    const std::string asked = to_dictionary(word);
    if (asked.empty())
        return {};
    return from_dictionary(itsHunspell->suggest(asked));
}
