// sources.cpp: finding dictd databases and StarDict dictionaries, and reading their
// indexes.
#include "tools/dictimport/sources.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string_view>

#include "engine/dict_files.h"
#include "tools/dictimport/charset.h"
#include "vkochar/utf8.h"

namespace fs = std::filesystem;

namespace dictimport {
namespace {

// The first line of a .ifo must equal this exactly, once a UTF-8 byte order mark and a trailing
// '\r' are removed.
constexpr char kIfoMagic[] = "StarDict's dict ifo file";
constexpr const char* kIndex = dictfiles::kDictdIndex;
constexpr const char* kIfo = dictfiles::kStarDictDescription;
using dictfiles::text_endings;

// The error_code overload makes a path that cannot be examined count as no file instead of
// throwing.
bool is_file(const fs::path& path)
{
    std::error_code code;
    return fs::is_regular_file(path, code);
}

std::string base_of(const fs::path& path)
{
    return path.filename().string();
}

// The first of base + each ending that is a file, or "".
std::string first_file(const std::string& base, const std::vector<std::string>& endings)
{
    // The endings are tried in their given order, so the first listed wins when several files
    // exist.
    for (const std::string& ending : endings) {
        if (is_file(base + ending))
            return base + ending;
    }
    return {};
}

// The dictionary of format whose files begin with base: found, or failed naming the first of
// its files that is missing (dictd: the index and the text; StarDict: the description, the
// index and the text).
void add_source(const std::string& base, SourceFormat format, Located* located)
{
    // The files are checked in the order they are needed: the description or index, then
    // (StarDict) the .idx, then the text. Only the first missing one is reported, and a dictionary
    // is found only when all are there. A missing .syn is no failure, since syn_path may stay "".
    const bool dictd = format == SourceFormat::kDictd;
    SourceDictionary source;
    source.format = format;
    source.name = folder_name(base_of(base));
    source.index_path = base + (dictd ? kIndex : kIfo);
    source.data_path = first_file(base, text_endings());
    if (!dictd) {
        source.idx_path = first_file(base, dictfiles::idx_endings());
        source.syn_path = first_file(base, dictfiles::synonym_endings());
    }
    // When the index or description itself is missing, the failure is filed under the base;
    // otherwise it is filed under the index path.
    if (!is_file(source.index_path))
        located->failed.emplace_back(base, std::string(dictd ? "the index " : "the description ") +
                                               source.index_path + " is missing");
    else if (!dictd && source.idx_path.empty())
        located->failed.emplace_back(source.index_path, "the index " + base + ".idx is missing");
    else if (source.data_path.empty())
        located->failed.emplace_back(source.index_path, "the text " + base + ".dict.dz (or " +
                                                            base_of(base) + ".dict) is missing");
    else
        located->found.push_back(source);
}

// Precondition: name ends with ending. Every caller checks ends_with first, so the subtraction
// cannot wrap.
std::string strip(const std::string& name, const std::string& ending)
{
    return name.substr(0, name.size() - ending.size());
}

void scan_file(const std::string& path, bool top, Located* located)
{
    // A .ifo is taken in every folder scanned. A dictd .index and a lone text are taken only in
    // the top folder.
    if (path.ends_with(kIfo)) {
        add_source(strip(path, kIfo), SourceFormat::kStarDict, located);
        return;
    }
    if (!top)
        return;
    if (path.ends_with(kIndex)) {
        add_source(strip(path, kIndex), SourceFormat::kDictd, located);
        return;
    }
    // A text file with neither index nor StarDict description beside it.
    for (const std::string& ending : dictfiles::text_endings()) {
        if (!path.ends_with(ending))
            continue;
        const std::string base = strip(path, ending);
        // Nothing is reported for a text that has an index or description beside it, since that
        // file reports the dictionary. The same holds for a text under a later ending when the
        // file with the first ending exists, so one base is reported once.
        if (is_file(base + kIndex) || is_file(base + kIfo) ||
            (ending != text_endings().front() && is_file(base + text_endings().front())))
            break;
        // A StarDict index beside it: the description is what is missing.
        if (!first_file(base, dictfiles::idx_endings()).empty())
            located->failed.emplace_back(path, "the description " + base + ".ifo is missing");
        else
            located->failed.emplace_back(path, "the index " + base + ".index is missing");
        break;
    }
}

// The files directly in folder, by name; false when it cannot be read.
bool files_in(const fs::path& folder, std::vector<fs::path>* files)
{
    // The error_code constructor leaves the iterator at its end when the folder cannot be opened.
    // The loop then runs zero times, and code carries the failure.
    std::error_code code;
    for (const auto& entry : fs::directory_iterator(folder, code))
        if (is_file(entry.path()))
            files->push_back(entry.path());
    // Sorting gives the found and failed lists a fixed order, whatever order the file system lists
    // the files in.
    std::sort(files->begin(), files->end());
    return !code;
}

// The dictionaries of a folder: dictd databases directly in it, StarDict dictionaries in it
// and in the folders directly in it, and the text files with no index beside them.
void scan_folder(const fs::path& top, Located* located)
{
    for (const std::string& folder : dictfiles::dictionary_folders(top.string())) {
        std::vector<fs::path> files;
        // An unreadable folder is a failure of its own; the other folders are still scanned.
        if (!files_in(folder, &files)) {
            located->failed.emplace_back(folder, "the folder cannot be read");
            continue;
        }
        for (const fs::path& file : files)
            scan_file(file.string(), folder == top.string(), located);
    }
}

std::string read_file(const std::string& path, bool* ok)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream buffer;
    buffer << in.rdbuf();
    *ok = static_cast<bool>(in) || in.eof();
    // A file that does not open gives ok false whatever the stream state above says.
    if (!in.is_open())
        *ok = false;
    return std::move(buffer).str();
}

// Precondition: at + width bytes lie inside bytes, since nothing is checked here. Example: bytes
// 00 00 01 02 with width 4 give 258.
std::uint64_t read_be(const std::string& bytes, std::size_t at, int width)
{
    std::uint64_t value = 0;
    for (int k = 0; k < width; ++k)
        value = value << 8 | static_cast<unsigned char>(bytes[at + static_cast<std::size_t>(k)]);
    return value;
}

bool check_places(const LoadedDictionary& loaded, const SourceDictionary& source,
                  const std::string& where, std::string* error)
{
    const std::uint64_t size = loaded.data.size();
    for (const SourceRecord& record : loaded.records) {
        // offset is tested first so that size - offset cannot wrap. Example: with a 1000-byte
        // text, offset 990 and size 20 fail, because 20 > 10.
        if (record.offset > size || record.size > size - record.offset) {
            *error = where + " " + std::to_string(record.line) + ": the text at offset " +
                     std::to_string(record.offset) + " (" + std::to_string(record.size) +
                     " bytes) passes the end of " + source.data_path + " (" + std::to_string(size) +
                     " bytes)";
            return false;
        }
    }
    return true;
}

// The most a dictionary's text may hold: what its index's texts need, and as much again
// (and a megabyte) for what lies between and after them. Texts past it serve no entry; a
// file that expands far past it is a decompression bomb.
SizeBound text_bound(const LoadedDictionary& loaded, const std::string& index)
{
    // needed is the furthest byte that any record's text reaches, whatever order the records are
    // in.
    std::uint64_t needed = 0;
    for (const SourceRecord& record : loaded.records)
        needed = std::max(needed, record.offset + record.size);
    constexpr std::uint64_t kSlack = 1 << 20;
    // Example: a last text ending at byte 3,000,000 allows 6,000,000 bytes. One ending at byte
    // 1000 allows 1000 + 1,048,576.
    return {needed + std::max(needed, kSlack),
            "that the texts " + index + " names allow (the last ends at byte " +
                std::to_string(needed) + ")"};
}

// Whether a piece read from the middle of a text is well-formed UTF-8, but for a character
// cut at either of its ends.
bool is_utf8_piece(std::string_view piece)
{
    // Skips at most kMaxLength - 1 leading continuation bytes, the tail of a character cut at the
    // start. Any more cannot belong to one character and stay to fail the check.
    std::size_t start = 0;
    while (start < piece.size() && start < vkochar::utf8::kMaxLength - 1 &&
           vkochar::utf8::is_continuation(piece[start]))
        ++start;
    std::size_t end = piece.size();
    // Walks back over continuation bytes to the last lead byte. If fewer bytes follow it than it
    // needs, the cut character is dropped. Example: a piece ending E2 82 finds 0x82 at back 1 and
    // 0xE2 at back 2; 0xE2 needs 3, so end moves back by 2. The bound back <= end - start keeps
    // the walk inside what the leading skip left.
    for (std::size_t back = 1; back < vkochar::utf8::kMaxLength && back <= end - start; ++back) {
        const auto byte = static_cast<unsigned char>(piece[end - back]);
        if (byte >= 0xC0) { // where the last character begins: cut short, it is left out
            const std::size_t needed = byte >= 0xF0 ? 4 : byte >= 0xE0 ? 3 : 2;
            if (back < needed)
                end -= back;
            break;
        }
        // An ASCII byte ends the walk, because the piece ends on a whole character.
        if (byte < 0x80)
            break;
    }
    return vkochar::utf8::is_valid(piece.substr(start, end - start));
}

// The character set a dictd database is written in when it names none and its bytes are
// neither UTF-8 nor Windows-1252 (a Russian dictionary in Windows-1251 or KOI8-R), as ICU's
// detector finds it from the lines of the index that are not ASCII and pieces of the text;
// "" for one that says it is UTF-8 (its entry 00-database-utf8), whose bytes are well-formed
// UTF-8, or whose bytes give no other.
std::string undeclared_charset(const std::string& index, LoadedDictionary* loaded)
{
    constexpr std::size_t kSampleBytes = 64 * 1024;
    std::string sample;
    // Only the word field of lines holding a byte of 0x80 or more is sampled. The loop stops once
    // the sample reaches kSampleBytes, so the sample may pass it by one line.
    for (std::size_t at = 0; at < index.size() && sample.size() < kSampleBytes;) {
        std::size_t end = index.find('\n', at);
        if (end == std::string::npos)
            end = index.size();
        const std::string_view line(index.data() + at, end - at);
        // Either spelling of the UTF-8 entry at a line's start ends the search at once with "",
        // before any text is read.
        if (line.rfind("00-database-utf8", 0) == 0 || line.rfind("00databaseutf8", 0) == 0)
            return {};
        if (std::any_of(line.begin(), line.end(),
                        [](char c) { return static_cast<unsigned char>(c) >= 0x80; }))
            sample.append(line.substr(0, line.find('\t'))).push_back('\n');
        at = end + 1;
    }
    // Well-formed UTF-8 is UTF-8: another character set's letters almost never form it, while
    // ICU's detector takes a short sample of it for one (Greek for ISO-8859-7).
    bool utf8 = is_utf8_piece(sample);
    // The text's start and its middle: a dictionary's first entries are often its notes.
    const std::uint64_t size = loaded->data.size();
    // For an empty text both pieces start at 0 with length 0. length never passes the bytes after
    // from, and it fits 32 bits because kSampleBytes does.
    for (const std::uint64_t from : {std::uint64_t{0}, size / 2}) {
        const auto length =
            static_cast<std::uint32_t>(std::min<std::uint64_t>(kSampleBytes, size - from));
        std::string piece;
        std::string unused;
        // A piece that fails to read is left out of both the check and the sample, and its error
        // is dropped.
        if (loaded->data.read(from, length, &piece, &unused)) {
            utf8 = utf8 && is_utf8_piece(piece);
            sample += piece;
        }
    }
    // detected_charset runs only when the index sample or a piece read is not well-formed UTF-8.
    return utf8 ? std::string() : detected_charset(sample);
}

bool load_dictd(const SourceDictionary& source, LoadedDictionary* loaded, std::string* error)
{
    bool ok = false;
    const std::string index = read_file(source.index_path, &ok);
    if (!ok) {
        *error = source.index_path + ": cannot be read";
        return false;
    }
    std::uint32_t line_number = 0;
    // Lines end at '\n', and a final '\n' adds no extra line. A blank line inside the index gives
    // one field and fails.
    for (std::size_t at = 0; at < index.size();) {
        std::size_t end = index.find('\n', at);
        if (end == std::string::npos)
            end = index.size();
        std::string line = index.substr(at, end - at);
        at = end + 1;
        ++line_number;
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        std::vector<std::string> fields;
        for (std::size_t from = 0;;) {
            const std::size_t tab = line.find('\t', from);
            // The last field runs to the line's end, so a line with no TAB gives one field.
            fields.push_back(line.substr(from, tab == std::string::npos ? tab : tab - from));
            if (tab == std::string::npos)
                break;
            from = tab + 1;
        }
        SourceRecord record;
        record.line = line_number;
        std::uint64_t size = 0;
        // The size must fit the 32-bit record size, while the offset keeps its 64 bits.
        if ((fields.size() != 3 && fields.size() != 4) ||
            !decode_base64_number(fields[1], &record.offset) ||
            !decode_base64_number(fields[2], &size) || size > 0xFFFFFFFFu) {
            *error = source.index_path + " line " + std::to_string(line_number) +
                     ": not a word, a TAB, a base-64 offset, a TAB and a base-64 size";
            return false;
        }
        record.size = static_cast<std::uint32_t>(size);
        record.word = fields[0];
        if (fields.size() == 4)
            record.written = fields[3];
        loaded->records.push_back(std::move(record));
    }
    // The data opens only after every line is parsed, because text_bound needs all the records.
    if (!loaded->data.open(source.data_path, error, text_bound(*loaded, source.index_path)))
        return false;
    if (!check_places(*loaded, source, source.index_path + " line", error))
        return false;
    // Detection and conversion come after check_places, so offsets and sizes stay counted in the
    // file's own bytes. Only the words, and the texts read later, become UTF-8.
    loaded->charset = undeclared_charset(index, loaded);
    if (!loaded->charset.empty()) {
        for (SourceRecord& record : loaded->records) {
            record.word = charset_to_utf8(loaded->charset, record.word);
            record.written = charset_to_utf8(loaded->charset, record.written);
        }
        loaded->data.read_as(loaded->charset);
    }
    return true;
}

bool load_stardict(const SourceDictionary& source, LoadedDictionary* loaded, std::string* error)
{
    bool ok = false;
    std::string ifo = read_file(source.index_path, &ok);
    if (!ok) {
        *error = source.index_path + ": cannot be read";
        return false;
    }
    if (ifo.compare(0, 3, "\xEF\xBB\xBF") == 0)
        ifo.erase(0, 3);
    std::istringstream lines(ifo);
    std::string line;
    std::getline(lines, line);
    if (!line.empty() && line.back() == '\r')
        line.pop_back();
    if (line != kIfoMagic) {
        *error = source.index_path + " line 1: not a StarDict description (\"" + kIfoMagic +
                 "\" expected)";
        return false;
    }
    std::uint64_t wordcount = 0, idxfilesize = 0, offset_bits = 32;
    int wordcount_line = 0, idxfilesize_line = 0;
    bool has_wordcount = false, has_idxfilesize = false;
    // number counts lines from 2 for the messages. Lines without '=' are skipped, unknown keys are
    // ignored, and a repeated key keeps its last value.
    for (int number = 2; std::getline(lines, line); ++number) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        const std::size_t equals = line.find('=');
        if (equals == std::string::npos)
            continue;
        const std::string key = line.substr(0, equals);
        const std::string value = line.substr(equals + 1);
        const auto number_of = [&](std::uint64_t* out) {
            // At most 18 digits keeps stoull from overflowing, since 10^18 - 1 lies below 2^64.
            // Only digits pass, so no sign or space reaches it.
            if (value.empty() || value.find_first_not_of("0123456789") != std::string::npos ||
                value.size() > 18) {
                *error = source.index_path + " line " + std::to_string(number) + ": " + key +
                         " is not a number";
                return false;
            }
            *out = std::stoull(value);
            return true;
        };
        if (key == "bookname") {
            loaded->info.bookname = value;
        } else if (key == "description") {
            loaded->info.description = value;
        } else if (key == "lang") {
            loaded->info.lang = value;
        } else if (key == "sametypesequence") {
            loaded->info.type_sequence = value;
        } else if (key == "wordcount") {
            if (!number_of(&wordcount))
                return false;
            has_wordcount = true;
            wordcount_line = number;
        } else if (key == "idxfilesize") {
            if (!number_of(&idxfilesize))
                return false;
            has_idxfilesize = true;
            idxfilesize_line = number;
        } else if (key == "idxoffsetbits") {
            if (!number_of(&offset_bits))
                return false;
            if (offset_bits != 32 && offset_bits != 64) {
                *error = source.index_path + " line " + std::to_string(number) +
                         ": idxoffsetbits is neither 32 nor 64";
                return false;
            }
        }
    }
    // Only these two are required; bookname, description, lang and sametypesequence may be absent
    // and stay "".
    if (!has_wordcount || !has_idxfilesize) {
        *error = source.index_path + ": " + (has_wordcount ? "idxfilesize" : "wordcount") +
                 " is missing";
        return false;
    }
    // The index is never larger than the description says: one that expands past it is
    // refused there, before it fills the memory.
    DataFile idx_file;
    // The bound stops a compressed .idx from expanding past idxfilesize while it is read, before
    // the whole file is in memory.
    if (!idx_file.open(source.idx_path, error,
                       {idxfilesize, "that " + source.index_path + " line " +
                                         std::to_string(idxfilesize_line) +
                                         " gives as idxfilesize"}))
        return false;
    std::string idx;
    if (!idx_file.read(0, static_cast<std::uint32_t>(idx_file.size()), &idx, error))
        return false;
    // An .idx shorter than idxfilesize passes the bound above but fails here, so the size must
    // match exactly.
    if (idx.size() != idxfilesize) {
        *error = source.idx_path + ": holds " + std::to_string(idx.size()) + " bytes, but " +
                 source.index_path + " line " + std::to_string(idxfilesize_line) +
                 " says idxfilesize=" + std::to_string(idxfilesize);
        return false;
    }
    const std::size_t offset_bytes = offset_bits / 8;
    std::uint32_t number = 0;
    for (std::size_t at = 0; at < idx.size();) {
        ++number;
        const std::size_t zero = idx.find('\0', at);
        // Each record needs offset_bytes + 4 bytes after its '\0'. Example: with 32-bit offsets,
        // the word "ab" takes a, b, '\0' and 8 bytes, so the next record starts 11 bytes on. zero
        // is below idx.size(), so the subtraction cannot wrap.
        if (zero == std::string::npos || offset_bytes + 4 > idx.size() - zero - 1) {
            *error = source.idx_path + " record " + std::to_string(number) + ": cut short";
            return false;
        }
        SourceRecord record;
        record.word = idx.substr(at, zero - at);
        record.offset = read_be(idx, zero + 1, static_cast<int>(offset_bytes));
        // The offset has already been read with its width, so the size field always starts right
        // after it.
        record.size = static_cast<std::uint32_t>(read_be(idx, zero + 1 + offset_bytes, 4));
        record.line = number;
        if (record.word.empty()) {
            *error = source.idx_path + " record " + std::to_string(number) + ": no word";
            return false;
        }
        loaded->records.push_back(std::move(record));
        at = zero + 1 + offset_bytes + 4;
    }
    // wordcount is compared with the records actually parsed, not with any count the .idx states.
    if (loaded->records.size() != wordcount) {
        *error = source.idx_path + ": holds " + std::to_string(loaded->records.size()) +
                 " words, but " + source.index_path + " line " + std::to_string(wordcount_line) +
                 " says wordcount=" + std::to_string(wordcount);
        return false;
    }
    // The .syn is read whole, with no size bound, and only when add_source found one.
    if (!source.syn_path.empty()) {
        const std::string syn = read_file(source.syn_path, &ok);
        if (!ok) {
            *error = source.syn_path + ": cannot be read";
            return false;
        }
        std::uint32_t syn_number = 0;
        for (std::size_t at = 0; at < syn.size();) {
            ++syn_number;
            const std::size_t zero = syn.find('\0', at);
            // Each synonym record is a word, its '\0' and a 4-byte entry number, so the next one
            // starts at zero + 5.
            if (zero == std::string::npos || 4 > syn.size() - zero - 1) {
                *error = source.syn_path + " record " + std::to_string(syn_number) + ": cut short";
                return false;
            }
            const auto entry = static_cast<std::uint32_t>(read_be(syn, zero + 1, 4));
            // entry counts .idx records from 0, so it must be below the number parsed.
            if (entry >= loaded->records.size()) {
                *error = source.syn_path + " record " + std::to_string(syn_number) +
                         ": names entry " + std::to_string(entry) + ", but " + source.idx_path +
                         " holds " + std::to_string(loaded->records.size());
                return false;
            }
            loaded->synonyms.emplace_back(syn.substr(at, zero - at), entry);
            at = zero + 5;
        }
    }
    // The text bound comes from the .idx records alone, since synonyms name records rather than
    // texts.
    if (!loaded->data.open(source.data_path, error, text_bound(*loaded, source.idx_path)))
        return false;
    return check_places(*loaded, source, source.idx_path + " record", error);
}

} // namespace

std::vector<std::string> source_files(const SourceDictionary& source)
{
    // The order is the description or index, then the .idx when there is one, the text, and the
    // .syn when there is one.
    std::vector<std::string> files = {source.index_path};
    if (!source.idx_path.empty())
        files.push_back(source.idx_path);
    files.push_back(source.data_path);
    if (!source.syn_path.empty())
        files.push_back(source.syn_path);
    return files;
}

std::string folder_name(const std::string& base_name)
{
    return dictfiles::converted_folder_name(base_name);
}

Located locate_sources(const std::string& given)
{
    Located located;
    // Made absolute so that every path in found and failed is absolute, as SourceDictionary
    // promises.
    const fs::path path = fs::absolute(given).lexically_normal();
    const std::string text = path.string();
    std::error_code code;
    if (fs::is_directory(path, code)) {
        scan_folder(path, &located);
        // A folder that gave neither a dictionary nor a failure gets one failure of its own, so
        // the caller always has something to report.
        if (located.found.empty() && located.failed.empty())
            located.failed.emplace_back(text, "the folder holds no dictd database or StarDict "
                                              "dictionary");
        return located;
    }
    // A StarDict file other than the text names its dictionary by its base.
    std::vector<std::string> stardict_endings = dictfiles::idx_endings();
    stardict_endings.push_back(kIfo);
    for (const std::string& ending : dictfiles::synonym_endings())
        stardict_endings.push_back(ending);
    for (const std::string& ending : stardict_endings) {
        if (text.ends_with(ending)) {
            add_source(strip(text, ending), SourceFormat::kStarDict, &located);
            return located;
        }
    }
    if (text.ends_with(kIndex)) {
        add_source(strip(text, kIndex), SourceFormat::kDictd, &located);
        return located;
    }
    for (const std::string& ending : text_endings()) {
        if (text.ends_with(ending)) {
            const std::string base = strip(text, ending);
            // A text with a .ifo beside it is StarDict. Otherwise it is dictd, and add_source
            // reports a missing index if there is none.
            if (is_file(base + kIfo))
                add_source(base, SourceFormat::kStarDict, &located);
            else
                add_source(base, SourceFormat::kDictd, &located);
            return located;
        }
    }
    // For a base path, a .ifo decides StarDict first. Dictd needs its index or any text file, and
    // add_source names whichever is missing.
    if (is_file(text + kIfo))
        add_source(text, SourceFormat::kStarDict, &located);
    else if (is_file(text + kIndex) || !first_file(text, text_endings()).empty())
        add_source(text, SourceFormat::kDictd, &located);
    else
        located.failed.emplace_back(text, "no dictd database or StarDict dictionary is there");
    return located;
}

bool decode_base64_number(const std::string& digits, std::uint64_t* value)
{
    // Eight digits hold 48 bits: more than any file this reads.
    if (digits.empty() || digits.size() > 8)
        return false;
    std::uint64_t number = 0;
    for (const char c : digits) {
        int digit = -1;
        if (c >= 'A' && c <= 'Z')
            digit = c - 'A';
        else if (c >= 'a' && c <= 'z')
            digit = c - 'a' + 26;
        else if (c >= '0' && c <= '9')
            digit = c - '0' + 52;
        else if (c == '+')
            digit = 62;
        else if (c == '/')
            digit = 63;
        if (digit < 0)
            return false;
        // Digits are most significant first. Example: "BA" gives 1 * 64 + 0 = 64, and eight '/'
        // give 2^48 - 1.
        number = number * 64 + static_cast<std::uint64_t>(digit);
    }
    *value = number;
    return true;
}

bool load_dictionary(const SourceDictionary& source, LoadedDictionary* loaded, std::string* error)
{
    // Both loaders append to records and synonyms, so every field is reset first. Nothing from a
    // dictionary loaded before into the same LoadedDictionary remains, data's character set
    // included.
    loaded->records.clear();
    loaded->synonyms.clear();
    loaded->info = StarDictInfo{};
    loaded->charset.clear();
    loaded->data.read_as({});
    return source.format == SourceFormat::kDictd ? load_dictd(source, loaded, error)
                                                 : load_stardict(source, loaded, error);
}

} // namespace dictimport
