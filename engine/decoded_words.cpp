// decoded_words.cpp: the decoded words of word-block indexes, kept per open pair.
#include "engine/decoded_words.h"

#include <algorithm>
#include <atomic>
#include <bit>
#include <cstring>
#include <memory>
#include <string>
#include <utility>

#include "engine/datafiles.h"
#include "engine/dictionary_state.h"
#include "engine/word_order.h"
#include "engine/wordindex.h"

namespace {

// The last four bytes of a word, the last in the highest byte and 0 where a word of fewer
// has none (no word holds a 0).
std::uint32_t last_four(const char* word, std::uint32_t length)
{
    std::uint32_t value = 0;
    for (std::uint32_t k = 0; k < 4 && k < length; ++k)
        value |= std::uint32_t{static_cast<unsigned char>(word[length - 1 - k])} << (24 - 8 * k);
    return value;
}

// Whether a word ends with a scan's ending: first on the word's last four bytes, kept for
// every word (DecodedWords::last_fours), which decide an ending of four bytes or fewer;
// a longer one is then compared whole.
class EndingTest {
public:
    EndingTest(const char* ending, std::size_t length)
        : itsLength(static_cast<std::uint32_t>(std::min(length, DecodedWords::kMaxEnding)))
    {
        std::memcpy(itsEnding, ending + (length - itsLength), itsLength);
        const std::uint32_t compared = std::min<std::uint32_t>(itsLength, 4);
        itsFour = last_four(itsEnding, itsLength);
        itsMask = compared == 0 ? 0 : ~std::uint32_t{0} << (32 - 8 * compared);
        itsFour &= itsMask;
    }

    bool active() const { return itsLength != 0; }
    // Whether a word whose last four bytes are four may end with the ending.
    bool passes_four(std::uint32_t four) const { return ((four ^ itsFour) & itsMask) == 0; }
    // Whether the last four bytes decide.
    bool decided_by_four() const { return itsLength <= 4; }
    bool passes_whole(const char* word, std::uint32_t length) const
    {
        return length >= itsLength &&
               std::memcmp(word + length - itsLength, itsEnding, itsLength) == 0;
    }

private:
    std::uint32_t itsLength;
    char itsEnding[DecodedWords::kMaxEnding] = {};
    std::uint32_t itsFour = 0;
    std::uint32_t itsMask = 0;
};

std::atomic<std::uint64_t> entries_walked{0};

} // namespace

DecodedWords::DecodedWords(DictionaryState& dictionary, std::uint32_t first, std::uint32_t last,
                           std::uint32_t block_size)
    : itsFirst(first), itsLast(last), itsBlockSize(block_size)
{
    // Two walks: the first counts the entries and the bytes they store, so that each
    // array is allocated once at its size (an array grown as it fills is copied each
    // time, into fresh pages the system must map).
    std::size_t arena_bytes = 0;
    for (WordWalker walker(dictionary, first, last, block_size); walker.next(); ++itsSize)
        arena_bytes +=
            itsSize % kGroup == 0 ? walker.length() + 1 : walker.length() - walker.shared();
    itsOffsets.reserve(itsSize);
    itsShared.reserve(itsSize);
    itsStored.reserve(itsSize);
    itsGroups.reserve((itsSize + kGroup - 1) / kGroup);
    itsArena.reserve(kLeadingPadding + arena_bytes + kPadding);
    itsArena.resize(kLeadingPadding);
    for (WordWalker walker(dictionary, first, last, block_size);
         walker.next() && itsOffsets.size() < itsSize;) {
        const char* const word = walker.word();
        const std::uint32_t length = walker.length();
        const std::uint32_t shared = walker.shared();
        const bool starts_group = itsOffsets.size() % kGroup == 0;
        const std::uint32_t kept = starts_group ? 0 : shared;
        if (starts_group)
            itsGroups.push_back(static_cast<std::uint32_t>(itsArena.size()));
        itsOffsets.push_back(walker.offset());
        itsShared.push_back(static_cast<std::uint8_t>(shared));
        itsStored.push_back(static_cast<std::uint8_t>(length - kept));
        itsArena.insert(itsArena.end(), word + kept, word + length);
        if (starts_group)
            itsArena.push_back(0);
    }
    itsSize = itsOffsets.size();
    itsArena.resize(itsArena.size() + kPadding);
    // The walks brought every page of the index into memory; later reads touch few.
    release_index_pages(dictionary, std::uint64_t{first} * block_size,
                        (std::uint64_t{last} + 1) * block_size);
}

DecodedWords::Cursor::Cursor(const DecodedWords& words, std::size_t group)
    : itsWords(&words), itsIndex(group * kGroup)
{
    if (at_end())
        return;
    itsStored = words.itsArena.data() + words.itsGroups[group];
    read();
}

std::size_t DecodedWords::first_at_or_after(std::uint32_t offset) const
{
    return static_cast<std::size_t>(std::lower_bound(itsOffsets.begin(), itsOffsets.end(), offset) -
                                    itsOffsets.begin());
}

std::size_t DecodedWords::entries_before(std::uint64_t offset) const
{
    return offset > UINT32_MAX ? itsSize : first_at_or_after(static_cast<std::uint32_t>(offset));
}

void DecodedWords::scan_blocks(std::uint32_t first, std::uint32_t last, const char* ending,
                               std::size_t ending_length, ScanVisitor& visitor, bool ending_decides,
                               WordLengths lengths) const
{
    const EndingTest test(ending, ending_length);
    std::size_t i = entries_before(std::uint64_t{first} * itsBlockSize);
    const std::size_t stop = entries_before((std::uint64_t{last} + 1) * itsBlockSize);
    if (i >= stop)
        return;
    // Words are rebuilt only when visited, each over the last one rebuilt (held) when
    // that is of the same group or later, else from the first word of its group.
    char word[kWordBufferSize + kPadding];
    std::size_t held_end = 0; // the entry after the one whose word is held
    const std::uint8_t* held_next = itsArena.data() + itsGroups[0]; // that entry's bytes
    const auto rebuild_up_to = [&](std::size_t entry) {
        const std::size_t group_start = entry / kGroup * kGroup;
        if (held_end < group_start) {
            held_end = group_start;
            held_next = itsArena.data() + itsGroups[entry / kGroup];
        }
        std::uint32_t length = 0;
        for (; held_end <= entry; held_next += record_size(held_end), ++held_end)
            length = rebuild(held_end, held_next, word);
        return length;
    };

    // Hands entry i over when its whole word ends with the ending; false to stop.
    const auto hand_over = [&](std::size_t entry) {
        // Its length is known from what it keeps and adds, without rebuilding it.
        const std::uint32_t length_of =
            (entry % kGroup == 0 ? 0 : itsShared[entry]) + itsStored[entry];
        if (length_of < lengths.least || length_of > lengths.most)
            return true;
        if (ending_decides && test.decided_by_four())
            return visitor.visit(nullptr, 0, 0, itsOffsets[entry]);
        const std::uint32_t length = rebuild_up_to(entry);
        if (!test.passes_whole(word, length))
            return true;
        if (ending_decides)
            return visitor.visit(nullptr, 0, 0, itsOffsets[entry]);
        return visitor.visit(word, length, 0, itsOffsets[entry]);
    };

    const std::uint32_t* const fours = test.active() ? last_fours().data() : nullptr;
    while (i < stop) {
        const std::uint32_t block = itsOffsets[i] / itsBlockSize;
        const std::uint64_t next_block = visitor.at_block(block);
        if (next_block <= block)
            return;
        // The entries up to the next block the visitor asked for.
        const std::size_t chunk_end = std::min(stop, entries_before(next_block * itsBlockSize));
        entries_walked.fetch_add(chunk_end - i, std::memory_order_relaxed);
        if (!test.active()) { // every word, each rebuilt over the one before
            for (; i < chunk_end; ++i) {
                const std::uint32_t length = rebuild_up_to(i);
                if (!visitor.visit(word, length, itsShared[i], itsOffsets[i]))
                    return;
            }
            continue;
        }
        // Sixty-four words at a time are tested on their last four bytes without a branch
        // (few pass, at places no branch predictor could learn); those that pass are
        // handed over.
        while (i < chunk_end) {
            const std::size_t run = std::min<std::size_t>(64, chunk_end - i);
            std::uint64_t passed = 0;
            for (std::size_t k = 0; k < run; ++k)
                passed |= std::uint64_t{test.passes_four(fours[i + k])} << k;
            for (; passed != 0; passed &= passed - 1) {
                if (!hand_over(i + static_cast<std::size_t>(std::countr_zero(passed))))
                    return;
            }
            i += run;
        }
    }
}

const std::vector<std::uint32_t>& DecodedWords::last_fours() const
{
    if (itsLastFours.size() == itsSize)
        return itsLastFours;
    // Every word rebuilt over the one before, once.
    itsLastFours.resize(itsSize);
    char word[kWordBufferSize + kPadding];
    const std::uint8_t* stored = itsSize == 0 ? nullptr : itsArena.data() + itsGroups[0];
    for (std::size_t i = 0; i < itsSize; stored += record_size(i), ++i)
        itsLastFours[i] = last_four(word, rebuild(i, stored, word));
    return itsLastFours;
}

DecodedWords::Cursor DecodedWords::at_or_after(std::uint32_t offset) const
{
    // Rebuilt from the first word of the entry's group.
    Cursor cursor(*this, first_at_or_after(offset) / kGroup);
    while (!cursor.at_end() && cursor.offset() < offset)
        cursor.next();
    return cursor;
}

DecodedWords::Cursor DecodedWords::lower_bound(const char* word,
                                               int (*compare)(const char*, const char*,
                                                              const WordRules&),
                                               const WordRules& rules) const
{
    return partition_point([&](const char* entry) { return compare(entry, word, rules) < 0; });
}

DecodedWords::Cursor DecodedWords::exact(const char* word, const WordRules& rules) const
{
    if (rules.collation() != nullptr)
        return collated_exact(word, rules);
    // A word equal byte for byte is equal in the loose order too: it is tested first.
    for (auto entry = loose_lower_bound(word, rules); !entry.at_end(); entry.next()) {
        if (std::strcmp(entry.word(), word) == 0)
            return entry;
        if (loose_compare(entry.word(), word, rules) != 0)
            break;
    }
    return Cursor(*this, itsGroups.size());
}

const DecodedWords::HeadKeys& DecodedWords::head_keys(const WordRules& rules) const
{
    const std::uint64_t collation = rules.collation()->serial();
    if (itsHeadKeys.collation == collation && itsHeadKeys.starts.size() == itsGroups.size() + 1)
        return itsHeadKeys;
    HeadKeys keys;
    keys.collation = collation;
    keys.starts.reserve(itsGroups.size() + 1);
    for (std::size_t group = 0; group < itsGroups.size(); ++group) {
        keys.starts.push_back(static_cast<std::uint32_t>(keys.bytes.size()));
        const std::string key = collation_key(group_word(group), rules);
        keys.bytes.insert(keys.bytes.end(), key.begin(), key.end());
    }
    keys.starts.push_back(static_cast<std::uint32_t>(keys.bytes.size()));
    keys.bytes.shrink_to_fit();
    itsHeadKeys = std::move(keys);
    return itsHeadKeys;
}

DecodedWords::Cursor DecodedWords::collated_exact(const char* word, const WordRules& rules) const
{
    // Keys compare as the collation compares their words (equal exactly when the words
    // are): the first group whose first word does not sort before word.
    const std::string key = collation_key(word, rules);
    const HeadKeys& heads = head_keys(rules);
    std::size_t low = 0;
    std::size_t count = itsGroups.size();
    while (count > 0) {
        const std::size_t half = count / 2;
        if (heads.of(low + half) < key) {
            low += half + 1;
            count -= half + 1;
        } else {
            count = half;
        }
    }
    // The words equal to word stand together from the first that does not sort before it:
    // in the group before, after its first word, or from this group's first word on. The
    // group before is searched byte for byte, without the collator: a word of it that is
    // word itself is the first of them that is.
    if (low > 0) {
        for (Cursor entry(*this, low - 1); !entry.at_end() && entry.itsIndex < low * kGroup;
             entry.next()) {
            if (std::strcmp(entry.word(), word) == 0)
                return entry;
        }
    }
    const Cursor none(*this, itsGroups.size());
    if (low == itsGroups.size() || heads.of(low) != key)
        return none;
    for (Cursor entry(*this, low); !entry.at_end(); entry.next()) {
        if (std::strcmp(entry.word(), word) == 0)
            return entry;
        const bool equal = entry.itsIndex % kGroup == 0
                               ? heads.of(entry.itsIndex / kGroup) == key
                               : collated_compare(entry.word(), word, rules) == 0;
        if (!equal)
            break;
    }
    return none;
}

std::vector<std::string> DecodedWords::words_keyed(std::uint64_t key, KeyOf key_of,
                                                   const WordRules& rules) const
{
    if (itsKeyOf != key_of || itsKeyed.size() != itsSize) {
        // Every word rebuilt over the one before, once.
        itsKeyed.clear();
        itsKeyed.reserve(itsSize);
        char word[kWordBufferSize + kPadding];
        const std::uint8_t* stored = itsSize == 0 ? nullptr : itsArena.data() + itsGroups[0];
        for (std::size_t i = 0; i < itsSize; stored += record_size(i), ++i) {
            rebuild(i, stored, word);
            itsKeyed.push_back({folded_key(key_of(word, rules)), static_cast<std::uint32_t>(i)});
        }
        std::sort(itsKeyed.begin(), itsKeyed.end(), [](const Keyed& a, const Keyed& b) {
            return a.key != b.key ? a.key < b.key : a.entry < b.entry;
        });
        itsKeyOf = key_of;
    }
    std::vector<std::string> words;
    const std::uint32_t folded = folded_key(key);
    auto at = std::lower_bound(itsKeyed.begin(), itsKeyed.end(), folded,
                               [](const Keyed& keyed, std::uint32_t k) { return keyed.key < k; });
    for (; at != itsKeyed.end() && at->key == folded; ++at) {
        Cursor cursor(*this, at->entry / kGroup);
        while (cursor.itsIndex < at->entry)
            cursor.next();
        words.emplace_back(cursor.word(), cursor.length());
    }
    return words;
}

std::uint64_t scan_entries_walked()
{
    return entries_walked.load(std::memory_order_relaxed);
}

std::size_t DecodedWords::bytes() const
{
    return itsOffsets.capacity() * sizeof(std::uint32_t) + itsShared.capacity() +
           itsStored.capacity() + itsGroups.capacity() * sizeof(std::uint32_t) +
           itsArena.capacity() + itsLastFours.capacity() * sizeof(std::uint32_t) +
           itsKeyed.capacity() * sizeof(Keyed) +
           itsHeadKeys.starts.capacity() * sizeof(std::uint32_t) + itsHeadKeys.bytes.capacity();
}

std::shared_ptr<const DecodedWords> decoded_words(DictionaryState& dictionary,
                                                  const char* index_code, std::uint32_t block_size)
{
    std::uint32_t first = 0;
    std::uint32_t last = 0;
    if (!data_files_open(dictionary) ||
        !index_block_range(dictionary, index_code, block_size, &first, &last))
        return nullptr;
    for (const auto& words : dictionary.decoded) {
        if (words->first_block() == first && words->last_block() == last &&
            words->block_size() == block_size)
            return words;
    }
    // Kept only once whole: a walk that meets damage ends in a read fault, and what it
    // decoded so far is dropped with it.
    auto words = std::make_shared<const DecodedWords>(dictionary, first, last, block_size);
    dictionary.decoded.push_back(words);
    return words;
}

std::shared_ptr<const DecodedWords> kept_words_holding(const DictionaryState& dictionary,
                                                       std::uint32_t index_offset,
                                                       std::uint32_t block_size)
{
    if (!data_files_open(dictionary))
        return nullptr;
    const std::uint32_t block = index_offset / block_size;
    for (const auto& words : dictionary.decoded) {
        if (words->block_size() == block_size && block >= words->first_block() &&
            block <= words->last_block())
            return words;
    }
    return nullptr;
}

std::size_t decoded_words_bytes(const DictionaryState& dictionary)
{
    std::size_t total = 0;
    for (const auto& words : dictionary.decoded)
        total += words->bytes();
    return total;
}

void release_decoded_words(DictionaryState& dictionary)
{
    std::vector<std::shared_ptr<const DecodedWords>>().swap(dictionary.decoded);
}
