// record_text.h: the text of a StarDict record. A record is a sequence of parts, each a
// type letter and its data: with sametypesequence the letters are the .ifo's and are not
// stored; a lower-case part is 0-terminated text (the last one of a sequence runs to the
// record's end), an upper-case part is a 32-bit big-endian size and that many bytes (the
// last one of a sequence runs to the end). Text parts: 'm' plain, 'l' local, 'y' Chinese
// YinBiao or Japanese KANA, 't' a phonetic spelling; markup parts: 'g' Pango, 'h' HTML,
// 'x' XDXF, 'k' KingSoft, 'w' MediaWiki. Others ('n', 'r', sounds and pictures) are no
// text here and are counted as left out.
#pragma once
#include <cstddef>
#include <string>

#include "tools/dictimport/markup.h"

namespace dictimport {

struct RecordText {
    std::string text;     // UTF-8 (or as the record writes it), lines separated by '\n'
    std::string phonetic; // the 't' part, "" when there is none
    std::size_t parts_left_out = 0;
    bool markup = false; // text holds a markup part: its line ends are meant, its styles marked
};

// false when the record's parts run past its end.
bool stardict_record_text(const std::string& record, const std::string& type_sequence,
                          RecordText* out);

} // namespace dictimport
