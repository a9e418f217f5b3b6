// datafiles.h: the file pair (".cmp" data, ".ndx" index) of a dictionary (each call is given
// the DictionaryState it works on, dictionary_state.h), the one-block cache of its index file, its
// descriptor table, the data file's dictionary header and the packed numbers that every index
// record uses. The rule a reader must not miss: every byte read from these files is untrusted, and
// damaged data is a read fault (index_fault, data_fault: the call that met it returns its empty
// answer), never a read outside a buffer.
#pragma once
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

struct DictionaryState;

inline constexpr std::uint32_t kBlockSize = 512;        // every caller's block size
inline constexpr std::uint32_t kDescriptorSize = 360;   // block 0 as the descriptor table
inline constexpr std::uint32_t kDescriptorEntrySize = 18;
inline constexpr std::uint32_t kDictionaryHeaderLimit = 16384;  // headers must be below
inline constexpr std::uint32_t kNoBlock = 0xFFFFFFFFu;

// Opens the pair base_name + ".cmp" / ".ndx": each first as given, then as directory +
// base_name + extension joined with no separator; a name as given that is no file (a
// folder, a FIFO, a device) is passed over as a missing one is. Returns 0 when both files
// opened and the dictionary header (below 16,384 bytes) was read, 1 otherwise, with
// *problem (when given) naming the file at fault: the path that could not be opened (the
// joined one when neither opened, after the name as given when that was no file), a folder
// in a file's place, a missing or damaged header, an index shorter than its descriptor
// table. On success the files become the dictionary's, and the word rule and the order its
// index records become its own (DictionaryState::rules; word_rule.h, word_order.h).
std::int16_t DataFilesPresent(DictionaryState& dictionary, const char* directory,
                              const char* base_name, std::string* problem = nullptr);

// 0 when both files of the pair can be found (readable regular files, size above 0) under
// either path, 1 otherwise. Opens nothing.
std::int16_t probe_data_files(const char* directory, const char* base_name);

// Closes both files of the pair (if any) and forgets the descriptor table.
void close_data_files(DictionaryState& dictionary);

// True while the dictionary's pair is open.
bool data_files_open(const DictionaryState& dictionary);

// The open files, or null. Reads through them go through read_at.
std::FILE* index_file(const DictionaryState& dictionary);
std::FILE* data_file(const DictionaryState& dictionary);

// The paths the open files were opened under (as given, or joined to the directory); ""
// when no pair is open.
const std::string& data_file_path(const DictionaryState& dictionary);
const std::string& index_file_path(const DictionaryState& dictionary);

// Reads block 0 with block size 360 into the descriptor table (the cache is reset first).
void load_descriptor(DictionaryState& dictionary);

// Looks up the descriptor entry of index_code (exact, case-sensitive). Found: stores the
// start and end byte offsets (and the total key length when asked) and returns true.
// Not found: warns "unable to find descriptor table entry for: " + code, stores 0 in
// start and end and returns false.
bool find_descriptor(DictionaryState& dictionary, const char* index_code, std::uint32_t* start,
                     std::uint32_t* end, std::uint32_t* total_key_length = nullptr);

// The blocks of a word-block index: first = start / block_size, last = end / block_size
// - 1. Returns false (with first = 1, last = 0) when the code is unknown or the range is
// empty: callers treat that as "not found" at once.
bool index_block_range(DictionaryState& dictionary, const char* index_code,
                       std::uint32_t block_size, std::uint32_t* first, std::uint32_t* last);

// Makes the block buffer hold block block_number of the index file, read as block_size
// bytes at block_number * block_size and descrambled with that offset as seed. The cache
// is keyed by number and size. Returns the buffer (block_size bytes, valid until the next
// read_block). A short read is a read fault of the index file at the block's offset.
const std::uint8_t* read_block(DictionaryState& dictionary, std::uint32_t block_number,
                               std::uint32_t block_size);

// Makes the block buffer hold at least the first prefix_bytes bytes of the block, read
// and descrambled; the rest of the buffer is not yet that block's. A binary search that
// only looks at a block's first entry reads this much. A later read_block of the same
// block completes it. Returns the buffer.
const std::uint8_t* read_block_prefix(DictionaryState& dictionary, std::uint32_t block_number,
                                      std::uint32_t block_size, std::uint32_t prefix_bytes);

// Reads count bytes at offset of the index file into buffer, descrambled as a block read
// from offset is; false when the file ends before them (no read fault: the caller decides).
// Past the block cache, and not counted by block_read_count: for a walk over the blocks'
// first bytes that keeps what it reads (the block search's heads, block_heads.h).
bool read_index_bytes(const DictionaryState& dictionary, std::uint8_t* buffer, std::uint64_t offset,
                      std::uint32_t count);

// The block buffer and the number of the block it holds (kNoBlock when none).
const std::uint8_t* block_buffer(const DictionaryState& dictionary);
std::uint32_t cached_block_number(const DictionaryState& dictionary);
std::uint32_t cached_block_size(const DictionaryState& dictionary);

// Lets the pages of the mapped index file that lie wholly within bytes start..end go from
// the process's resident memory; the system keeps them cached and a later read brings them
// back. For a range whose contents were just copied elsewhere (decoded words).
void release_index_pages(const DictionaryState& dictionary, std::uint64_t start, std::uint64_t end);

// Number of blocks read from the index file since start (cache hits, and completing a
// block read in part, do not count).
std::uint64_t block_read_count(const DictionaryState& dictionary);

// Reads exactly count bytes at offset of file (the dictionary's data or index file); a short
// read is a read fault of that file at offset.
void read_at(const DictionaryState& dictionary, std::FILE* file, void* buffer, std::uint64_t offset,
             std::size_t count);

// Reads up to count bytes at offset of file, fewer where the file ends; the number read (0
// for a null file). A short read is no fault here: the caller reads what it must have
// through read_at.
std::size_t read_up_to(std::FILE* file, void* buffer, std::uint64_t offset, std::size_t count);

// The dictionary header (the preset text of the entry decoder) of the open pair and its
// length; null and 0 when no pair is open. Valid until the next successful open.
const std::uint8_t* dictionary_header(const DictionaryState& dictionary);
std::uint16_t dictionary_header_length(const DictionaryState& dictionary);

// Packed numbers: one to five bytes, most significant 7-bit group first, bit 7 set on
// every byte but the last. pack_number writes at destination (room for 5 bytes) and
// returns the position after the number. Inline, as packed_size: a writer packs tens of
// millions of them.
inline std::uint8_t* pack_number(std::uint8_t* destination, std::uint32_t value)
{
    if (value >= 0x10000000u)
        *destination++ = static_cast<std::uint8_t>(0x80 | (value >> 28));
    if (value >= 0x200000u)
        *destination++ = static_cast<std::uint8_t>(0x80 | ((value >> 21) & 0x7F));
    if (value >= 16384u)
        *destination++ = static_cast<std::uint8_t>(0x80 | ((value >> 14) & 0x7F));
    if (value >= 128u)
        *destination++ = static_cast<std::uint8_t>(0x80 | ((value >> 7) & 0x7F));
    *destination++ = static_cast<std::uint8_t>(value & 0x7F);
    return destination;
}

// Number of bytes pack_number writes for value: one, and one more for each 7 bits past 7.
inline std::size_t packed_size(std::uint32_t value)
{
    return 1u + (value >= 128u) + (value >= 16384u) + (value >= 0x200000u) +
           (value >= 0x10000000u);
}

// Reads a packed number at source; returns the position after it. Unbounded: for
// trusted buffers only (the entry text the engine itself expanded).
const std::uint8_t* unpack_number(const std::uint8_t* source, std::uint32_t* value);

// Reads a packed number that must end before end; a number that runs to or past end
// is damaged index data: a read fault in the block the cache holds.
const std::uint8_t* unpack_number_bounded(const DictionaryState& dictionary,
                                          const std::uint8_t* source, const std::uint8_t* end,
                                          std::uint32_t* value);

// Steps over count packed numbers (unbounded, like unpack_number).
const std::uint8_t* skip_numbers(const std::uint8_t* position, int count);

// Big-endian fixed-width writers; a value that does not fit writes nothing and gives null.
std::uint8_t* store_in_two(std::uint8_t* destination, std::uint32_t value);
std::uint8_t* store_in_three(std::uint8_t* destination, std::uint32_t value);

// One line on standard output: code, start, end, bytes used and total key length.
void dump_descriptor(DictionaryState& dictionary, const char* index_code);
