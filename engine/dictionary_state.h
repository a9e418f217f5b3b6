// dictionary_state.h: what one open dictionary owns, module by module: its files and block
// cache (datafiles.cpp), the state of its word searches (wordindex.cpp), its decoded words
// (decoded_words.cpp), its entry buffers (entrytext.cpp), its merge buffers
// (query_merge.cpp), its query (query.cpp) and its rule and order. Every module is given the
// state it works on. Only the engine's own sources (and the tests and benchmarks below them)
// include this header.
#pragma once
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "engine/block_heads.h"
#include "engine/datafiles.h"
#include "engine/word_order.h"
#include "engine/word_rule.h"
#include "engine/wordindex.h"

class DecodedWords;
struct ResultList;

struct DataFilesState {
    DataFilesState() = default;
    DataFilesState(const DataFilesState&) = delete;
    DataFilesState& operator=(const DataFilesState&) = delete;
    ~DataFilesState();

    std::FILE* data = nullptr;
    std::FILE* index = nullptr;
    // A read-only mapping of the index file behind its stdio handle, so that a block read
    // is a copy rather than a system call; null when the file could not be mapped.
    const std::uint8_t* index_map = nullptr;
    std::size_t index_map_size = 0;
    std::vector<std::uint8_t> block;          // capacity grows, never shrinks
    std::uint32_t block_number = kNoBlock;
    std::uint32_t block_size = 0;             // size the cached block was read with
    std::uint32_t block_valid = 0;            // leading bytes of it read so far
    std::uint8_t descriptor[kDescriptorSize] = {};
    bool descriptor_loaded = false;
    std::vector<std::uint8_t> header;         // header bytes and a terminating 0
    std::uint16_t header_length = 0;
    std::uint64_t reads = 0;
    std::string data_path;                    // the paths the pair was opened under
    std::string index_path;
};

// One word entry of a word block as parsed (wordindex.cpp).
struct WordEntryParse {
    std::uint32_t prefix;          // characters shared with the word before
    const std::uint8_t* suffix;    // in the block
    std::uint32_t suffix_len;
    std::uint32_t data_pos;        // position after the data length
    std::uint32_t data_len;
};

struct WordIndexState {
    CompareRoutine compare = compare_entry;
    char word[kWordBufferSize] = {};   // the word the comparison rebuilt last
    // The smallest block of the last search_blocks that was seen to start after the
    // word: find_entry need not read it again to learn that the walk is over.
    std::uint32_t upper_block = kNoBlock;
    // The entry the last comparison parsed, so that the step to the next entry does not
    // parse it again.
    std::uint32_t parsed_block = kNoBlock;
    std::uint32_t parsed_size = 0;
    std::uint32_t parsed_pos = 0;
    WordEntryParse parsed{};
    // Where get_word stopped last: the entry it rebuilt, its word and the position of the
    // entry after it. The words a list names lie mostly in one block in the index's order,
    // so the next get_word of that block goes on from here instead of from the block's
    // start.
    std::uint32_t got_block = kNoBlock;
    std::uint32_t got_size = 0;
    std::uint32_t got_pos = 0;
    std::uint32_t got_next = 0;
    char got_word[kWordBufferSize] = {};
    // The first words of the word blocks of each index the block search has run on
    // (wordindex.cpp, block_heads_of), kept while the pair is open. Null heads: the index's
    // blocks did not read as a whole index's do, and its searches read the blocks.
    struct KeptHeads {
        std::uint32_t first;
        std::uint32_t last;
        std::uint32_t block_size;
        std::unique_ptr<const BlockHeads> heads;
    };
    std::vector<KeptHeads> heads;
};

struct EntryState {
    std::unique_ptr<std::uint8_t[]> entry_buf;  // kEntryBufBytes + 1, the last byte always 0
    std::vector<std::uint8_t> compressed;       // a block read with its length word
    std::uint32_t cached_offset = kNoBlock;     // data-file offset of the block in entry_buf
    std::uint32_t cached_length = 0;            // expanded bytes of that block
    bool cached_whole = true;                   // expanded to its end, not to an entry's
    bool cached_damaged = false;                // it did not decode whole
    std::uint32_t measured_offset = kNoBlock;   // the last block expanded only to measure it
    std::uint32_t measured_length = 0;
    std::uint64_t block_reads = 0;              // compressed blocks read since it opened
};

// The merges' buffers, kept from one merge to the next: the kept values and the runs of the
// two lists grow with the dictionary, and freed after each query they would go back to the
// kernel and be faulted in again by the next.
struct MergeBuffers {
    std::vector<std::uint32_t> kept;
    std::vector<std::uint32_t> left_run;
    std::vector<std::uint32_t> right_run;
};

struct DictionaryState {
    DataFilesState files;
    WordIndexState index;
    std::vector<std::shared_ptr<const DecodedWords>> decoded;
    EntryState entries;
    MergeBuffers merges;
    const ResultList* query_current = nullptr;   // the list the term "%" copies
    std::unique_ptr<Collation> collation;        // null: loose order
    WordRules rules;                             // the rule, and collation if any
};

