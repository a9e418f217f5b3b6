// key_table_writer.cpp: the key tables and friends matrices of an index file. Keys are
// computed with the engine's key routines and ordered with its loose comparison, so a
// table written here is found by the engine's binary search.
#include "tools/dictwriter/key_table_writer.h"

#include <algorithm>
#include <string>
#include <string_view>
#include <utility>

#include "engine/datafiles.h"
#include "engine/wordindex.h"
#include "engine/wordkeys.h"
#include "tools/dictwriter/parallel.h"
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
std::string key_of(WordRoutine routine, const std::string& text, const WordRules& rules,
                   std::string* scratch)
{
    scratch->assign(text);
    scratch->resize(kKeyGrowth * text.size() + 1, '\0');
    routine(scratch->data(), scratch->size(), rules);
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
                     const WordRules& rules, std::vector<std::uint8_t>* table, std::string* error)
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
            return std::pair(key_of(routine, words[i].word, rules, scratch), words[i].va_offset);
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
        &order, rules, [&](std::uint32_t i) -> const std::string& { return keyed[i].first; },
        [&](std::uint32_t a, std::uint32_t b) { return keyed[a].second < keyed[b].second; });

    table->reserve(keyed.size() * kKeyTableRecord);
    for (const std::uint32_t i : order)
        append_three(table, keyed[i].second);
    return true;
}

bool build_friends_matrix(const std::string& code, const std::vector<FriendsWord>& words,
                          const WordRules& rules, std::vector<std::uint8_t>* matrix,
                          std::string* error)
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
    // The keys lie end to end in one text a job of kKeysPerJob words, made on this thread so
    // that they are freed to its heap, each text reserved for keys about the size of their
    // pronunciations; ends[i] is where the key of words[i] ends in its job's text.
    const std::size_t jobs = (words.size() + kKeysPerJob - 1) / kKeysPerJob;
    std::vector<std::string> texts(jobs);
    for (std::size_t j = 0; j < jobs; ++j) {
        std::size_t bytes = 0;
        for (std::size_t i = j * kKeysPerJob; i < std::min(words.size(), (j + 1) * kKeysPerJob);
             ++i)
            bytes += words[i].pronunciation.size();
        texts[j].reserve(bytes);
    }
    std::vector<std::uint32_t> ends(words.size());
    struct Keying {
        const std::vector<FriendsWord>* words;
        std::vector<std::string>* texts;
        std::vector<std::uint32_t>* ends;
        WordRoutine routine;
        const WordRules* rules;
    };
    Keying keying{&words, &texts, &ends, routine, &rules};
    const auto job = [](std::size_t number, void* given) {
        const Keying& k = *static_cast<Keying*>(given);
        std::string& text = (*k.texts)[number];
        std::string scratch;
        const std::size_t end = std::min(k.words->size(), (number + 1) * kKeysPerJob);
        for (std::size_t i = number * kKeysPerJob; i < end; ++i) {
            const std::string& pron = (*k.words)[i].pronunciation;
            scratch.assign(pron);
            scratch.resize(kKeyGrowth * pron.size() + 1, '\0');
            k.routine(scratch.data(), scratch.size(), *k.rules);
            text.append(scratch.c_str());
            (*k.ends)[i] = static_cast<std::uint32_t>(text.size());
        }
    };
    run_parallel(jobs, job, &keying, kKeyingThreads);

    // A record is a word's offset and its key, with the key's first eight bytes beside it,
    // which decide most comparisons of keys without reaching the text. A key holds no 0
    // byte, so the zeros that pad a short one order it as the whole key would. Records of
    // an empty key are left out.
    std::vector<std::string_view> keys;
    struct Record {
        std::uint64_t head;
        std::uint32_t va_offset;
        std::uint32_t key; // index into keys
    };
    std::vector<Record> records;
    records.reserve(words.size());
    for (std::size_t i = 0; i < words.size(); ++i) {
        const std::uint32_t from = i % kKeysPerJob == 0 ? 0 : ends[i - 1];
        if (ends[i] == from)
            continue;
        const std::string_view key =
            std::string_view(texts[i / kKeysPerJob]).substr(from, ends[i] - from);
        std::uint64_t head = 0;
        for (std::size_t b = 0; b < 8; ++b)
            head = head << 8 | (b < key.size() ? static_cast<unsigned char>(key[b]) : 0u);
        records.push_back({head, words[i].va_offset, static_cast<std::uint32_t>(keys.size())});
        keys.push_back(key);
    }
    std::vector<std::uint32_t>().swap(ends);
    const auto key_less = [&](const Record& a, const Record& b) {
        return a.head != b.head ? a.head < b.head : keys[a.key] < keys[b.key];
    };
    const auto same_key = [&](const Record& a, const Record& b) {
        return a.head == b.head && keys[a.key] == keys[b.key];
    };
    std::sort(records.begin(), records.end(), [&](const Record& a, const Record& b) {
        return a.va_offset != b.va_offset ? a.va_offset < b.va_offset : key_less(a, b);
    });
    records.erase(std::unique(records.begin(), records.end(),
                              [&](const Record& a, const Record& b) {
                                  return a.va_offset == b.va_offset && same_key(a, b);
                              }),
                  records.end());
    if (records.size() > kThreeByteLimit) {
        *error = too_large(code, "the record count " + std::to_string(records.size()));
        return false;
    }

    // Each ring links the records of one key in record order; the last names the first. The
    // record numbers sorted by key, ties in record order, give each ring's records in turn.
    std::vector<std::uint32_t> by_key(records.size());
    for (std::uint32_t r = 0; r < by_key.size(); ++r)
        by_key[r] = r;
    std::sort(by_key.begin(), by_key.end(), [&](std::uint32_t a, std::uint32_t b) {
        if (key_less(records[a], records[b]))
            return true;
        return !key_less(records[b], records[a]) && a < b;
    });
    std::vector<std::uint32_t> next(records.size());
    for (std::size_t first = 0; first < by_key.size();) {
        std::size_t last = first;
        while (last + 1 < by_key.size() &&
               same_key(records[by_key[first]], records[by_key[last + 1]])) {
            next[by_key[last]] = by_key[last + 1];
            ++last;
        }
        next[by_key[last]] = by_key[first];
        first = last + 1;
    }

    matrix->reserve(records.size() * kFriendsRecord);
    for (std::uint32_t r = 0; r < records.size(); ++r) {
        append_three(matrix, records[r].va_offset);
        append_three(matrix, next[r]);
    }
    return true;
}

} // namespace dictwriter
