// word_table.h: words, each with a number, found by their bytes. A dictionary's converter
// looks up every word of every text (millions for a big one) in tables of hundreds of
// thousands of words; the words lie end to end in one string and an open-addressing table
// holds each one's number beside a part of its hash, so that a look-up mostly reads one
// slot and the word it finds.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace dictimport {

class WordTable {
public:
    static constexpr std::uint32_t kNone = 0xFFFFFFFFu;

    // The value of word, or kNone when it is not in the table.
    std::uint32_t find(std::string_view word) const { return find(word, hash_of(word)); }
    // The value of word, which is added with value (never kNone) when it is not in the table.
    std::uint32_t& find_or_add(std::string_view word, std::uint32_t value)
    {
        return find_or_add(word, hash_of(word), value);
    }

    // The same, given word's hash_of: a caller that looks up many words hashes each once, to
    // bring its slot into the cache ahead of the look-up (prefetch) and for the look-up.
    static std::uint64_t hash_of(std::string_view word);
    std::uint32_t find(std::string_view word, std::uint64_t hash) const;
    std::uint32_t& find_or_add(std::string_view word, std::uint64_t hash, std::uint32_t value);

    // Asks for the first slot a look-up of hash reads. A table of a big dictionary's words is
    // many times the processor's cache, and a look-up mostly waits for that slot; words
    // looked up a few at a time ahead are waited for together.
    void prefetch(std::uint64_t hash) const
    {
        __builtin_prefetch(&slots[hash & (slots.size() - 1)]);
    }
    // Asks for where the word of that slot ends and begins, and its value, once the slot
    // itself has come: the look-up's second wait.
    void prefetch_word(std::uint64_t hash) const;

    std::size_t size() const { return items.size(); }

    // Word number number (from 0, in the order they were added). The view holds until the
    // next word is added.
    std::string_view word(std::uint32_t number) const;

    // Room for words more words of word_bytes bytes in all, made at once: a table filled to
    // a known size is never grown, which would hold its old slots beside the new ones.
    void reserve(std::size_t words, std::size_t word_bytes);

private:
    std::size_t slot_of(std::string_view word, std::uint64_t hash) const;
    void grow(std::size_t slot_count);

    // Where a word ends in bytes, and its value: side by side, so that a look-up that finds
    // the word reads its end, the one before it (its start) and its value in one place.
    struct Item {
        std::uint32_t end = 0;
        std::uint32_t value = 0;
    };

    std::string bytes;       // the words, end to end
    std::vector<Item> items; // in the order the words were added
    // Each slot: the word's number plus one in its low half (0 where empty), the top half of
    // its hash in its high half; at most half of them are taken.
    std::vector<std::uint64_t> slots = std::vector<std::uint64_t>(1 << 12, 0);
};

} // namespace dictimport
