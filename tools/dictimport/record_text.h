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
#include <functional>
#include <string>
#include <vector>

#include "tools/dictimport/markup.h"

namespace dictimport {

struct RecordText {
    std::u32string text;  // its characters and markup's marks, lines separated by '\n'
    std::string phonetic; // the 't' part, "" when there is none
    std::size_t parts_left_out = 0;
    bool markup = false; // text holds a markup part: its line ends are meant, its styles marked
    std::vector<std::string> pictures; // the src of each <img> the dictionary has, in order
};

// false when the record's parts run past its end. picture_there tells whether the
// dictionary has the picture an <img> names (none when not given).
bool stardict_record_text(const std::string& record, const std::string& type_sequence,
                          RecordText* out,
                          const std::function<bool(const std::string&)>& picture_there = {});

} // namespace dictimport
