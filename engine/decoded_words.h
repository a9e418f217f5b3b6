// decoded_words.h: the words of a word-block index decoded once and kept, so that scans,
// exact lookups and offset-to-word requests work on words in memory instead of
// unscrambling blocks and parsing their entries each time. They are kept compact: still
// front-coded, with the offsets and the bytes each word adds in arrays of their own. An
// index is decoded whole on its first use, by the same walk a full scan makes (damaged
// blocks are read faults there as in any walk); the words stay the dictionary's as long as
// it is open.
#pragma once
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/wordindex.h"

struct DictionaryState;

// The lengths in bytes a scan's words may have; a word of another length is passed over
// before it is rebuilt.
struct WordLengths {
    std::uint32_t least = 0;
    std::uint32_t most = UINT32_MAX;
};

class DecodedWords {
    // Room past the arena's end and a cursor's word, for copying sixteen bytes at a time.
    static constexpr std::size_t kPadding = 16;
    // Room before the arena's first word, for reading the eight bytes that end a word.
    static constexpr std::size_t kLeadingPadding = 8;

public:
    // The longest ending a scan tests on the bytes each word adds.
    static constexpr std::size_t kMaxEnding = 8;

    // Walks blocks first..last (an index's whole range) and keeps every entry's word.
    DecodedWords(DictionaryState& dictionary, std::uint32_t first, std::uint32_t last,
                 std::uint32_t block_size);

    std::uint32_t first_block() const { return itsFirst; }
    std::uint32_t last_block() const { return itsLast; }
    std::uint32_t block_size() const { return itsBlockSize; }

    // Reads the entries in order from one of them, each word rebuilt in the cursor's own
    // buffer (valid until the cursor moves).
    class Cursor {
    public:
        bool at_end() const { return itsIndex >= itsWords->itsSize; }
        const char* word() const { return itsWord; } // 0-terminated
        std::uint32_t length() const { return itsLength; }
        // The entry's index offset (block * block size + position); rising.
        std::uint32_t offset() const { return itsWords->itsOffsets[itsIndex]; }
        void next();

    private:
        friend class DecodedWords;
        Cursor(const DecodedWords& words, std::size_t group); // at the group's first entry
        void read();

        const DecodedWords* itsWords;
        std::size_t itsIndex;
        const std::uint8_t* itsStored; // the next entry's stored bytes in the arena
        std::uint32_t itsLength = 0;
        char itsWord[kWordBufferSize + kPadding] = {};
    };

    // At the first entry whose offset is at least offset (at the end when none).
    Cursor at_or_after(std::uint32_t offset) const;
    // What the walk of a scan tells: the blocks it reaches and the words it finds.
    class ScanVisitor {
    public:
        // The walk reached block: the first that holds entries at or after the block
        // asked for last (any at first). Returns the next block to be told of, or one
        // not after block to stop the walk.
        virtual std::uint64_t at_block(std::uint32_t block) = 0;
        // An entry whose word ends with the scan's ending; the word is valid until the
        // walk moves on, and may be null (length 0) when the walk was told that the ending
        // decides. shared is what it has in common with the word of the previous visit, 0
        // when the walk tests an ending or passed words over. false stops the walk.
        virtual bool visit(const char* word, std::uint32_t length, std::uint32_t shared,
                           std::uint32_t offset) = 0;

    protected:
        ~ScanVisitor() = default;
    };
    // Walks the entries of blocks first..last for a scan, visiting those whose word ends
    // with the ending given (at most kMaxEnding bytes; every entry when there are none).
    // Words are refused on their last four bytes, kept for the index at its first scan
    // with an ending, without being rebuilt; when the ending decides (the visitor takes
    // every word that ends with it) and has four bytes or fewer, they are taken so too. A word
    // whose length lies outside lengths is passed over before it is rebuilt.
    void scan_blocks(std::uint32_t first, std::uint32_t last, const char* ending,
                     std::size_t ending_length, ScanVisitor& visitor, bool ending_decides = false,
                     WordLengths lengths = {}) const;
    // At the first entry whose word does not sort before word in the index's loose order.
    // rules are the dictionary's (they make the index's order).
    Cursor loose_lower_bound(const char* word, const WordRules& rules) const
    {
        return lower_bound(word, loose_compare, rules);
    }
    // At the first entry whose word is word byte for byte, found by the index's loose order
    // (at the end when none): the first of the words that order holds equal to word that is
    // word itself. rules are the dictionary's (they make the index's order).
    Cursor exact(const char* word, const WordRules& rules) const;
    // The same by compare, an order the index's order refines (words it holds equal stand
    // together in the index).
    Cursor lower_bound(const char* word, int (*compare)(const char*, const char*, const WordRules&),
                       const WordRules& rules) const;
    // At the first entry whose word before does not hold for: before must hold for the
    // entries of a leading run of the index and for none after it.
    template <typename Before> Cursor partition_point(Before before) const;

    // The words whose key_of is key, in the index's order. Every word is keyed once, at the
    // first ask, and the keys are kept with the words: a look-up by a form of the words that
    // the index's order does not put together (plainly_equal) finds them without reading the
    // whole index each time. The words of a key may differ, and a few whose key is another
    // may come too: key_of is a hash, and it is kept shorter (Keyed). rules are the
    // dictionary's, the same at every ask.
    using KeyOf = std::uint64_t (*)(const char*, const WordRules&);
    std::vector<std::string> words_keyed(std::uint64_t key, KeyOf key_of,
                                         const WordRules& rules) const;

    // Heap bytes the words take.
    std::size_t bytes() const;

private:
    // The words are front-coded as the index is: a word keeps the leading bytes it shares
    // with the word before it and stores the rest in the arena. Every kGroup-th word
    // starts a group and is stored whole, ended by a 0, so that a look-up can compare the
    // groups' first words in place and then rebuild at most a group's words.
    static constexpr std::size_t kGroup = 16;
    // Rebuilds entry i's word in word over the word before it (kept there unless i
    // starts a group) from its bytes at stored. Returns its length.
    std::uint32_t rebuild(std::size_t i, const std::uint8_t* stored, char* word) const
    {
        const std::uint32_t kept = i % kGroup == 0 ? 0 : itsShared[i];
        const std::uint32_t count = itsStored[i];
        if (kept + count >= kWordBufferSize) // never: the words were decoded shorter
            return 0;
        // Sixteen bytes at a time, a fixed size the compiler copies inline: the arena and
        // the word buffers have room past their ends for it.
        std::memcpy(word + kept, stored, 16);
        for (std::uint32_t at = 16; at < count; at += 16)
            std::memcpy(word + kept + at, stored + at, 16);
        word[kept + count] = 0;
        return kept + count;
    }
    // The bytes entry i has in the arena (a group's first word ends with a 0 there).
    std::size_t record_size(std::size_t i) const
    {
        return itsStored[i] + (i % kGroup == 0 ? 1 : 0);
    }
    std::size_t first_at_or_after(std::uint32_t offset) const;
    // The number of entries whose offset is below offset.
    std::size_t entries_before(std::uint64_t offset) const;
    const char* group_word(std::size_t group) const
    {
        return reinterpret_cast<const char*>(itsArena.data() + itsGroups[group]);
    }
    // The last four bytes of every word (decoded_words.cpp, last_four), made at the first
    // scan that tests an ending: kept with the words from then on.
    const std::vector<std::uint32_t>& last_fours() const;
    // The collation keys of the groups' first words (word_order.h, collation_key), made at
    // the first exact look-up under a collation and kept with the words from then on: a
    // look-up makes its word's key once and finds its group by comparing bytes, where each
    // step would otherwise call the collator.
    struct HeadKeys {
        std::uint64_t collation = 0;       // the serial of the collation they were made by
        std::vector<std::uint32_t> starts; // where each group's key starts in bytes, and the end
        std::vector<char> bytes;
        std::string_view of(std::size_t group) const
        {
            return {bytes.data() + starts[group], starts[group + 1] - starts[group]};
        }
    };
    const HeadKeys& head_keys(const WordRules& rules) const;
    Cursor collated_exact(const char* word, const WordRules& rules) const;

    std::uint32_t itsFirst;
    std::uint32_t itsLast;
    std::uint32_t itsBlockSize;
    std::size_t itsSize = 0;
    std::vector<std::uint32_t> itsOffsets; // per entry, rising
    std::vector<std::uint8_t> itsShared;   // per entry
    std::vector<std::uint8_t> itsStored;   // per entry: the bytes it has in the arena
    std::vector<std::uint32_t> itsGroups;  // where each group's first word starts
    std::vector<std::uint8_t> itsArena;
    mutable std::vector<std::uint32_t> itsLastFours; // empty until last_fours
    mutable HeadKeys itsHeadKeys;                    // empty until head_keys
    // Every entry by its key, in order of key and then of entry: empty until words_keyed.
    // The key is kept folded to 32 bits, eight bytes an entry with the entry's number (a
    // large index holds hundreds of thousands): words whose keys differ may then share a
    // folded one, which a key's words may do anyway.
    struct Keyed {
        std::uint32_t key;
        std::uint32_t entry;
    };
    static std::uint32_t folded_key(std::uint64_t key)
    {
        return static_cast<std::uint32_t>(key ^ (key >> 32));
    }
    mutable std::vector<Keyed> itsKeyed;
    mutable KeyOf itsKeyOf = nullptr;
};

// Inline: a cursor may read a whole index (the key-table word scan).
inline void DecodedWords::Cursor::next()
{
    ++itsIndex;
    if (!at_end())
        read();
}

inline void DecodedWords::Cursor::read()
{
    itsLength = itsWords->rebuild(itsIndex, itsStored, itsWord);
    itsStored += itsWords->record_size(itsIndex);
}

template <typename Before> DecodedWords::Cursor DecodedWords::partition_point(Before before) const
{
    // The first group whose first word before does not hold for; the entry sought is that
    // word or one of the group before it.
    std::size_t low = 0;
    std::size_t count = itsGroups.size();
    while (count > 0) {
        const std::size_t half = count / 2;
        if (before(group_word(low + half))) {
            low += half + 1;
            count -= half + 1;
        } else {
            count = half;
        }
    }
    if (low == 0)
        return Cursor(*this, 0);
    Cursor cursor(*this, low - 1);
    while (!cursor.at_end() && before(cursor.word()))
        cursor.next();
    return cursor;
}

// The entries the walks of scans (DecodedWords::scan_blocks) have reached since the program
// started: the work a scan does, for its tests and benchmarks.
std::uint64_t scan_entries_walked();

// The decoded words of index_code that the dictionary keeps, decoded on first use; null when
// the code is unknown or its range empty (the same cases in which a lookup finds nothing).
// Shared, so that a scan keeps its words whatever runs during its progress report.
std::shared_ptr<const DecodedWords> decoded_words(DictionaryState& dictionary,
                                                  const char* index_code, std::uint32_t block_size);

// The decoded words already kept whose blocks hold index_offset; null when none are kept.
// Decodes nothing.
std::shared_ptr<const DecodedWords> kept_words_holding(const DictionaryState& dictionary,
                                                       std::uint32_t index_offset,
                                                       std::uint32_t block_size);

// Heap bytes of all decoded words the dictionary keeps.
std::size_t decoded_words_bytes(const DictionaryState& dictionary);

// Forgets the dictionary's decoded indexes (the next use decodes again).
void release_decoded_words(DictionaryState& dictionary);
