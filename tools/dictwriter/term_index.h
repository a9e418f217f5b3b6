// term_index.h: the postings of a dictionary's search indexes, gathered compactly while the
// writer walks the entries: each index code keeps its words (views of the source's, which
// must outlive the index), and the postings are counted in a first pass and placed in a
// second, in the order of the values, so that each word's list comes out sorted without a
// sort: a few bytes a posting for a dictionary of millions of terms.
#pragma once
#include <algorithm>
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "tools/dictwriter/index_writer.h"

namespace dictwriter {

class TermIndex {
public:
    // The number of an index code, made when the code is new.
    std::uint32_t code_number(const std::string& code);

    // A new word of the code: its number. Words given twice are merged when the records
    // are taken.
    std::uint32_t new_word(std::uint32_t code, std::string_view word);

    // The number of word in the code, made when the word is new (a lookup by word).
    std::uint32_t word_number(std::uint32_t code, std::string_view word);

    // Pass one: a posting of the word will be placed.
    void count(std::uint32_t code, std::uint32_t word);

    // Between the passes: makes room for the postings counted.
    void finish_counting();

    // Pass two: the posting, for each word in the order of the values.
    void place(std::uint32_t code, std::uint32_t word, std::uint32_t value);

    bool has(const std::string& code) const { return itsNumbers.count(code) != 0; }

    // The codes that hold words, in byte order.
    std::vector<std::string> codes() const;

    // The records of code's index, given one at a time to visit (a record it may not keep):
    // its words in the order sort(&order, words) puts the word numbers in, each with its
    // postings sorted and distinct. A big index's records are never all held at once beside
    // the postings they are made from. Stops at the first record visit returns false for, and
    // returns false; code's words and postings are freed.
    template <typename Sort, typename Visit>
    bool each_record(const std::string& code, Sort sort, Visit visit);

private:
    struct CodeTerms {
        std::unordered_map<std::string_view, std::uint32_t> numbers; // for word_number
        std::vector<std::string_view> words;                         // by number
        std::vector<std::uint32_t> start; // counts, then where each word's postings go
        std::vector<std::uint32_t> postings;
    };
    std::map<std::string, std::uint32_t> itsNumbers;
    std::vector<CodeTerms> itsTerms;
};

template <typename Sort, typename Visit>
bool TermIndex::each_record(const std::string& code, Sort sort, Visit visit)
{
    const auto number = itsNumbers.find(code);
    if (number == itsNumbers.end())
        return true;
    CodeTerms& terms = itsTerms[number->second];
    std::vector<std::uint32_t> order(terms.words.size());
    for (std::uint32_t i = 0; i < order.size(); ++i)
        order[i] = i;
    sort(&order, terms.words);
    // place() moved each start to the end of its word's postings: a word's run is
    // [end of the word before, its own end).
    const auto run = [&](std::uint32_t w) {
        const std::uint32_t end = terms.start[w];
        return std::pair<std::uint32_t, std::uint32_t>(w == 0 ? 0 : terms.start[w - 1], end);
    };
    // One record, its word's postings gathered from each number the word was given under
    // (they sort side by side), then visited.
    WordRecord record;
    bool held = false;
    bool visited = true;
    for (const std::uint32_t w : order) {
        const auto [from, to] = run(w);
        if (from == to)
            continue;
        const bool same = held && record.word == terms.words[w];
        if (!same) {
            if (held && !visit(static_cast<const WordRecord&>(record))) {
                visited = false;
                break;
            }
            record.word = terms.words[w];
            record.postings.clear();
            held = true;
        }
        std::vector<std::uint32_t>& postings = record.postings;
        const std::size_t had = postings.size();
        postings.insert(postings.end(), terms.postings.begin() + from, terms.postings.begin() + to);
        if (same)
            std::inplace_merge(postings.begin(), postings.begin() + static_cast<long>(had),
                               postings.end());
        postings.erase(std::unique(postings.begin(), postings.end()), postings.end());
    }
    if (visited && held)
        visited = visit(static_cast<const WordRecord&>(record));
    terms = CodeTerms{};
    return visited;
}

} // namespace dictwriter
