// key_table_writer.cpp: the key tables and friends matrices of an index file. Keys are
// computed with the engine's key routines and ordered with its loose comparison, so a
// table written here is found by the engine's binary search.
#include "tools/dictwriter/key_table_writer.h"

#include <algorithm>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>

#include "engine/datafiles.h"
#include "engine/wordindex.h"
#include "engine/wordkeys.h"
#include "tools/dictwriter/word_sort.h"

namespace dictwriter {
namespace {

constexpr std::size_t kKeyTableRecord = 3;
constexpr std::size_t kFriendsRecord = 6;

WordRoutine key_routine_of(const std::string& code)
{
    if (code == "tr")
        return anagram_key;
    if (code == "is")
        return pattern_key;
    if (code == "lb")
        return letter_bank_key;
    if (code == "sc")
        return sound_key;
    if (code == "pr")
        return pron_key;
    if (code == "rh")
        return rhyme_key;
    if (code == "pt")
        return pron_anagram_key;
    return nullptr;
}

// The routine's key of text, computed in scratch, a buffer kKeyGrowth times the text's size
// that each key of a table reuses: the key itself is made at its own size, which a short
// one holds without allocating.
std::string key_of(WordRoutine routine, const std::string& text, std::string* scratch)
{
    scratch->assign(text);
    scratch->resize(kKeyGrowth * text.size() + 1, '\0');
    routine(scratch->data(), scratch->size());
    return std::string(scratch->c_str());
}

// The refusal of a value that the table's three-byte fields cannot hold.
std::string too_large(const std::string& code, const std::string& what)
{
    return "dictionary too large for " + code + ": " + what +
           " passes the 16 MiB (16777216) that three-byte offsets hold";
}

void append_three(std::vector<std::uint8_t>* out, std::uint32_t value)
{
    std::uint8_t bytes[3];
    store_in_three(bytes, value);
    out->insert(out->end(), bytes, bytes + 3);
}

} // namespace

bool is_key_table_code(const std::string& code)
{
    return code == "tr" || code == "is" || code == "lb" || code == "sc";
}

bool is_friends_code(const std::string& code)
{
    return code == "pr" || code == "rh" || code == "pt";
}

bool build_key_table(const std::string& code, const std::vector<KeyTableWord>& words,
                     std::vector<std::uint8_t>* table, std::string* error)
{
    table->clear();
    if (!is_key_table_code(code)) {
        *error = "not a key table: " + code;
        return false;
    }
    const WordRoutine routine = key_routine_of(code);

    for (const KeyTableWord& w : words) {
        if (w.va_offset >= kThreeByteLimit) {
            *error = too_large(code, "the va entry of " + w.word + " at index offset " +
                                         std::to_string(w.va_offset));
            return false;
        }
    }
    std::vector<std::pair<std::string, std::uint32_t>> keyed(words.size());
    make_in_parallel(
        &keyed,
        [&](std::size_t i, std::string* scratch) {
            return std::pair(key_of(routine, words[i].word, scratch), words[i].va_offset);
        },
        kKeysPerJob, kKeyingThreads);
    // A word with no letters the key counts has no key, and no record.
    keyed.erase(std::remove_if(keyed.begin(), keyed.end(),
                               [](const auto& record) { return record.first.empty(); }),
                keyed.end());
    std::vector<std::uint32_t> order(keyed.size());
    for (std::uint32_t i = 0; i < order.size(); ++i)
        order[i] = i;
    sort_loose(
        &order, [&](std::uint32_t i) -> const std::string& { return keyed[i].first; },
        [&](std::uint32_t a, std::uint32_t b) { return keyed[a].second < keyed[b].second; });

    table->reserve(keyed.size() * kKeyTableRecord);
    for (const std::uint32_t i : order)
        append_three(table, keyed[i].second);
    return true;
}

bool build_friends_matrix(const std::string& code, const std::vector<FriendsWord>& words,
                          std::vector<std::uint8_t>* matrix, std::string* error)
{
    matrix->clear();
    if (!is_friends_code(code)) {
        *error = "not a friends matrix: " + code;
        return false;
    }
    const WordRoutine routine = key_routine_of(code);

    // One record per distinct (word, key); records sorted by word, then key.
    for (const FriendsWord& w : words) {
        if (w.va_offset >= kThreeByteLimit) {
            *error = too_large(code, "the va entry at index offset " + std::to_string(w.va_offset));
            return false;
        }
    }
    std::vector<std::pair<std::uint32_t, std::string>> records(words.size());
    make_in_parallel(
        &records,
        [&](std::size_t i, std::string* scratch) {
            return std::pair(words[i].va_offset, key_of(routine, words[i].pronunciation, scratch));
        },
        kKeysPerJob, kKeyingThreads);
    records.erase(std::remove_if(records.begin(), records.end(),
                                 [](const auto& record) { return record.second.empty(); }),
                  records.end());
    std::sort(records.begin(), records.end());
    records.erase(std::unique(records.begin(), records.end()), records.end());
    if (records.size() > kThreeByteLimit) {
        *error = too_large(code, "the record count " + std::to_string(records.size()));
        return false;
    }

    // Each ring links the records of one key in record order; the last names the first. A
    // key's first and last record so far are all a ring needs while the records are taken in
    // order.
    std::vector<std::uint32_t> next(records.size());
    struct Ends {
        std::uint32_t first, last;
    };
    std::unordered_map<std::string_view, Ends> rings;
    rings.reserve(records.size());
    for (std::uint32_t r = 0; r < records.size(); ++r) {
        const auto [ring, added] = rings.try_emplace(records[r].second, Ends{r, r});
        if (!added) {
            next[ring->second.last] = r;
            ring->second.last = r;
        }
    }
    for (const auto& [key, ends] : rings)
        next[ends.last] = ends.first;

    matrix->reserve(records.size() * kFriendsRecord);
    for (std::uint32_t r = 0; r < records.size(); ++r) {
        append_three(matrix, records[r].first);
        append_three(matrix, next[r]);
    }
    return true;
}

} // namespace dictwriter
