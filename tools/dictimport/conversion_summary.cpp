// conversion_summary.cpp: what is told of a conversion: the description file the program
// reads, the summary the user reads, and the list of the words left out.
#include "tools/dictimport/converter.h"

#include <string>

#include "engine/dict_files.h"
#include "engine/hunspell_dictionary.h"
#include "engine/word_stems.h"
#include "tools/dictimport/language.h"
#include "tools/dictimport/word_forms.h"

namespace dictimport {
namespace {

// Said in the summary and the description while espeak-ng's pass is still to come.
constexpr char kPronunciationsToCome[] =
    "espeak-ng's pronunciations are not ready yet: the searches Anagram of..., Letter pattern "
    "of..., Letter bank of..., Sounds like..., Pronounced as..., Rhymes with... and "
    "Pronunciation anagram of... come with them";

// How a look-up will find the dictionary's words from their inflected forms, as things are
// installed now: the program asks the same sources whenever it looks a word up.
std::string inflected_forms_line(const std::string& language)
{
    if (language.empty())
        return "Inflected forms: not looked for, since the dictionary does not say its "
               "language.\n";
    const WordStems::Known sources = WordStems().known(language);
    if (!sources.hunspell.empty())
        return "Inflected forms: found through Hunspell's " + sources.hunspell + " dictionary" +
               (sources.wordnet ? " and WordNet's exception lists" : "") + ".\n";
    const std::string none = "no Hunspell dictionary of " + language_name(language) +
                             " is installed (the package " + hunspell_package(language) +
                             " adds it)";
    if (sources.wordnet)
        return "Inflected forms: only the irregular ones, through WordNet's exception lists; " +
               none + ".\n";
    return "Inflected forms: not found, " + none + ".\n";
}

// ASCII letters lowered, the rest as it stands: enough to find English words in any text.
std::string ascii_lower(std::string text)
{
    for (char& c : text)
        c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    return text;
}

// Whether the line claims rights: "Copyright" or '©', then perhaps "(C)", then a year. A
// line that only speaks of copyright ("the following copyright notice") claims none.
bool claims_rights(const std::string& lower, const std::string& sign)
{
    for (const std::string& mark : {std::string("copyright"), sign}) {
        for (std::size_t at = lower.find(mark); at != std::string::npos;
             at = lower.find(mark, at + 1)) {
            std::size_t next = lower.find_first_not_of(' ', at + mark.size());
            if (next != std::string::npos && lower.compare(next, 3, "(c)") == 0)
                next = lower.find_first_not_of(' ', next + 3);
            if (next != std::string::npos && lower[next] >= '0' && lower[next] <= '9')
                return true;
        }
    }
    return false;
}

// The about text's notice of rights, for the foot of printed pages: its first line that
// claims rights, its blanks as one and without quotation marks (the value is written
// quoted). "" when none claims them or the text says the words are in the public domain
// ("Copyright 1911 ... Copyright Expired" claims nothing now).
std::string rights_notice(const std::string& about, bool utf8)
{
    const std::string sign = utf8 ? "\xC2\xA9" : "\xA9";
    if (ascii_lower(about).find("public domain") != std::string::npos)
        return {};
    std::size_t at = 0;
    while (at < about.size()) {
        std::size_t end = about.find('\n', at);
        if (end == std::string::npos)
            end = about.size();
        const std::string line = about.substr(at, end - at);
        at = end + 1;
        if (!claims_rights(ascii_lower(line), sign))
            continue;
        std::string notice;
        for (const char c : line) {
            const bool blank = c == ' ' || c == '\t' || c == '\r';
            if (c == '"' || (blank && (notice.empty() || notice.back() == ' ')))
                continue;
            notice.push_back(blank ? ' ' : c);
        }
        while (!notice.empty() && notice.back() == ' ')
            notice.pop_back();
        return notice;
    }
    return {};
}

} // namespace

std::string description_text(const Conversion& conversion, const SourceDictionary& dictionary,
                             const std::string& base_dir)
{
    // A name or about text that Windows-1252 cannot hold is written as the dictionary has
    // it, in UTF-8, which the description's first setting says; any other description is
    // Windows-1252 as before.
    const bool utf8 = !fits_cp1252(conversion.summary.shown_name) || !fits_cp1252(conversion.about);
    const auto text_of = [utf8](const std::string& bytes, bool keep_newlines) {
        return utf8 ? to_utf8_text(bytes, keep_newlines) : to_cp1252_text(bytes, keep_newlines);
    };
    const std::string name = utf8 ? to_utf8_text(conversion.summary.shown_name, false)
                                  : conversion.summary.reference_name;
    std::string text = "; " + name + ", converted by dictimport from " +
                       text_of(dictionary.index_path, false) + ".\n";
    if (conversion.summary.pronunciations_to_come != 0)
        text += std::string("; ") + kPronunciationsToCome + ".\n";
    std::size_t at = 0;
    const std::string about = text_of(conversion.about, true);
    while (at < about.size()) {
        std::size_t end = about.find('\n', at);
        if (end == std::string::npos)
            end = about.size();
        text += "; " + about.substr(at, end - at) + "\n";
        at = end + 1;
    }
    if (utf8)
        text +=
            std::string(dictfiles::kDescriptionTextKey) + "=" + dictfiles::kDescriptionUtf8 + "\n";
    // ',' and '=' separate a description's values: a name holding them is quoted whole.
    const bool quoted = name.find_first_of(",=") != std::string::npos || name.rfind('"', 0) == 0;
    text += "ref_name=" + (quoted ? '"' + name + '"' : name) + "\n";
    text += "base_dir=" + base_dir + "\n";
    text += "base_name=" + dictionary.name + "\n";
    if (!conversion.summary.language.empty())
        text += std::string(dictfiles::kDescriptionLanguageKey) + "=" +
                conversion.summary.language + "\n";
    if (const std::string notice = rights_notice(about, utf8); !notice.empty())
        text += "print_notice=\"" + notice + "\"\n";
    const bool pictures = !conversion.pictures.empty();
    text += "sound_exist=0\nart_exist=" + std::string(pictures ? "1" : "0") + "\n";
    if (pictures)
        text += "art_dir=" + base_dir + "\nart_name=" + kPictureSetName + "\n";
    for (const auto& [label, code] : conversion.search_types)
        text += "search_text=" + label + "," + code + "\n";
    text += "main_entry=Entry:,N\n";
    if (!conversion.source.friends.empty() || conversion.summary.pronunciations_written != 0 ||
        conversion.summary.pronunciations_spoken != 0)
        text += "pron_entry=Pronunciation:,N\n";
    text += "text_entry=Definition:,N\n";
    if (pictures)
        text += "art_entry=Picture:,N\n";
    return text;
}

std::string summary_text(const Conversion& conversion, const SourceDictionary& dictionary)
{
    const ImportSummary& s = conversion.summary;
    const auto scripts = [](const std::map<std::string, std::size_t>& counts) {
        std::string out;
        for (const auto& [script, count] : counts)
            out += (out.empty() ? " (" : ", ") + script + ": " + std::to_string(count);
        return out.empty() ? out : out + ")";
    };
    std::string text =
        s.shown_name + " (" + dictionary.name + "), from " + dictionary.index_path + "\n";
    text += "Entries: " + std::to_string(s.entries) + ", from " + std::to_string(s.index_words) +
            " words of the index.\n";
    if (s.continued != 0)
        text += "Longer than 64 KiB: " + std::to_string(s.continued) +
                " entries continue as WORD[2], WORD[3], ...\n";
    if (!s.charset_read.empty())
        text += "Character set: " + s.charset_read +
                ", as its bytes tell; the dictionary names none.\n";
    if (s.utf8)
        text += "Text: UTF-8, every character as the dictionary writes it.\n";
    if (s.head_words_left_out != 0)
        text += "Left out: " + std::to_string(s.head_words_left_out) + " head words that " +
                (s.utf8 ? "no index can hold" : "Windows-1252 cannot hold") +
                scripts(s.left_out_scripts) + ", listed in \"" + kLeftOutFileName +
                "\" in the dictionary's folder.\n";
    if (s.characters_replaced != 0)
        text += "Replaced: " + std::to_string(s.characters_replaced) +
                " characters of the texts that Windows-1252 cannot hold, shown as a close "
                "letter or '?'" +
                scripts(s.replaced_scripts) + ".\n";
    const std::string longer =
        "Longer than " + std::to_string(kMaxWordBytes) + (s.utf8 ? " characters: " : " bytes: ");
    if (s.long_head_words != 0)
        text += longer + std::to_string(s.long_head_words) +
                " head words, shortened in the word list (their entries show them whole).\n";
    if (!s.cut_head_words.empty()) {
        text += "Longer than " + std::to_string(kMaxShownHeadBytes) + " bytes: " +
                std::to_string(s.cut_head_words.size()) +
                " head words, shown cut in their entries:";
        for (const std::string& word : s.cut_head_words)
            text += " \"" + word + "\"";
        text += ".\n";
    }
    if (s.long_index_words != 0)
        text += longer + std::to_string(s.long_index_words) +
                " words of the index or the texts, left out of the searches and listed in \"" +
                kLeftOutFileName + "\".\n";
    if (s.index_lines_without_word != 0)
        text += "Left out: " + std::to_string(s.index_lines_without_word) +
                " lines of the index without a word, which no search could find.\n";
    for (const std::string& picture : s.pictures_left_out)
        text += "Left out: the picture res/" + picture + ".\n";
    if (s.parts_left_out != 0)
        text += "Left out: " + std::to_string(s.parts_left_out) +
                " parts of records that are no text (sounds, pictures, resources).\n";
    if (s.pronunciations_to_come != 0)
        text += "Pronunciations: " + std::to_string(s.pronunciations_written) +
                " from the dictionary's IPA; " + kPronunciationsToCome + " (" +
                std::to_string(s.pronunciations_to_come) + " words, " + s.speech_language + ").\n";
    else
        text += "Pronunciations: " + std::to_string(s.pronunciations_written) +
                " from the dictionary's IPA, " + std::to_string(s.pronunciations_spoken) +
                " from espeak-ng" +
                (s.pronunciations_spoken != 0 ? " (" + s.speech_language + ")" : std::string()) +
                (s.speech_note.empty() ? "" : "; " + s.speech_note) + ".\n";
    if (s.pronunciations_unsearchable != 0)
        text += "Left out of the pronunciation searches: " +
                std::to_string(s.pronunciations_unsearchable) +
                " pronunciations with no vowel they can key (shown in their entries).\n";
    text += inflected_forms_line(s.language);
    text += "Searches:";
    for (std::size_t i = 0; i < conversion.search_types.size(); ++i)
        text += (i == 0 ? " " : ", ") + conversion.search_types[i].first;
    text += "\n";
    for (const std::string& missing : s.missing)
        text += "Missing search: " + missing + "\n";
    return text;
}

std::string left_out_text(const ImportSummary& summary)
{
    std::string text;
    for (const std::string& word : summary.left_out_words)
        text += word + "\n";
    return text;
}

} // namespace dictimport
