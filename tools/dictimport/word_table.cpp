// word_table.cpp: linear probing over a power-of-two table, grown to twice its size when it
// is half full.
#include "tools/dictimport/word_table.h"

#include <functional>
#include <stdexcept>

namespace dictimport {

std::string_view WordTable::word(std::uint32_t number) const
{
    // Word 0 starts at 0, and each other word starts where the one before it ends: ends 3 and 6
    // ("cat", "dog") make word 1 bytes 3 to 6.
    const std::uint32_t start = number == 0 ? 0 : items[number - 1].end;
    return std::string_view(bytes).substr(start, items[number].end - start);
}

// The slot of word: the one that holds it, else the empty one where it would go.
std::size_t WordTable::slot_of(std::string_view word, std::uint64_t hash) const
{
    // The slots keep the hash's high half; matching it first spares reading the bytes of most
    // other words met on the probe.
    const std::uint64_t tag = hash >> 32 << 32;
    const std::size_t mask = slots.size() - 1;
    // The slot count is a power of two, so masking wraps the probe; the loop ends because at most
    // half the slots are taken.
    for (std::size_t at = hash & mask;; at = (at + 1) & mask) {
        const std::uint64_t slot = slots[at];
        if (slot == 0)
            return at;
        if ((slot >> 32 << 32) == tag && this->word(static_cast<std::uint32_t>(slot) - 1) == word)
            return at;
    }
}

std::uint64_t WordTable::hash_of(std::string_view word)
{
    return std::hash<std::string_view>()(word);
}

void WordTable::prefetch_word(std::uint64_t hash) const
{
    const std::uint64_t slot = slots[hash & (slots.size() - 1)];
    // Only a first slot that holds a word with the same tag is followed.
    if (slot == 0 || (slot >> 32) != (hash >> 32))
        return;
    const std::uint32_t number = static_cast<std::uint32_t>(slot) - 1;
    __builtin_prefetch(&items[number]);
    if (number > 0)
        __builtin_prefetch(&items[number - 1]);
}

std::uint32_t WordTable::find(std::string_view word, std::uint64_t hash) const
{
    const std::uint64_t slot = slots[slot_of(word, hash)];
    return slot == 0 ? kNone : items[static_cast<std::uint32_t>(slot) - 1].value;
}

std::uint32_t& WordTable::find_or_add(std::string_view word, std::uint64_t hash,
                                      std::uint32_t value)
{
    std::size_t at = slot_of(word, hash);
    if (slots[at] == 0) {
        // The numbers and the offsets into bytes are 32 bits: a dictionary's words are far
        // fewer and shorter.
        if (bytes.size() + word.size() > 0xFFFFFFFFu || items.size() >= 0xFFFFFFFEu)
            throw std::length_error("too many words for a word table");
        bytes.append(word);
        items.push_back({static_cast<std::uint32_t>(bytes.size()), value});
        // The low half is the new word's number plus one, which keeps 0 for an empty slot.
        slots[at] = (hash >> 32 << 32) | items.size();
        if (2 * items.size() > slots.size()) {
            grow(slots.size() * 2);
            // Growing moves the slots, so the word's slot is found again.
            at = slot_of(word, hash);
        }
    }
    // The reference holds until a later word is added, since items may then move.
    return items[static_cast<std::uint32_t>(slots[at]) - 1].value;
}

void WordTable::reserve(std::size_t words, std::size_t word_bytes)
{
    bytes.reserve(bytes.size() + word_bytes);
    items.reserve(items.size() + words);
    std::size_t slot_count = slots.size();
    // Doubles until at most half the slots will be taken: 3000 more words in 4096 slots need 8192.
    while (2 * (items.size() + words) > slot_count)
        slot_count *= 2;
    if (slot_count != slots.size())
        grow(slot_count);
}

void WordTable::grow(std::size_t slot_count)
{
    std::vector<std::uint64_t> old(slot_count, 0);
    old.swap(slots);
    const std::size_t mask = slots.size() - 1;
    for (const std::uint64_t slot : old) {
        if (slot == 0)
            continue;
        // A slot keeps only the high half of the hash, so each word is hashed again; its slot
        // value moves unchanged.
        const std::uint64_t hash = hash_of(word(static_cast<std::uint32_t>(slot) - 1));
        std::size_t at = hash & mask;
        while (slots[at] != 0)
            at = (at + 1) & mask;
        slots[at] = slot;
    }
}

} // namespace dictimport
