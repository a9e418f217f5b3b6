// sources.h: the dictionaries a command line names and their indexes.
//
// dictd: NAME.index, one line per word: the word, TAB, the offset, TAB, the size (a
// fourth field, the word as written, may follow), the numbers in base 64 with the digits
// A-Z a-z 0-9 + /, most significant first; the text in NAME.dict or NAME.dict.dz.
// StarDict: NAME.ifo ("StarDict's dict ifo file", then key=value lines: bookname,
// wordcount, idxfilesize, idxoffsetbits, sametypesequence, ...); NAME.idx (or .idx.gz),
// records of a 0-terminated UTF-8 word, the offset (32 or 64 bits, by idxoffsetbits) and
// the size (32 bits), big-endian; NAME.dict or .dict.dz; NAME.syn, records of a
// 0-terminated word and the 32-bit number of its .idx record.
#pragma once
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "tools/dictimport/data_file.h"

namespace dictimport {

enum class SourceFormat { kDictd, kStarDict };

struct SourceDictionary {
    SourceFormat format = SourceFormat::kDictd;
    std::string name;       // the base name, bytes outside [A-Za-z0-9._+-] made '_'
    std::string index_path; // absolute: the .index or the .ifo
    std::string idx_path;   // StarDict: the .idx or .idx.gz
    std::string data_path;  // the .dict or .dict.dz
    std::string syn_path;   // StarDict: the .syn, "" when there is none
};

// The files of a dictionary that its conversion reads, absolute.
std::vector<std::string> source_files(const SourceDictionary& source);

// What a command-line SOURCE names: a file of a dictd database or a StarDict dictionary,
// the base path of a dictd database, or a folder (every database directly in it, and
// every StarDict dictionary in it or in the subfolders directly in it, hidden ones
// aside). A database whose index or data is missing is a failure naming the missing file.
struct Located {
    std::vector<SourceDictionary> found;
    std::vector<std::pair<std::string, std::string>> failed; // (path, reason)
};
Located locate_sources(const std::string& path);

// The folder name of a base name (the program's rule: engine/dict_files.h).
std::string folder_name(const std::string& base_name);

struct SourceRecord {
    std::string word;         // as the index writes it
    std::string written;      // dictd's fourth field, "" when absent
    std::uint64_t offset = 0; // of the text in the data file
    std::uint32_t size = 0;
    std::uint32_t line = 0; // line of the .index, or record number of the .idx (from 1)
};

struct StarDictInfo {
    std::string bookname;
    std::string description;
    std::string lang;          // the language of its words, where the .ifo says it ("fr-en")
    std::string type_sequence; // sametypesequence, "" when each record types its fields
};

struct LoadedDictionary {
    std::vector<SourceRecord> records;
    std::vector<std::pair<std::string, std::uint32_t>> synonyms; // word, .idx record (from 0)
    StarDictInfo info;
    DataFile data;
    // dictd: the character set (ICU's name) its words and texts were read in, which it does not
    // name and which its bytes told; "" for UTF-8 or Windows-1252 as written. The records'
    // words and the texts data reads are UTF-8 then.
    std::string charset;
};

// Reads the index and opens the data file, checking every record: a dictd line that is not
// word TAB base64 TAB base64, a text past the end of the data file, a StarDict wordcount
// or idxfilesize that disagrees with the .idx, a .syn record naming no entry. False with
// *error naming the file and the line or record at fault.
bool load_dictionary(const SourceDictionary& source, LoadedDictionary* loaded, std::string* error);

// dictd's base-64 number; false for an empty or over-long field or a character outside
// the alphabet.
bool decode_base64_number(const std::string& digits, std::uint64_t* value);

} // namespace dictimport
