// scan.cpp: wildcard and regular-expression scans over the word blocks of an index, and
// the entry display's word scans. Matching follows the container library's regular
// expressions (a WordMatcher compiled once per scan) on the words as stored in the word
// blocks, so case matters wherever the pattern's does.
#include "engine/scan.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "engine/datafiles.h"
#include "engine/decoded_words.h"
#include "engine/dictionary_state.h"
#include "engine/progress.h"
#include "engine/query_internal.h"
#include "engine/resultlist.h"
#include "engine/word_matcher.h"
#include "engine/word_order.h"
#include "engine/word_rule.h"
#include "engine/wordindex.h"
#include "engine/wordkeys.h"
#include "vkochar/utf8.h"

namespace {

// Characters that end the literal prefix of an anchored pattern: the pattern characters
// of a search word, and the regular expressions' other operators.
constexpr char kPrefixStops[] = "^$.*?[]+\\";
// Operators that make the atom before them optional or repeated.
constexpr char kQuantifiers[] = "*?+";
constexpr std::uint32_t kFoundEvery = 128; // key scan results between progress reports

// Marks a finished scan: word offsets of index_code, total = count. The walks append the
// offsets of their words in the index's order, rising and each once: the list is sorted.
std::int16_t finish_scan(ResultList* list, const char* index_code)
{
    list->set_total(list->values.count());
    list->set_word_offsets(1);
    query_internal::set_offsets_index(list, index_code);
    return list->values.empty() ? 0 : 1;
}

// The bytes an anchored pattern's matches must begin with: its literal characters up to
// the first operator. A literal character followed by a quantifier is not required, so it
// is left out.
std::string literal_prefix(const char* pattern, const WordRules& rules)
{
    if (pattern[0] != '^')
        return std::string();
    const char* const literal = pattern + 1;
    std::size_t length = std::strcspn(literal, kPrefixStops);
    if (length > 0 && literal[length] != '\0' && std::strchr(kQuantifiers, literal[length])) {
        // The last character goes: under kUnicode all the bytes of it.
        --length;
        while (rules.unicode() && length > 0 && vkochar::utf8::is_continuation(literal[length]))
            --length;
    }
    return std::string(literal, length);
}

// A literal prefix in loose form (lower case, letters and digits only), as the word blocks
// are ordered without a collation.
std::string loose_prefix(const std::string& literal, const WordRules& rules)
{
    std::string loose;
    if (rules.unicode()) {
        for (std::size_t at = 0; at < literal.size();) {
            std::size_t step = 0;
            loose += utf8_loose_form(literal.c_str() + at, &step, rules);
            at += step;
        }
        return loose;
    }
    const unsigned char* const loose_form = rules.loose();
    for (const char byte : literal) {
        const unsigned char c = loose_form[static_cast<unsigned char>(byte)];
        if (c != 0)
            loose += static_cast<char>(c);
    }
    return loose;
}

// Under kUnicode: prefix (a loose form) with its last character raised to the next
// character that is its own loose form; empty when none follows it closely.
std::string raised_unicode_prefix(const std::string& prefix, const WordRules& rules)
{
    std::size_t last = prefix.size() - 1;
    while (last > 0 && vkochar::utf8::is_continuation(prefix[last]))
        --last;
    const vkochar::utf8::Char c = vkochar::utf8::decode(prefix, last);
    // Letters come in blocks: the next one is near, and a long search is not worth it.
    constexpr char32_t kFarthest = 0x1000;
    for (char32_t next = c.code + 1;
         c.length != 0 && next <= std::min<char32_t>(c.code + kFarthest, 0x10FFFF); ++next) {
        char bytes[vkochar::utf8::kMaxLength + 1] = {};
        const std::size_t length = vkochar::utf8::encode(next, bytes);
        if (length == 0)
            continue; // a surrogate
        std::size_t read = 0;
        if (utf8_loose_form(bytes, &read, rules) == std::string_view(bytes, length))
            return prefix.substr(0, last) + bytes;
    }
    return std::string();
}

// Narrows first..last to the blocks that can hold words beginning with prefix (loose), in
// loose order.
void narrow_range(DictionaryState& dictionary, const std::string& prefix, std::uint32_t* first,
                  std::uint32_t* last, std::uint32_t block_size)
{
    if (prefix.empty())
        return;
    *first = search_blocks(dictionary, prefix.c_str(), *first, *last, block_size);
    // The words beginning with the prefix end before the prefix with its last character
    // raised to the next letter or digit; after the last one (z in ASCII) nothing sorts.
    const WordRules& rules = dictionary.rules;
    if (rules.unicode()) {
        const std::string next = raised_unicode_prefix(prefix, rules);
        if (!next.empty())
            *last = search_blocks(dictionary, next.c_str(), *first, *last, block_size);
        return;
    }
    const unsigned char raised = next_loose_char(static_cast<unsigned char>(prefix.back()), rules);
    if (raised == 0)
        return;
    std::string next = prefix;
    next.back() = static_cast<char>(raised);
    *last = search_blocks(dictionary, next.c_str(), *first, *last, block_size);
}

// The blocks first..last of a walk.
struct BlockRange {
    std::uint32_t first;
    std::uint32_t last;
};

// Under a collation no raised letter bounds the words that begin with a prefix: they need
// not stand together ("\u306F" and "\u3071" words interleave in Japanese, a long-vowel mark
// sorts as the vowel before it, Czech "ch" words follow the "h" ones). The words whose
// primary keys begin with one of the prefix's (prefix_primary_keys) do, a run for each key,
// as the index sorts by its collation, and they hold all of those. The blocks of those runs
// within first..last, rising, none twice; none when every run is empty.
std::vector<BlockRange> collated_ranges(const std::string& prefix, const DecodedWords& words,
                                        std::uint32_t first, std::uint32_t last,
                                        std::uint32_t block_size, const WordRules& rules)
{
    const std::vector<std::string> keys = prefix_primary_keys(prefix, rules);
    if (keys.empty())
        return {{first, last}};
    std::vector<BlockRange> ranges;
    for (const std::string& key : keys) {
        // Negative for a word before the run, 0 in it, positive after it.
        const auto place = [&key, &rules](const char* word) {
            return primary_key(word, rules).compare(0, key.size(), key);
        };
        const DecodedWords::Cursor start =
            words.partition_point([&](const char* word) { return place(word) < 0; });
        if (start.at_end())
            continue;
        const std::uint32_t start_offset = start.offset();
        const DecodedWords::Cursor end =
            words.partition_point([&](const char* word) { return place(word) <= 0; });
        if (!end.at_end() && end.offset() == start_offset)
            continue; // no word of the run
        BlockRange range{std::max(first, start_offset / block_size), last};
        // The blocks up to the one of the entry before end (its offset is below end's).
        if (!end.at_end())
            range.last = std::min(last, (end.offset() - 1) / block_size);
        if (range.first > range.last)
            continue;
        ranges.push_back(range);
    }
    // The keys sort as their runs stand; runs that share a block are walked as one.
    std::sort(ranges.begin(), ranges.end(),
              [](const BlockRange& a, const BlockRange& b) { return a.first < b.first; });
    std::vector<BlockRange> merged;
    for (const BlockRange& range : ranges) {
        if (!merged.empty() && range.first <= merged.back().last + std::uint64_t{1})
            merged.back().last = std::max(merged.back().last, range.last);
        else
            merged.push_back(range);
    }
    return merged;
}

// What a scan keeps of the words the walk hands it: the offsets of those the matcher
// takes. Reports the progress once per whole percentage of the blocks of all its ranges,
// between blocks, while a status window shows it.
class ScanCollector final : public DecodedWords::ScanVisitor {
public:
    ScanCollector(ResultList* list, WordMatcher* matcher, const DecodedWords& words,
                  const std::vector<BlockRange>& ranges)
        : itsList(list), itsMatcher(matcher), itsWords(words), itsShown(status_sink() != nullptr)
    {
        for (const BlockRange& range : ranges)
            itsBlocks += std::uint64_t{range.last} - range.first + 1;
    }

    // The walk of the next range begins: the blocks of the ranges before it are done.
    void begin(const BlockRange& range)
    {
        if (itsStarted)
            itsDone += std::uint64_t{itsRange.last} - itsRange.first + 1;
        itsRange = range;
        itsStarted = true;
    }
    // Whether the user asked the scan to stop.
    bool stopped() const { return itsStopped; }

    std::uint64_t at_block(std::uint32_t block) override
    {
        // Without a status window no one reads the report, and nothing can ask to stop
        // while the walk runs: the flag is read once and the walk goes on to its end.
        if (!itsShown) {
            if (itsAsked)
                return std::uint64_t{itsRange.last} + 1;
            itsAsked = true;
            itsStopped = report_progress(nullptr, -1) != 0;
            return itsStopped ? 0 : std::uint64_t{itsRange.last} + 1;
        }
        const std::uint64_t place = itsDone + (std::uint64_t{block} - itsRange.first);
        const std::uint64_t percent = (place + 1) * 100 / itsBlocks;
        // The first block of a greater percentage.
        const std::uint64_t next =
            itsRange.first + ((percent + 1) * itsBlocks + 99) / 100 - 1 - itsDone;
        if (percent == itsReported)
            return next;
        itsReported = percent;
        char message[kWordBufferSize + 96];
        if (itsFound > 0)
            std::snprintf(message, sizeof message,
                          "%ld%% finished; %ld word(s) found; last word found: %s",
                          static_cast<long>(percent), static_cast<long>(itsFound),
                          itsWords.at_or_after(itsLastFound).word());
        else
            std::snprintf(message, sizeof message, "%ld%% finished; no words found yet",
                          static_cast<long>(percent));
        itsStopped = report_progress(message, static_cast<long>(percent) / 2) != 0;
        return itsStopped ? 0 : next;
    }

    bool visit(const char* word, std::uint32_t length, std::uint32_t shared,
               std::uint32_t offset) override
    {
        // A word the walk did not rebuild ends with the matcher's tail, which decides.
        if (word != nullptr && !itsMatcher->matches(word, length, shared))
            return true;
        itsList->append(offset);
        ++itsFound;
        itsLastFound = offset;
        return true;
    }

private:
    ResultList* itsList;
    WordMatcher* itsMatcher;
    const DecodedWords& itsWords;
    bool itsShown;               // a status window shows the progress
    std::uint64_t itsBlocks = 0; // of all the ranges
    BlockRange itsRange{1, 0};   // the range walked
    bool itsStarted = false;
    std::uint64_t itsDone = 0; // the blocks of the ranges before it
    bool itsAsked = false;     // without a status window: the stop flag was read
    bool itsStopped = false;
    std::uint64_t itsReported = 0;
    std::uint32_t itsFound = 0;
    std::uint32_t itsLastFound = 0; // the offset of the last word found
};

} // namespace

std::string wildcard_to_regex(const char* word)
{
    const char* const text = word != nullptr ? word : "";
    // A dot is one letter of a word pattern, as '?' is: only an anchor written by the user
    // makes the word a regular expression, so that "c.t" matches whole words.
    const bool is_regex = text[0] == '^' || std::strchr(text, '$') != nullptr;
    std::size_t needed = std::strlen(text) + 1;
    if (!is_regex) {
        needed += 2; // the anchors
        for (const char* p = text; *p != '\0'; ++p)
            needed += *p == '*' ? 1 : 0;
    }
    if (needed > kLongestRegex)
        return std::string();
    if (is_regex)
        return text;
    std::string out = "^";
    out.reserve(needed);
    for (const char* in = text; *in != '\0'; ++in) {
        if (*in == '*')
            out += ".*";
        else if (*in == '?')
            out += '.';
        else
            out += *in;
    }
    out += '$';
    return out;
}

std::int16_t regex_scan(DictionaryState& dictionary, ResultList* list, const char* word,
                        const char* index_code, std::uint32_t block_size)
{
    list->reset();
    set_compare_routine(dictionary, compare_entry);
    std::uint32_t first = 0;
    std::uint32_t last = 0;
    const bool has_blocks = index_block_range(dictionary, index_code, block_size, &first, &last);
    const std::string regex = wildcard_to_regex(word);
    if (regex.empty())
        return finish_scan(list, index_code);
    const char* const pattern = regex.c_str();
    const WordRules& rules = dictionary.rules;
    WordMatcher matcher(pattern, rules);
    if (!matcher.ok() || !has_blocks)
        return finish_scan(list, index_code);
    const std::shared_ptr<const DecodedWords> words =
        decoded_words(dictionary, index_code, block_size);
    if (!words)
        return finish_scan(list, index_code);
    const std::string prefix = literal_prefix(pattern, rules);
    std::vector<BlockRange> ranges;
    if (rules.collation() != nullptr) {
        ranges = collated_ranges(prefix, *words, first, last, block_size, rules);
    } else {
        narrow_range(dictionary, loose_prefix(prefix, rules), &first, &last, block_size);
        ranges.push_back({first, last});
    }

    // The words of the ranges' blocks, as kept decoded. Most words of a pattern with a
    // literal end are refused by the walk itself on their last bytes.
    const std::string& tail = matcher.tail();
    const std::size_t ending = std::min(tail.size(), DecodedWords::kMaxEnding);
    ScanCollector collector(list, &matcher, *words, ranges);
    for (const BlockRange& range : ranges) {
        collector.begin(range);
        words->scan_blocks(range.first, range.last, tail.c_str() + (tail.size() - ending), ending,
                           collector, matcher.tail_decides() && ending == tail.size(),
                           {matcher.least_length(), matcher.most_length()});
        if (collector.stopped())
            break;
    }
    return finish_scan(list, index_code);
}

std::int16_t ScanWords(DictionaryState& dictionary, ResultList* list, const char* word,
                       const char* index_code, std::uint32_t block_size)
{
    list->reset();
    const RoutineRow* const row = lookup_routine(index_code != nullptr ? index_code : "");
    if (row == nullptr || row->search == nullptr)
        return 0;
    // The search gets a copy of its own, as long as any head word, so that a normalise
    // routine can rewrite it.
    std::string copy = word != nullptr ? word : "";
    copy.resize(std::max(copy.size() + 1, kWordBufferSize), '\0');
    if (row->normalise != nullptr)
        row->normalise(dictionary, copy.data(), copy.size());
    row->search(dictionary, list, copy.c_str(), row->code, block_size);
    return list->values.empty() ? 0 : 1;
}

std::int16_t ScanWordsPair(DictionaryState& dictionary, ResultList* list, const char* word,
                           const char* index_code, std::uint32_t block_size)
{
    list->reset();
    const RoutineRow* const row = lookup_routine(index_code != nullptr ? index_code : "");
    std::uint32_t first = 0;
    std::uint32_t last = 0;
    if (row == nullptr || row->key == nullptr ||
        !index_block_range(dictionary, row->base, block_size, &first, &last))
        return finish_scan(list, row != nullptr ? row->base : nullptr);

    std::string query_key = word != nullptr ? word : "";
    query_key.resize(kKeyGrowth * query_key.size() + 1, '\0');
    row->key(query_key.data(), query_key.size(), dictionary.rules);
    query_key.resize(std::strlen(query_key.c_str()));

    const std::shared_ptr<const DecodedWords> words =
        decoded_words(dictionary, row->base, block_size);
    char key[kKeyGrowth * kWordBufferSize];
    if (!words)
        return finish_scan(list, row->base);
    for (auto entry = words->at_or_after(0); !entry.at_end(); entry.next()) {
        std::memcpy(key, entry.word(), entry.length() + 1);
        row->key(key, sizeof key, dictionary.rules);
        if (loose_compare(query_key.c_str(), key, dictionary.rules) != 0)
            continue;
        list->append(entry.offset());
        const std::uint32_t count = list->values.count();
        if (count % kFoundEvery == 0) {
            char message[64];
            std::snprintf(message, sizeof message, "%ld words found so far",
                          static_cast<long>(count));
            if (report_progress(message, -1) != 0)
                break;
        }
    }
    return finish_scan(list, row->base);
}
