// entrytext.cpp: entry text from the data file. Works on the entry buffer of the dictionary
// it is given (one expanded compressed block at a time, keyed by the block's data-file
// offset) and its compressed-block buffer. The rule: the entry buffer always ends in a 0
// byte past its capacity, and every pointer handed out lies inside it.
#include "engine/entrytext.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <vector>

#include "engine/datafiles.h"
#include "engine/dictionary.h"
#include "engine/dictionary_state.h"
#include "engine/inflate.h"

namespace {

// Bytes of the data file read at a compressed block's offset at first: its length word and
// the 2,000 to 3,500 bytes a block of 8,192 bytes of text usually takes compressed.
constexpr std::size_t kFirstRead = 4096;

std::uint8_t* entry_buffer(EntryState& s)
{
    if (!s.entry_buf) {
        s.entry_buf.reset(new std::uint8_t[kEntryBufBytes + 1]);
        std::memset(s.entry_buf.get(), 0, kEntryBufBytes + 1);
        s.cached_offset = kNoBlock;
        s.cached_length = 0;
    }
    return s.entry_buf.get();
}

// The text handed out for an entry that has none: the entry buffer's final 0 byte.
char* empty_text(EntryState& s)
{
    return reinterpret_cast<char*>(entry_buffer(s) + kEntryBufBytes);
}

bool block_is_cached(const EntryState& s, std::uint32_t block_offset)
{
    return s.cached_offset == block_offset;
}

// Reads the compressed block at block_offset (2-byte big-endian length N, then N bytes)
// and expands it into out (kEntryBufBytes bytes, the rest cleared), or only as far as its
// first limit bytes: to the end of the symbol that reaches them, which may go up to a
// match's length past them (the byte after the text then 0, the rest left as it was).
// Returns the expanded length; *damaged (when given) tells whether the block stopped short
// of its end, or of the limit, through damage. A block past the end of the file is a read
// fault.
std::uint32_t expand_block(DictionaryState& d, std::uint32_t block_offset, std::uint8_t* out,
                           bool* damaged = nullptr, std::uint32_t limit = kEntryBufBytes)
{
    if (damaged != nullptr)
        *damaged = false;
    EntryState& s = d.entries;
    std::FILE* file = data_file(d);
    if (file == nullptr) {
        std::memset(out, 0, kEntryBufBytes);
        return 0;
    }
    // The length word and the block's bytes in one read of kFirstRead bytes, which holds
    // nearly every block whole: a read of the file costs more than those bytes' copy. A
    // larger block, or one the file ends in, is read again whole (and a short read of it is
    // a read fault, as is one of its length word).
    if (s.compressed.size() < kFirstRead)
        s.compressed.resize(kFirstRead);
    const std::size_t got = read_up_to(file, s.compressed.data(), block_offset, kFirstRead);
    if (got < 2)
        read_at(d, file, s.compressed.data(), block_offset, 2);
    const std::size_t compressed_len = (std::size_t{s.compressed[0]} << 8) | s.compressed[1];
    if (s.compressed.size() < 2 + compressed_len)
        s.compressed.resize(2 + compressed_len);
    if (got < 2 + compressed_len)
        read_at(d, file, s.compressed.data() + 2, std::uint64_t{block_offset} + 2, compressed_len);
    ++s.block_reads;
    InflateStatus status = InflateStatus::kDone;
    // The whole buffer is the decoder's room even when it stops at limit: the room past the
    // limit lets its fast loop run up to it.
    const std::uint32_t length =
        inflate_block(d, static_cast<std::uint32_t>(compressed_len), s.compressed.data() + 2,
                      kEntryBufBytes, out, &status, limit);
    out[length] = 0;
    if (damaged != nullptr)
        *damaged = status != InflateStatus::kDone && status != InflateStatus::kOutputFull &&
                   status != InflateStatus::kEnough;
    return length;
}

// The two numbers of an "hw" entry and where the entry after it starts.
struct HwEntry {
    std::uint32_t block_offset;  // B: data-file offset of the compressed block
    std::uint32_t text_position; // P: position of the text in the expanded block
    std::uint32_t next_pos;      // position of the following entry in the block buffer
};

// Reads the entry at pos of a word block (block_size bytes at data), whose first entry
// starts at 0: its shared-prefix byte, its suffix up to a 0 byte, its data length and
// its data, all inside the block. Damaged entries are read faults, as everywhere in the index.
// Returns false at the block's end mark (or its end).
bool read_word_entry(const DictionaryState& d, const std::uint8_t* data, std::uint32_t block_size,
                     std::uint32_t pos, std::uint32_t* data_pos, std::uint32_t* data_len)
{
    if (pos + 1 >= block_size)
        return false;
    if (data[pos] == 0 && data[pos + 1] == 0)
        return false; // end mark: shared prefix 0 and an empty suffix
    const std::uint8_t* const end = data + block_size;
    const void* terminator = std::memchr(data + pos + 1, 0, block_size - pos - 1);
    if (terminator == nullptr)
        index_fault(d, cached_block_number(d) * std::uint64_t{block_size} + pos,
                    "a word entry runs past its block");
    std::uint32_t length = 0;
    const std::uint8_t* p =
        unpack_number_bounded(d, static_cast<const std::uint8_t*>(terminator) + 1, end, &length);
    const auto after_length = static_cast<std::uint32_t>(p - data);
    if (length > block_size - after_length)
        return false; // data spilling into continuation blocks: no "hw" entry has that
    *data_pos = after_length;
    *data_len = length;
    return true;
}

// Finds the "hw" entry at index offset entry_offset by walking its block from the first
// entry, so that an offset inside an entry, in a continuation block or outside the "hw"
// index is recognised. Reads the block through the block cache.
bool find_hw_entry(DictionaryState& d, std::uint32_t entry_offset, std::uint32_t block_size,
                   std::uint32_t* block, HwEntry* entry)
{
    if (block_size < 2 || !data_files_open(d))
        return false;
    std::uint32_t first = 0;
    std::uint32_t last = 0;
    if (!index_block_range(d, "hw", block_size, &first, &last))
        return false;
    *block = entry_offset / block_size;
    if (*block < first || *block > last)
        return false;
    const std::uint32_t target = entry_offset % block_size;
    const std::uint8_t* data = read_block(d, *block, block_size);
    if (data[0] != 0)
        return false; // a continuation block
    std::uint32_t pos = 0;
    std::uint32_t data_pos = 0;
    std::uint32_t data_len = 0;
    while (pos <= target && read_word_entry(d, data, block_size, pos, &data_pos, &data_len)) {
        if (pos == target) {
            const std::uint8_t* const end = data + data_pos + data_len;
            const std::uint8_t* p =
                unpack_number_bounded(d, data + data_pos, end, &entry->block_offset);
            unpack_number_bounded(d, p, end, &entry->text_position);
            entry->next_pos = data_pos + data_len;
            return true;
        }
        pos = data_pos + data_len;
    }
    return false;
}

// The data-file offset and text position of the "hw" entry after the one at next_pos of
// block; false when the entry was the last of the "hw" index.
bool next_hw_entry(DictionaryState& d, std::uint32_t block, std::uint32_t next_pos,
                   std::uint32_t block_size, HwEntry* next)
{
    std::uint32_t first = 0;
    std::uint32_t last = 0;
    if (!index_block_range(d, "hw", block_size, &first, &last))
        return false;
    const std::uint8_t* data = read_block(d, block, block_size);
    std::uint32_t data_pos = 0;
    std::uint32_t data_len = 0;
    if (!read_word_entry(d, data, block_size, next_pos, &data_pos, &data_len)) {
        if (block >= last)
            return false;
        data = read_block(d, block + 1, block_size);
        if (data[0] != 0 || !read_word_entry(d, data, block_size, 0, &data_pos, &data_len))
            return false;
    }
    const std::uint8_t* const end = data + data_pos + data_len;
    const std::uint8_t* p = unpack_number_bounded(d, data + data_pos, end, &next->block_offset);
    unpack_number_bounded(d, p, end, &next->text_position);
    return true;
}

// Expanded length of the block at block_offset. The entry buffer keeps the block it
// holds: another block is expanded into a scratch buffer, and its length remembered.
std::uint32_t expanded_length(DictionaryState& d, std::uint32_t block_offset)
{
    EntryState& s = d.entries;
    if (block_is_cached(s, block_offset) && s.cached_whole)
        return s.cached_length;
    if (s.measured_offset != block_offset) {
        std::vector<std::uint8_t> scratch(kEntryBufBytes + 1);
        s.measured_offset = kNoBlock;
        s.measured_length = expand_block(d, block_offset, scratch.data());
        s.measured_offset = block_offset;
    }
    return s.measured_length;
}

char* text_at(DictionaryState& d, std::uint32_t entry_offset, std::uint32_t block_size)
{
    std::uint32_t block = 0;
    HwEntry entry{};
    if (!find_hw_entry(d, entry_offset, block_size, &block, &entry))
        return empty_text(d.entries);
    char* const buffer = AllocEntryBuf(d, entry.block_offset);
    if (entry.text_position >= d.entries.cached_length)
        return empty_text(d.entries);
    return buffer + entry.text_position;
}

// The entry buffer holding the block at block_offset expanded at least to its first limit
// bytes (or to its end, when shorter). A block held expanded that far is not read again.
char* expand_into_buffer(DictionaryState& d, std::uint32_t block_offset, std::uint32_t limit)
{
    EntryState& s = d.entries;
    std::uint8_t* const buffer = entry_buffer(s);
    if (block_is_cached(s, block_offset) && (s.cached_whole || s.cached_length >= limit))
        return reinterpret_cast<char*>(buffer);
    // A later entry of a block held in part takes the rest of it: the entries of one word
    // often follow one another in a block, and each expanding it anew from its start would
    // cost more than the whole block once.
    if (block_is_cached(s, block_offset))
        limit = kEntryBufBytes;
    // Forget the old block first: a read fault below must not leave it half replaced.
    s.cached_offset = kNoBlock;
    s.cached_length = expand_block(d, block_offset, buffer, &s.cached_damaged, limit);
    // Stopped at or past the limit, the block may go on: a later entry past what was
    // expanded expands it again.
    s.cached_whole = limit == kEntryBufBytes || s.cached_length < limit;
    s.cached_offset = block_offset;
    return reinterpret_cast<char*>(buffer);
}

} // namespace

char* AllocEntryBuf(DictionaryState& d, std::uint32_t block_offset)
{
    return expand_into_buffer(d, block_offset, kEntryBufBytes);
}

const char* entry_text_bounded(DictionaryState& d, std::uint32_t entry_offset,
                               std::uint32_t block_size, std::uint32_t* length)
{
    *length = 0;
    std::uint32_t block = 0;
    HwEntry entry{};
    if (!find_hw_entry(d, entry_offset, block_size, &block, &entry))
        return empty_text(d.entries);
    // The entry ends where the next one begins in the same block: the block is expanded only
    // that far, the rest of it left alone. The last entry of a block runs to its end.
    std::uint32_t limit = kEntryBufBytes;
    HwEntry next{};
    if (next_hw_entry(d, block, entry.next_pos, block_size, &next) &&
        next.block_offset == entry.block_offset && next.text_position < kEntryBufBytes)
        limit = next.text_position;
    char* const buffer = expand_into_buffer(d, entry.block_offset, limit);
    const std::uint32_t end = std::min(limit, d.entries.cached_length);
    if (entry.text_position >= end)
        return empty_text(d.entries);
    *length = end - entry.text_position;
    return buffer + entry.text_position;
}

const char* entry_text(DictionaryState& d, std::uint32_t entry_offset, std::uint32_t block_size)
{
    return text_at(d, entry_offset, block_size);
}

std::uint32_t entry_length(DictionaryState& d, std::uint32_t entry_offset, std::uint32_t block_size)
{
    std::uint32_t block = 0;
    HwEntry entry{};
    if (!find_hw_entry(d, entry_offset, block_size, &block, &entry))
        return 0;
    // The text ends where the next entry's begins when that one lies in the same block,
    // and never past the end of the expanded block (damaged positions give 0).
    std::uint32_t text_end = expanded_length(d, entry.block_offset);
    HwEntry next{};
    if (next_hw_entry(d, block, entry.next_pos, block_size, &next) &&
        next.block_offset == entry.block_offset && next.text_position < text_end)
        text_end = next.text_position;
    return text_end > entry.text_position ? text_end - entry.text_position : 0;
}

char* ExpandEntry(DictionaryState& d, std::uint32_t position, std::uint32_t block_size)
{
    return text_at(d, position, block_size);
}

char* LoadRecord(DictionaryState& d, std::uint32_t position, std::uint32_t block_size)
{
    return text_at(d, position, block_size);
}

bool entry_block_damaged(const DictionaryState& d)
{
    return d.entries.cached_offset != kNoBlock && d.entries.cached_damaged;
}

void release_entry_buffers(DictionaryState& d)
{
    EntryState& s = d.entries;
    s.entry_buf.reset();
    std::vector<std::uint8_t>().swap(s.compressed);
    s.cached_offset = kNoBlock;
    s.cached_length = 0;
    s.cached_whole = true;
    s.measured_offset = kNoBlock;
}

std::uint64_t entry_block_reads(const DictionaryState& d)
{
    return d.entries.block_reads;
}
