// language.h: the language a dictionary's head words are written in, as its source says it,
// and the espeak-ng voice that reads that language. Codes and names come from ICU, voices
// from espeak-ng's own list, so that a language either has the right voice or none.
#pragma once
#include <string>
#include <vector>

namespace dictimport {

// What a source says of its language, strongest first.
struct LanguageClues {
    std::string declared;   // the .ifo's lang field ("fr", "fr-en")
    std::string base_name;  // the file's base name ("freedict-deu-eng": its first code)
    std::string short_name; // 00-database-short or the .ifo's bookname
    std::string about;      // 00-database-info or the .ifo's description
    std::vector<std::string> head_words; // a sample of the head words (UTF-8), for their script
    std::vector<std::string> texts;      // a sample of the texts (UTF-8), for their language
};

// The ICU language code ("fr", "de", "tlh") of the head words: the declared language, else
// a pair of codes in the base name or the short name (the first is the head words'), else
// the language the short name or the about text names ("French", "français") when it is
// written in the head words' script, else the language the short name and the about text
// are written in, when the texts read as it too (Littré's description is French, "Slovník
// cizích slov" Czech; an English dictionary's short name alone can read as anything), else
// the one most likely for the head words' script (Latin: English). "" when none of these
// tells.
std::string source_language(const LanguageClues& clues);

// The language's name in English ("French"), UTF-8.
std::string language_name(const std::string& code);

// espeak-ng's voice for the language, as it lists it ("fr-fr", "en-us", "de"): the one of
// the language's most likely region, else the language's first. "" when espeak-ng has none
// (or cannot be run).
std::string speech_voice(const std::string& code);

} // namespace dictimport
