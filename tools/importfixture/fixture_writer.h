// fixture_writer.h: dictd databases and StarDict dictionaries written at test time, for
// the converter's tests and benchmarks: the writers of the formats (dictzip included),
// the standard fixtures (homographs, cross references, IPA, operators, brackets and '~' in
// head words, head words that differ only in case, words over 79 bytes, umlauts, an entry
// over 64 KiB) and one damaged copy per fault the converter must refuse.
#pragma once
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace importfixture {

// A dictd database: texts, and index lines each naming a text by its number.
struct DictdDatabase {
    std::vector<std::string> bodies;                // UTF-8
    std::vector<std::pair<std::string, int>> lines; // index word, text number
};

// Writes folder/name.index and folder/name.dict.dz (dictzip, chunk_length expanded bytes a
// chunk; 0 writes a plain folder/name.dict instead). False when a file cannot be written.
bool write_dictd(const std::string& folder, const std::string& name, const DictdDatabase& db,
                 std::uint32_t chunk_length = 1024);

// dictzip: gzip with the 'RA' extra field and chunks that each end with a full flush.
std::string dictzip(const std::string& text, std::uint32_t chunk_length);
// How the compressed chunks of a dictzip file end. dictzip's own: one stream, each chunk but
// the last ended with a full flush (an empty stored block). Others a reader meets: each chunk
// a stream of its own that ends with a final block; chunks stored without compression.
enum class ChunkEnds { kFullFlush, kOwnStreams, kStored };
// The same of the texts given, one chunk each, whatever their lengths: the header says
// chunk_length (a damaged file when a chunk's text is not of that length).
std::string dictzip_chunks(const std::vector<std::string>& chunks, std::uint32_t chunk_length,
                           ChunkEnds ends = ChunkEnds::kFullFlush);

struct StarDictRecord {
    std::string word;
    std::vector<std::pair<char, std::string>> parts; // type letter, data
};

struct StarDictDictionary {
    std::string bookname;
    std::string description = "Written at test time.<br>A StarDict fixture.";
    std::string type_sequence; // "" stores each part's type letter in the record
    std::vector<StarDictRecord> records;
    std::vector<std::pair<std::string, std::uint32_t>> synonyms; // word, record number
    bool offsets_64 = false;                                     // idxoffsetbits=64
    // Of the .dict.dz, whose chunks are counted in 16 bits: a large dictionary needs longer.
    std::uint32_t chunk_length = 512;
};

// Writes folder/name.ifo, .idx, .dict.dz (dictzip) and, with synonyms, .syn.
bool write_stardict(const std::string& folder, const std::string& name,
                    const StarDictDictionary& dictionary);

// The standard fixtures.
DictdDatabase standard_dictd();
StarDictDictionary standard_stardict();

// The head words of the standard dictd fixture that the converter keeps, as their entries
// show them (UTF-8), each with a word of its index.
std::vector<std::pair<std::string, std::string>> standard_dictd_heads();

// A dictionary in a script Windows-1252 cannot hold, named as freedict names its pairs (its
// head words' language first), and its entries as the converter writes them: each head word
// (UTF-8, composed) with its text, the text's lines joined by '\n'.
struct ScriptDictionary {
    std::string name;
    std::string language; // its head words' (ICU's code)
    DictdDatabase db;
    std::vector<std::pair<std::string, std::string>> entries;
};

// One dictionary per script: Cyrillic, Greek, Arabic, Japanese, Devanagari, and Polish,
// Czech (one head word written decomposed) and Turkish letters.
std::vector<ScriptDictionary> script_dictionaries();

// A French dictionary of entries entries in the shape of Littré's: each head word once, in
// StarDict's order, its text giving the word in capitals, its pronunciation in the
// dictionary's own spelling ("(mê-zon)") and numbered senses, some hundreds of bytes in all.
// Its name and description say it is French. The same at each call.
StarDictDictionary french_dictionary(std::size_t entries);

// One damaged dictionary per fault, each in a folder of its own under folder:
// folder/<case>/ holds it. Returns the case names.
std::vector<std::string> write_damaged(const std::string& folder);

// Writes the standard fixtures under folder: dictd/fixture.*, stardict/fixture-sd/*, and
// the damaged cases under damaged/.
bool write_all(const std::string& folder, std::string* error);

} // namespace importfixture
