// text_language.h: the languages a text reads as, guessed by libexttextcat from the letters
// it is written in (its language models, as the package installs them). A dictionary whose
// files name no language is known by its words: Littré's description is French, the Czech
// dictionary's name Czech.
#pragma once
#include <string>
#include <vector>

namespace dictimport {

// The languages (ICU's codes: "fr", "cs") the UTF-8 text reads as, the likeliest first; empty
// when the text is too short to tell, reads as none of them, or libexttextcat's models
// cannot be read. Only the text's letters of the script most of them are in are read: a
// Russian text quoting a few English words reads as Russian.
std::vector<std::string> text_languages(const std::string& utf8);

} // namespace dictimport
