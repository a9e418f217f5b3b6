// own_forms.h: the Hunspell dictionary a converted dictionary carries of its own words'
// forms (dict_files.h, kOwnFormsAff and kOwnFormsDic). A look-up asks Hunspell for the words
// a form typed may be a form of, and finds among them only the dictionary's own: the
// language's whole dictionary, read into memory, is mostly words it never finds. The one
// written here keeps the language's affixes and, of its words, those that a look-up of the
// dictionary could find, so that it answers the same while holding a fraction of the memory.
#pragma once
#include <cstddef>
#include <string>
#include <vector>

#include "engine/hunspell_dictionary.h"
#include "tools/dictwriter/dictwriter.h"

namespace dictimport {

// Writes into folder the language's Hunspell dictionary (found in hunspell_folders) cut to the
// words of source's word list ("va": its head words and the other words that list them): its
// .aff as it is, and the lines of its .dic whose word or stem ("st:") equals one of them once
// case, accents and the variants of letters are left aside, as a look-up finds an entry word
// by a stem. source is written in UTF-8 when utf8, else Windows-1252. *lines receives the
// lines kept; nothing is written when the language has no Hunspell dictionary or none of its
// lines is kept. False with *error, and nothing left written, when the files cannot be read or
// written.
bool write_own_forms(
    const dictwriter::DictionarySource& source, bool utf8, const std::string& language,
    const std::string& folder, std::size_t* lines, std::string* error,
    const std::vector<std::string>& hunspell_folders = installed_hunspell_folders());

} // namespace dictimport
