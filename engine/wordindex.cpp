// wordindex.cpp: word blocks, their comparison routines, word lookup by binary search,
// posting collection and the browse scan.
//
// Word block (block size bytes, scrambled on disc, plain in the block buffer):
//   entry := P (1 byte, characters shared with the previous word of the block; 0 for the
//            first) | suffix (bytes, ended by 0) | L (packed) | data (L bytes)
//   two 0 bytes where the next entry would begin end the block. A block whose first byte
//   is not 0 is a continuation block: packed resume offset (the word block where the
//   entries go on), packed posting differences, two 0 bytes.
// A long entry (data past its block): L = bytes from after L to the block's end mark +
// k * block size, where k is the number of continuation blocks after it; the total
// posting count follows L. The next entry starts block b + L / block size + 1.
// Every field is checked against the block's end: damaged data is a read fault, never a read
// outside the block buffer or a word longer than the dictionary's rule allows.
#include "engine/wordindex.h"

#include <algorithm>
#include <bit>
#include <cstdio>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/block_heads.h"
#include "engine/datafiles.h"
#include "engine/decoded_words.h"
#include "engine/dictionary.h"
#include "engine/dictionary_state.h"
#include "engine/resultlist.h"
#include "engine/typed_word.h"
#include "engine/word_order.h"
#include "engine/word_rule.h"

namespace {

using Entry = WordEntryParse;

// Bytes of a block that a binary-search probe reads: first enough for most first entries
// and a continuation block's resume offset, then enough for the first entry of a word of
// up to 79 bytes (its terminator and data length); a longer UTF-8 word reads the block.
constexpr std::uint32_t kShortProbeBytes = 32;
constexpr std::uint32_t kProbeBytes = 128;

bool is_end_mark(const std::uint8_t* block, std::uint32_t block_size, std::uint32_t pos)
{
    return pos + 1 >= block_size || (block[pos] == 0 && block[pos + 1] == 0);
}

// A word entry that is damaged: a read fault at the entry's place in block block_number.
[[noreturn]] void entry_fault(DictionaryState& d, std::uint32_t block_number,
                              std::uint32_t block_size, std::uint32_t pos, const char* what)
{
    index_fault(d, std::uint64_t{block_number} * block_size + pos, what);
}

Entry parse_entry(DictionaryState& d, const std::uint8_t* block, std::uint32_t block_number,
                  std::uint32_t block_size, std::uint32_t pos)
{
    Entry entry{};
    if (pos + 1 >= block_size)
        entry_fault(d, block_number, block_size, pos, "a word entry runs past its block");
    entry.prefix = block[pos];
    entry.suffix = block + pos + 1;
    // Suffixes are short: a plain loop beats a library call here.
    const std::uint32_t room = block_size - pos - 1;
    std::uint32_t len = 0;
    while (len < room && entry.suffix[len] != 0)
        ++len;
    if (len == room)
        entry_fault(d, block_number, block_size, pos, "a word entry runs past its block");
    entry.suffix_len = len;
    // The data length, most often one byte.
    std::uint32_t at = pos + 1 + len + 1;
    if (at < block_size && block[at] < 0x80) {
        entry.data_len = block[at];
        entry.data_pos = at + 1;
        return entry;
    }
    const std::uint8_t* after =
        unpack_number_bounded(d, block + at, block + block_size, &entry.data_len);
    entry.data_pos = static_cast<std::uint32_t>(after - block);
    return entry;
}

// Rebuilds the word of entry, parsed at pos of block block_number, over the word before it.
// longest is longest_word_bytes of the dictionary's rules, which a walk over many entries
// reads once: the writes to word may alias the rules, so the compiler cannot hoist it.
void rebuild(DictionaryState& d, char* word, const Entry& entry, std::uint32_t block_number,
             std::uint32_t block_size, std::uint32_t pos, std::size_t longest)
{
    if (entry.prefix + entry.suffix_len > longest)
        entry_fault(d, block_number, block_size, pos, "a word of the index is too long");
    // Suffixes are short: a plain loop beats a library call here too.
    char* const out = word + entry.prefix;
    for (std::uint32_t i = 0; i < entry.suffix_len; ++i)
        out[i] = static_cast<char>(entry.suffix[i]);
    out[entry.suffix_len] = 0;
}

bool data_in_block(const Entry& entry, std::uint32_t block_size)
{
    return std::uint64_t{entry.data_pos} + entry.data_len < block_size;
}

// The block after a long entry of block block_number; kNoBlock when it would overflow.
std::uint32_t block_after_long(const Entry& entry, std::uint32_t block_number,
                               std::uint32_t block_size)
{
    const std::uint64_t next = std::uint64_t{block_number} + entry.data_len / block_size + 1;
    return next >= kNoBlock ? kNoBlock : static_cast<std::uint32_t>(next);
}

// The entry after pos, without reading a block past last: returns the position and
// moves *block_number; after a long entry that ends the range, *block_number > last.
std::uint32_t step_entry(DictionaryState& d, std::uint32_t pos, std::uint32_t* block_number,
                         std::uint32_t block_size, std::uint32_t last)
{
    const std::uint8_t* block = read_block(d, *block_number, block_size);
    const WordIndexState& state = d.index;
    const bool parsed = state.parsed_block == *block_number && state.parsed_pos == pos &&
                        state.parsed_size == block_size;
    const Entry entry =
        parsed ? state.parsed : parse_entry(d, block, *block_number, block_size, pos);
    if (data_in_block(entry, block_size))
        return entry.data_pos + entry.data_len;
    *block_number = block_after_long(entry, *block_number, block_size);
    if (*block_number <= last)
        read_block(d, *block_number, block_size);
    return 0;
}

// The word block that block n is or resumes at, within first..last; kNoBlock when a
// continuation block resumes past last (the range ends inside a long entry's chain)
// or does not resume forward.
std::uint32_t seek_in_range(DictionaryState& d, std::uint32_t n, std::uint32_t block_size,
                            std::uint32_t last)
{
    const std::uint32_t probe = std::min(kShortProbeBytes, block_size);
    const std::uint8_t* block = read_block_prefix(d, n, block_size, probe);
    if (block[0] == 0)
        return n;
    std::uint32_t resume = 0;
    unpack_number_bounded(d, block, block + probe, &resume);
    const std::uint32_t target = resume / block_size;
    if (target <= n || target > last)
        return kNoBlock;
    block = read_block_prefix(d, target, block_size, probe);
    return block[0] == 0 ? target : kNoBlock;
}

// The comparison in force on the first entry of word block b. Reads only the block's
// first bytes when the whole entry lies in them.
int compare_first(DictionaryState& d, std::uint32_t b, const char* word, std::uint32_t block_size)
{
    const std::uint8_t* block = nullptr;
    for (const std::uint32_t bytes : {kShortProbeBytes, kProbeBytes, block_size}) {
        const std::uint32_t probe = std::min(bytes, block_size);
        block = read_block_prefix(d, b, block_size, probe);
        const void* nul = probe > 1 ? std::memchr(block + 1, 0, probe - 1) : nullptr;
        if (probe == block_size ||
            (nul != nullptr && static_cast<const std::uint8_t*>(nul) - block + 6 <= probe))
            break;
    }
    if (is_end_mark(block, block_size, 0))
        return -1; // an empty word block holds nothing after the word
    return d.index.compare(d, block, word);
}

// The nearest word block before b, not below first; kNoBlock when none.
std::uint32_t previous_word_block(DictionaryState& d, std::uint32_t b, std::uint32_t first,
                                  std::uint32_t block_size)
{
    while (b > first) {
        --b;
        if (read_block_prefix(d, b, block_size, 1)[0] == 0)
            return b;
    }
    return kNoBlock;
}

// What compare_entry gives on an entry whose word is stored. A look-up holds the index's
// words to one text: under kUnicode in loose order the text's loose form is made once for
// them all.
int compare_stored(const char* stored, const char* word, const WordRules& rules)
{
    if (rules.unicode() && rules.collation() == nullptr)
        return utf8_loose_compare_to_text(stored, word, rules);
    return loose_compare(stored, word, rules);
}

// What bracket_compare gives on an entry whose word is stored: both words compared without
// their '[' parts.
int bracket_compare_stored(const char* stored, const char* word, const WordRules& rules)
{
    char cut[kWordBufferSize];
    std::memcpy(cut, stored, std::min(std::strlen(stored) + 1, sizeof cut));
    cut[sizeof cut - 1] = 0;
    if (char* bracket = std::strchr(cut, '['))
        *bracket = 0;
    const std::string wanted(word, std::strcspn(word, "["));
    return loose_compare(cut, wanted.c_str(), rules);
}

// The comparison on stored words that gives what compare gives on their entries; null for
// a routine that has none (the search then reads the blocks).
using StoredCompare = int (*)(const char* stored, const char* word, const WordRules& rules);
StoredCompare stored_compare(CompareRoutine compare)
{
    if (compare == compare_entry)
        return compare_stored;
    if (compare == bracket_compare)
        return bracket_compare_stored;
    return nullptr;
}

// Reads the first word of every word block of first..last, and checks that every other
// block is a long entry's continuation block that resumes at the word block after its chain
// (what seek_in_range finds when it reads them). Null when a block does not read so (damage,
// or a file that ends early): the search then reads the blocks, and meets the damage where
// it did before. Reads past the block cache; the pages read go from resident memory after.
std::unique_ptr<const BlockHeads> read_block_heads(DictionaryState& d, std::uint32_t first,
                                                   std::uint32_t last, std::uint32_t block_size)
{
    auto heads = std::make_unique<BlockHeads>(first, last, block_size);
    // Each continuation block and the word block its resume offset names (kNoBlock when
    // seek_in_range would find none there).
    std::vector<std::pair<std::uint32_t, std::uint32_t>> resumes;
    std::vector<std::uint8_t> block(block_size, 0);
    const std::uint32_t short_probe = std::min(kShortProbeBytes, block_size);
    const auto read = [&](std::uint32_t n, std::uint32_t count) {
        return read_index_bytes(d, block.data(), std::uint64_t{n} * block_size, count);
    };
    const auto is_word_block = [&](std::uint32_t n) {
        std::uint8_t first_byte = 0;
        return read_index_bytes(d, &first_byte, std::uint64_t{n} * block_size, 1) &&
               first_byte == 0;
    };
    try {
        for (std::uint32_t n = first; n <= last && n != kNoBlock; ++n) {
            // The whole block must be in the file, as a block read requires.
            std::uint8_t last_byte = 0;
            if (!read_index_bytes(d, &last_byte, (std::uint64_t{n} + 1) * block_size - 1, 1) ||
                !read(n, short_probe))
                return nullptr;
            if (block[0] != 0) {
                std::uint32_t resume = 0;
                unpack_number_bounded(d, block.data(), block.data() + short_probe, &resume);
                const std::uint32_t target = resume / block_size;
                const bool found = target > n && target <= last && is_word_block(target);
                resumes.emplace_back(n, found ? target : kNoBlock);
                continue;
            }
            // The first entry, read as far as compare_first reads it.
            std::uint32_t probe = short_probe;
            for (const std::uint32_t bytes : {kProbeBytes, block_size}) {
                const void* nul = probe > 1 ? std::memchr(block.data() + 1, 0, probe - 1) : nullptr;
                if (probe == block_size ||
                    (nul != nullptr &&
                     static_cast<const std::uint8_t*>(nul) - block.data() + 6 <= probe))
                    break;
                probe = std::min(bytes, block_size);
                if (!read(n, probe))
                    return nullptr;
            }
            if (is_end_mark(block.data(), block_size, 0)) {
                heads->add(n, nullptr, 0);
                continue;
            }
            const Entry entry = parse_entry(d, block.data(), n, block_size, 0);
            char word[kWordBufferSize] = {};
            rebuild(d, word, entry, n, block_size, 0, longest_word_bytes(d.rules));
            heads->add(n, word, entry.suffix_len);
        }
    } catch (const DictionaryFault&) {
        return nullptr;
    }
    for (const auto& [n, target] : resumes) {
        if (heads->word_block_at(n) != target)
            return nullptr;
    }
    heads->done();
    release_index_pages(d, std::uint64_t{first} * block_size,
                        (std::uint64_t{last} + 1) * block_size);
    return heads;
}

// The heads of an index that holds blocks first..last, read at the first ask; null when
// the comparison in force has no form on stored words, or the index's blocks are damaged.
const BlockHeads* block_heads_of(DictionaryState& d, std::uint32_t first, std::uint32_t last,
                                 std::uint32_t block_size)
{
    if (stored_compare(d.index.compare) == nullptr || first > last)
        return nullptr;
    std::vector<WordIndexState::KeptHeads>& kept = d.index.heads;
    for (const auto& k : kept) {
        if (k.block_size == block_size && first >= k.first && last <= k.last)
            return k.heads.get();
    }
    kept.push_back({first, last, block_size, read_block_heads(d, first, last, block_size)});
    return kept.back().heads.get();
}

// The binary search of search_blocks, on seek (seek_in_range's answer for a block of
// first..last) and compare_first (the comparison in force on a word block's first entry).
template <typename Seek, typename CompareFirst>
std::uint32_t search_blocks_by(WordIndexState& state, std::uint32_t first, std::uint32_t last,
                               Seek seek, CompareFirst compare_first)
{
    // Finds the last word block whose first entry is not after the word. Each probe
    // moves a bound strictly, also when the probed block is a continuation block whose
    // word block lies beyond the middle, so the search always ends.
    std::uint64_t lo = first;
    std::uint64_t hi = last;
    std::uint32_t best = kNoBlock;
    state.upper_block = kNoBlock;
    while (lo <= hi) {
        const std::uint32_t mid = static_cast<std::uint32_t>(lo + (hi - lo) / 2);
        const std::uint32_t b = seek(mid);
        if (b == kNoBlock) {
            hi = std::uint64_t{mid} - 1;
            if (mid == 0)
                break;
            continue;
        }
        const int c = compare_first(b);
        if (c == 0)
            return b;
        if (c > 0) {
            state.upper_block = mid;
            if (mid == 0)
                break;
            hi = std::uint64_t{mid} - 1;
        } else {
            best = b;
            lo = std::uint64_t{b} + 1;
        }
    }
    if (best != kNoBlock)
        return best;
    const std::uint32_t b = seek(first);
    return b == kNoBlock ? first : b;
}

// Block where the entries of a lookup of word start: the earliest block of a run of
// blocks that begin with words comparing equal to word. kNoBlock for an empty range.
std::uint32_t start_block(DictionaryState& d, const char* word, std::uint32_t first,
                          std::uint32_t last, std::uint32_t block_size)
{
    std::uint32_t b = search_blocks(d, word, first, last, block_size);
    const BlockHeads* heads = block_heads_of(d, first, last, block_size);
    const StoredCompare compare = stored_compare(d.index.compare);
    const auto first_is_equal = [&](std::uint32_t n) {
        if (heads == nullptr)
            return compare_first(d, n, word, block_size) == 0;
        const char* head = heads->head(n);
        return head != nullptr && compare(head, word, d.rules) == 0;
    };
    while (b > first && first_is_equal(b)) {
        const std::uint32_t before = heads != nullptr
                                         ? heads->word_block_before(b, first)
                                         : previous_word_block(d, b, first, block_size);
        if (before == kNoBlock)
            break;
        b = before;
    }
    return b;
}

void append_value(ResultList* list, bool first, std::uint32_t number)
{
    list->append(first ? number : list->values.tail()->value + number);
}

// loose_compare that also stores the index in a of the character that decided it (the
// length of a when a ran out).
int loose_compare_at(const char* a, const char* b, std::size_t* decided_at, const WordRules& rules)
{
    const auto* start = reinterpret_cast<const unsigned char*>(a);
    const auto* pa = start;
    const auto* pb = reinterpret_cast<const unsigned char*>(b);
    // Most words are lower-case letters and digits only: compare those directly.
    while (*pa == *pb && *pa != 0 && ((*pa >= 'a' && *pa <= 'z') || (*pa >= '0' && *pa <= '9'))) {
        ++pa;
        ++pb;
    }
    if (rules.unicode()) {
        *decided_at = static_cast<std::size_t>(pa - start);
        return utf8_loose_compare(reinterpret_cast<const char*>(pa),
                                  reinterpret_cast<const char*>(pb), rules);
    }
    // The rest by the loose form of each byte under the rule (0: skipped).
    const unsigned char* const loose = rules.loose();
    for (;;) {
        while (*pa != 0 && loose[*pa] == 0)
            ++pa;
        while (*pb != 0 && loose[*pb] == 0)
            ++pb;
        const int ca = loose[*pa];
        const int cb = loose[*pb];
        if (ca != cb || ca == 0) {
            *decided_at = static_cast<std::size_t>(pa - start);
            return ca - cb;
        }
        ++pa;
        ++pb;
    }
}

// Rebuilds the word of the entry at entry (in the block buffer) into the current word
// buffer and keeps its parse for the step that follows.
void rebuild_current(DictionaryState& d, const std::uint8_t* entry)
{
    WordIndexState& state = d.index;
    const std::uint8_t* block = block_buffer(d);
    const std::uint32_t pos = static_cast<std::uint32_t>(entry - block);
    const std::uint32_t number = cached_block_number(d);
    const std::uint32_t size = cached_block_size(d);
    state.parsed = parse_entry(d, block, number, size, pos);
    state.parsed_block = number;
    state.parsed_size = size;
    state.parsed_pos = pos;
    rebuild(d, state.word, state.parsed, number, size, pos, longest_word_bytes(d.rules));
}

} // namespace

bool word_fits(std::string_view word, const WordRules& rules)
{
    if (word.size() > longest_word_bytes(rules))
        return false;
    return !rules.unicode() || utf8_char_count(std::string(word).c_str()) <= kLongestWordChars;
}

void set_compare_routine(DictionaryState& d, CompareRoutine compare)
{
    d.index.compare = compare != nullptr ? compare : compare_entry;
}

CompareRoutine compare_routine(DictionaryState& d)
{
    return d.index.compare;
}

int loose_compare(const char* a, const char* b, const WordRules& rules)
{
    if (rules.collation() != nullptr)
        return collated_compare(a, b, rules);
    std::size_t decided_at = 0;
    return loose_compare_at(a, b, &decided_at, rules);
}

int compare_entry(DictionaryState& d, const std::uint8_t* entry, const char* word)
{
    rebuild_current(d, entry);
    return compare_stored(d.index.word, word, d.rules);
}

int bracket_compare(DictionaryState& d, const std::uint8_t* entry, const char* word)
{
    rebuild_current(d, entry);
    return bracket_compare_stored(d.index.word, word, d.rules);
}

void get_word(DictionaryState& d, char* destination, std::size_t capacity,
              std::uint32_t index_offset, std::uint32_t block_size)
{
    if (capacity != 0) {
        // From the index's decoded words when they are kept and hold the entry.
        if (const auto words = kept_words_holding(d, index_offset, block_size)) {
            const auto entry = words->at_or_after(index_offset);
            if (!entry.at_end() && entry.offset() == index_offset) {
                std::strncpy(destination, entry.word(), capacity - 1);
                destination[capacity - 1] = 0;
                return;
            }
        }
    }
    const std::uint32_t block_number = index_offset / block_size;
    const std::uint32_t target = index_offset % block_size;
    const std::uint8_t* block = read_block(d, block_number, block_size);
    WordIndexState& state = d.index;
    const auto no_entry = [&] {
        index_fault(d, index_offset, "a word offset names no entry of the index");
    };
    // Front-coded words are rebuilt from the block's first entry on, each over the one
    // before. An entry at or after the one the last call rebuilt in this block is reached
    // from there, with the word buffer as that walk left it: the same steps, taken once.
    char* const word = state.got_word;
    const bool same_block = state.got_block == block_number && state.got_size == block_size;
    if (!(same_block && state.got_pos == target)) {
        const bool resumed = same_block && state.got_pos < target;
        state.got_block = kNoBlock; // a fault below leaves nothing to resume from
        std::uint32_t pos = 0;
        if (resumed) {
            if (state.got_next == 0)
                no_entry(); // the entry it rebuilt last is a long one, the block's last
            pos = state.got_next;
        } else if (block[0] != 0) {
            no_entry();
        }
        const std::size_t longest = longest_word_bytes(d.rules);
        for (;;) {
            if (is_end_mark(block, block_size, pos))
                no_entry();
            const Entry entry = parse_entry(d, block, block_number, block_size, pos);
            rebuild(d, word, entry, block_number, block_size, pos, longest);
            const bool in_block = data_in_block(entry, block_size);
            if (pos == target) {
                state.got_next = in_block ? entry.data_pos + entry.data_len : 0;
                break;
            }
            if (pos > target || !in_block)
                no_entry();
            pos = entry.data_pos + entry.data_len;
        }
        state.got_block = block_number;
        state.got_size = block_size;
        state.got_pos = target;
    }
    if (capacity == 0)
        return;
    std::strncpy(destination, word, capacity - 1);
    destination[capacity - 1] = 0;
}

std::uint32_t next_entry(DictionaryState& d, std::uint32_t entry_pos, std::uint32_t* block_number,
                         std::uint32_t block_size)
{
    return step_entry(d, entry_pos, block_number, block_size, kNoBlock - 1);
}

std::uint32_t seek_word_block(DictionaryState& d, std::uint32_t n, std::uint32_t block_size)
{
    // The search probes only a block's first bytes; a caller of this walks the whole block.
    const std::uint32_t b = seek_in_range(d, n, block_size, kNoBlock - 1);
    const std::uint32_t held = b == kNoBlock ? n : b;
    read_block(d, held, block_size);
    return held;
}

std::uint32_t search_blocks(DictionaryState& d, const char* word, std::uint32_t first,
                            std::uint32_t last, std::uint32_t block_size)
{
    // On the index's block heads when it has them: the same steps, no block read.
    if (const BlockHeads* heads = block_heads_of(d, first, last, block_size)) {
        const StoredCompare compare = stored_compare(d.index.compare);
        return search_blocks_by(
            d.index, first, last,
            [&](std::uint32_t n) {
                const std::uint32_t b = heads->word_block_at(n);
                return b > last ? kNoBlock : b;
            },
            [&](std::uint32_t b) {
                const char* head = heads->head(b);
                return head == nullptr ? -1 : compare(head, word, d.rules);
            });
    }
    return search_blocks_by(
        d.index, first, last,
        [&](std::uint32_t n) { return seek_in_range(d, n, block_size, last); },
        [&](std::uint32_t b) { return compare_first(d, b, word, block_size); });
}

std::int32_t find_entry(DictionaryState& d, const char* word, const char* index_code,
                        std::uint32_t* block_number, std::uint32_t block_size)
{
    WordIndexState& state = d.index;
    if (state.compare == compare_entry) {
        // The plain comparison on the index's decoded words: the first of the run of
        // words loosely equal to word that is word itself.
        const std::shared_ptr<const DecodedWords> words = decoded_words(d, index_code, block_size);
        if (!words)
            return -1;
        const DecodedWords::Cursor entry = words->exact(word, d.rules);
        if (entry.at_end())
            return -1;
        std::memcpy(state.word, entry.word(), entry.length() + 1);
        *block_number = entry.offset() / block_size;
        return static_cast<std::int32_t>(entry.offset() % block_size);
    }
    std::uint32_t first = 0;
    std::uint32_t last = 0;
    if (!index_block_range(d, index_code, block_size, &first, &last))
        return -1;
    std::uint32_t b = start_block(d, word, first, last, block_size);
    const std::uint32_t upper = state.upper_block;
    const std::uint8_t* block = read_block(d, b, block_size);
    // The search lands on a word block of a whole index; anything else is damage (bytes
    // written over the index), not a word that is not there.
    if (block[0] != 0)
        index_fault(d, std::uint64_t{b} * block_size,
                    "the \"" + std::string(index_code) + "\" index is damaged there");
    std::uint32_t pos = 0;
    for (;;) {
        if (is_end_mark(block, block_size, pos)) {
            if (b >= last || b + 1 == upper)
                return -1;
            const std::uint32_t next = seek_in_range(d, b + 1, block_size, last);
            if (next == kNoBlock)
                index_fault(d, std::uint64_t{b + 1} * block_size,
                            "the \"" + std::string(index_code) + "\" index is damaged there");
            b = next;
            block = read_block(d, b, block_size);
            pos = 0;
            continue;
        }
        const int c = state.compare(d, block + pos, word);
        if (c > 0)
            return -1;
        if (c == 0 && std::strcmp(state.word, word) == 0) {
            *block_number = b;
            return static_cast<std::int32_t>(pos);
        }
        pos = step_entry(d, pos, &b, block_size, last);
        if (b > last)
            return -1;
        block = read_block(d, b, block_size);
        if (pos == 0 && block[0] != 0)
            return -1;
    }
}

std::int16_t find_word(DictionaryState& d, ResultList* list, const char* word,
                       const char* index_code, std::uint32_t block_size)
{
    list->reset();
    set_compare_routine(d, compare_entry);
    std::uint32_t b = 0;
    std::int32_t pos = find_entry(d, word, index_code, &b, block_size);
    if (pos < 0) {
        // Typed in capitals or without its accents: the index's own word for it.
        const std::string named = typed_word(d, word, index_code);
        if (named.empty() || named == word)
            return 0;
        pos = find_entry(d, named.c_str(), index_code, &b, block_size);
        if (pos < 0)
            return 0;
    }
    collect_postings(d, list, b * block_size + static_cast<std::uint32_t>(pos), block_size);
    return 1;
}

void collect_postings(DictionaryState& d, ResultList* list, std::uint32_t index_offset,
                      std::uint32_t block_size)
{
    const std::uint32_t b = index_offset / block_size;
    const std::uint8_t* block = read_block(d, b, block_size);
    const Entry entry = parse_entry(d, block, b, block_size, index_offset % block_size);
    const std::uint8_t* end = block + block_size;
    const std::uint8_t* p = block + entry.data_pos;
    const bool is_long = !data_in_block(entry, block_size);
    std::uint32_t expected = 0;
    if (is_long) {
        p = unpack_number_bounded(d, p, end, &expected);
    } else {
        end = p + entry.data_len;
    }
    std::uint32_t collected = 0;
    while (p < end && !(*p == 0 && (p + 1 >= block + block_size || p[1] == 0))) {
        std::uint32_t number = 0;
        p = unpack_number_bounded(d, p, end, &number);
        append_value(list, collected == 0, number);
        ++collected;
    }
    if (!is_long) {
        list->total += collected;
        return;
    }
    const std::uint32_t used = static_cast<std::uint32_t>(p - (block + entry.data_pos));
    if (entry.data_len < used || (entry.data_len - used) % block_size != 0)
        index_fault(d, index_offset, "a long entry's length does not end at a block's end");
    if (expected <= collected)
        index_fault(d, index_offset, "a long entry counts fewer postings than it holds");
    list->next_block = b + 1;
    list->total += expected;
}

namespace {

// Calls visit(block, n, pos) on each entry from the start of word block b on, over the
// word blocks up to last (long entries and their continuation blocks stepped over),
// until visit returns false. At the end of each block go_on(n) is asked before the walk
// moves to the next one; false stops it. Block b must be a word block. True when the walk
// ended where the range's word blocks end.
template <typename Visit, typename GoOn>
bool walk_entries_from(DictionaryState& d, std::uint32_t b, std::uint32_t last,
                       std::uint32_t block_size, Visit visit, GoOn go_on)
{
    const std::uint8_t* block = read_block(d, b, block_size);
    std::uint32_t pos = 0;
    for (;;) {
        if (is_end_mark(block, block_size, pos)) {
            const bool go = go_on(b);
            if (b >= last)
                return true;
            if (!go)
                return false;
            b = seek_in_range(d, b + 1, block_size, last);
            if (b == kNoBlock)
                return true;
            block = read_block(d, b, block_size);
            pos = 0;
            continue;
        }
        if (!visit(block, b, pos))
            return false;
        pos = step_entry(d, pos, &b, block_size, last);
        if (b > last)
            return true;
        block = read_block(d, b, block_size);
        if (pos == 0 && block[0] != 0)
            return false;
    }
}

} // namespace

namespace {

// The browse scan's walk: whole blocks from the start block of word on, until a block ends
// after more than kNeighboursRead entries and one after word; visit(n, pos) on each entry,
// block_end(n) at each end of a block where the walk asks whether to go on. With kEachWord,
// each entry's word is rebuilt into the current word buffer before the visit, and the
// comparison stops once an entry after word was met (the index's order keeps every entry
// after it after word too). walk, when given, is told where the walk began and ended.
template <bool kEachWord, typename Visit, typename BlockEnd>
bool walk_neighbours(DictionaryState& d, const char* word, const char* index_code,
                     std::uint32_t block_size, Visit visit, BlockEnd block_end, NeighbourWalk* walk)
{
    set_compare_routine(d, compare_entry);
    std::uint32_t first = 0;
    std::uint32_t last = 0;
    if (!index_block_range(d, index_code, block_size, &first, &last))
        return false;
    const std::uint32_t b = start_block(d, word, first, last, block_size);
    if (read_block(d, b, block_size)[0] != 0)
        return false;
    bool after_seen = false;
    std::size_t visited = 0;
    const CompareRoutine compare = d.index.compare;
    const bool to_end = walk_entries_from(
        d, b, last, block_size,
        [&](const std::uint8_t* block, std::uint32_t n, std::uint32_t pos) {
            if (kEachWord && after_seen)
                rebuild_current(d, block + pos);
            else if (compare(d, block + pos, word) > 0)
                after_seen = true;
            visit(n, pos);
            ++visited;
            return true;
        },
        [&](std::uint32_t n) {
            block_end(n);
            return !(after_seen && visited > kNeighboursRead);
        });
    if (walk != nullptr) {
        walk->from_first = b == first;
        walk->to_end = to_end;
    }
    return true;
}

} // namespace

std::int16_t list_neighbours(DictionaryState& d, ResultList* list, const char* word,
                             const char* index_code, std::uint32_t block_size)
{
    list->reset();
    walk_neighbours<false>(
        d, word, index_code, block_size,
        [&](std::uint32_t n, std::uint32_t pos) { list->append(n * block_size + pos); },
        [](std::uint32_t) {}, nullptr);
    list->total = list->values.count();
    return list->values.empty() ? 0 : 1;
}

void neighbour_words(DictionaryState& d, const char* word, const char* index_code,
                     std::uint32_t block_size, const std::function<void(std::string_view)>& each)
{
    // Each entry's word is given as the walk rebuilds it, with no entry parsed again.
    const WordIndexState& state = d.index;
    walk_neighbours<true>(
        d, word, index_code, block_size, [&](std::uint32_t, std::uint32_t) { each(state.word); },
        [](std::uint32_t) {}, nullptr);
}

void neighbour_words(DictionaryState& d, const char* word, const char* index_code,
                     std::uint32_t block_size, NeighbourWalk* walk)
{
    const WordIndexState& state = d.index;
    walk->from_first = false;
    walk->to_end = false;
    walk_neighbours<true>(
        d, word, index_code, block_size,
        [&](std::uint32_t n, std::uint32_t) { walk->each(state.word, n); },
        [&](std::uint32_t n) { walk->block_end(n); }, walk);
}

std::uint32_t entry_offset(DictionaryState& d, const char* word, std::uint32_t block_size)
{
    set_compare_routine(d, bracket_compare);
    std::uint32_t b = 0;
    const std::int32_t pos = find_entry(d, word, "hw", &b, block_size);
    set_compare_routine(d, compare_entry);
    return pos < 0 ? 0 : b * block_size + static_cast<std::uint32_t>(pos);
}

void collect_equal(DictionaryState& d, ResultList* list, const char* word, const char* index_code,
                   std::uint32_t block_size)
{
    set_compare_routine(d, compare_entry);
    std::uint32_t first = 0;
    std::uint32_t last = 0;
    if (!index_block_range(d, index_code, block_size, &first, &last))
        return;
    const std::uint32_t b = start_block(d, word, first, last, block_size);
    if (read_block(d, b, block_size)[0] != 0)
        return;
    const CompareRoutine compare = d.index.compare;
    walk_entries_from(
        d, b, last, block_size,
        [&](const std::uint8_t* block, std::uint32_t n, std::uint32_t pos) {
            const int c = compare(d, block + pos, word);
            if (c == 0) {
                list->append(n * block_size + pos);
                ++list->total;
            }
            return c <= 0;
        },
        [](std::uint32_t) { return true; });
}

void list_block_entries(DictionaryState& d, ResultList* list, std::uint32_t index_offset,
                        std::uint32_t block_size)
{
    const std::uint32_t b = index_offset / block_size;
    const std::uint32_t from = (index_offset % block_size == 0 && b > 1) ? b - 1 : b;
    for (std::uint32_t n = from; n <= b + 1; ++n) {
        const std::uint8_t* block = read_block(d, n, block_size);
        if (block[0] != 0)
            continue;
        std::uint32_t pos = 0;
        while (!is_end_mark(block, block_size, pos)) {
            list->append(n * block_size + pos);
            const Entry entry = parse_entry(d, block, n, block_size, pos);
            if (!data_in_block(entry, block_size))
                break;
            pos = entry.data_pos + entry.data_len;
        }
    }
}

void dump_index(DictionaryState& d, const char* index_code, std::uint32_t block_size)
{
    std::uint32_t first = 0;
    std::uint32_t last = 0;
    if (!index_block_range(d, index_code, block_size, &first, &last))
        return;
    WordWalker walker(d, first, last, block_size);
    while (walker.next()) {
        const std::string word = walker.word();
        const std::uint32_t offset = walker.offset();
        ResultList postings;
        collect_postings(d, &postings, offset, block_size);
        std::printf("%s\t", word.c_str());
        ResultCursor cursor(d, &postings, block_size);
        for (cursor.start(); !cursor.at_end(); cursor.advance())
            std::printf(cursor.node() == postings.values.head() ? "%lx" : ",%lx",
                        static_cast<unsigned long>(cursor.value()));
        std::printf("\n");
    }
}

WordWalker::WordWalker(DictionaryState& dictionary, std::uint32_t first, std::uint32_t last,
                       std::uint32_t block_size)
    : itsDictionary(dictionary), itsLast(last), itsBlockSize(block_size), itsBlock(first),
      itsLongest(longest_word_bytes(dictionary.rules))
{
}

void WordWalker::load(std::uint32_t n)
{
    itsBlock = n;
    itsPos = 0;
    itsData.resize(itsBlockSize + kPadding, 0);
    std::memcpy(itsData.data(), read_block(itsDictionary, n, itsBlockSize), itsBlockSize);
}

std::uint32_t WordWalker::padded_suffix_length(const std::uint8_t* suffix) const
{
    // Eight bytes at a time: the lowest byte whose high bit survives (v - 1) & ~v is the
    // first 0. The padding past the block holds 0 bytes, so the search ends there at
    // the latest.
    constexpr std::uint64_t kOnes = 0x0101010101010101u;
    constexpr std::uint64_t kHighs = 0x8080808080808080u;
    const auto zeros_at = [suffix](std::uint32_t from) {
        std::uint64_t v;
        std::memcpy(&v, suffix + from, sizeof v);
        if constexpr (std::endian::native == std::endian::big)
            v = __builtin_bswap64(v);
        return (v - kOnes) & ~v & kHighs;
    };
    // The first sixteen bytes at once: most suffixes end there.
    const std::uint64_t low = zeros_at(0);
    const std::uint64_t high = zeros_at(8);
    if ((low | high) != 0)
        return low != 0 ? static_cast<std::uint32_t>(std::countr_zero(low)) / 8
                        : 8 + static_cast<std::uint32_t>(std::countr_zero(high)) / 8;
    for (std::uint32_t length = 16;; length += 8) {
        const std::uint64_t zeros = zeros_at(length);
        if (zeros != 0)
            return length + static_cast<std::uint32_t>(std::countr_zero(zeros)) / 8;
    }
}

bool WordWalker::next()
{
    if (itsDone)
        return false;
    if (!itsStarted) {
        itsStarted = true;
        if (itsBlock > itsLast) {
            itsDone = true;
            return false;
        }
        // An index begins with a word block: a walk of one that does not meets damage.
        load(itsBlock);
        if (itsData[0] != 0)
            index_fault(itsDictionary, std::uint64_t{itsBlock} * itsBlockSize,
                        "the index begins with no word block");
    } else if (std::uint64_t{itsDataPos} + itsDataLength < itsBlockSize) {
        itsPos = itsDataPos + itsDataLength;
    } else {
        // A long entry: its data runs on through continuation blocks.
        Entry entry{};
        entry.data_len = itsDataLength;
        itsBlock = block_after_long(entry, itsBlock, itsBlockSize);
        if (itsBlock > itsLast) {
            itsDone = true;
            return false;
        }
        load(itsBlock);
        if (itsData[0] != 0)
            index_fault(itsDictionary, std::uint64_t{itsBlock} * itsBlockSize,
                        "the block after a long entry's postings is no word block");
    }
    const std::uint8_t* block = itsData.data();
    while (is_end_mark(block, itsBlockSize, itsPos)) {
        if (itsBlock >= itsLast) {
            itsDone = true;
            return false;
        }
        // Only a long entry's postings run on into the blocks after its own, and the walk
        // steps over them: the block after a word block's end is another word block.
        load(itsBlock + 1);
        block = itsData.data();
        if (block[0] != 0)
            index_fault(itsDictionary, std::uint64_t{itsBlock} * itsBlockSize,
                        "a word block is followed by no word block");
    }
    if (itsPos == 0) {
        itsWord[0] = 0;
        itsLength = 0;
    }
    const std::uint8_t* const at = block + itsPos;
    const std::uint32_t prefix = at[0];
    const std::uint32_t length = padded_suffix_length(at + 1);
    std::uint32_t suffix_length = length;
    if (std::uint64_t{itsPos} + length + 2 < itsBlockSize && prefix + length <= itsLongest &&
        at[length + 2] < 0x80) {
        // The common entry: a word that fits and a one-byte data length. Whole words of
        // the suffix are copied; the bytes past its terminator are never read as a word.
        std::memcpy(itsWord + prefix, at + 1, 16);
        for (std::uint32_t i = 16; i <= length; i += 8)
            std::memcpy(itsWord + prefix + i, at + 1 + i, 8);
        itsWord[prefix + length] = 0;
        itsDataPos = itsPos + length + 3;
        itsDataLength = at[length + 2];
    } else {
        const Entry entry = parse_entry(itsDictionary, block, itsBlock, itsBlockSize, itsPos);
        rebuild(itsDictionary, itsWord, entry, itsBlock, itsBlockSize, itsPos, itsLongest);
        suffix_length = entry.suffix_len;
        itsDataPos = entry.data_pos;
        itsDataLength = entry.data_len;
    }
    // A shared count past the previous word's end (damaged data) leaves that word's
    // terminator in place: the word reads as the previous one.
    itsShared = std::min(prefix, itsLength);
    if (prefix <= itsLength)
        itsLength = prefix + suffix_length;
    return true;
}
