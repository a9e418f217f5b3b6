// term_index.cpp: the words and postings of the search indexes.
#include "tools/dictwriter/term_index.h"

namespace dictwriter {

std::uint32_t TermIndex::code_number(const std::string& code)
{
    // An existing code keeps its number; a new one gets the next number, and the matching
    // CodeTerms is appended so that itsTerms[number] exists.
    const auto [found, added] =
        itsNumbers.emplace(code, static_cast<std::uint32_t>(itsTerms.size()));
    if (added)
        itsTerms.emplace_back();
    return found->second;
}

std::uint32_t TermIndex::new_word(std::uint32_t code, std::string_view word)
{
    // No lookup here: a repeated word gets another number, and each_record merges its postings.
    CodeTerms& terms = itsTerms[code];
    terms.words.push_back(word);
    terms.start.push_back(0);
    return static_cast<std::uint32_t>(terms.words.size() - 1);
}

std::uint32_t TermIndex::word_number(std::uint32_t code, std::string_view word)
{
    CodeTerms& terms = itsTerms[code];
    const auto [found, added] =
        terms.numbers.emplace(word, static_cast<std::uint32_t>(terms.words.size()));
    if (added) {
        terms.words.push_back(word);
        terms.start.push_back(0);
    }
    return found->second;
}

void TermIndex::count(std::uint32_t code, std::uint32_t word)
{
    ++itsTerms[code].start[word];
}

void TermIndex::finish_counting()
{
    for (CodeTerms& terms : itsTerms) {
        // Frees the word lookup; words and their numbers stay.
        terms.numbers = {};
        std::uint32_t total = 0;
        // Counts become starts by a running total: counts 2, 0, 3 give starts 0, 2, 2 and room for
        // 5 postings.
        for (std::uint32_t& start : terms.start) {
            const std::uint32_t count = start;
            start = total;
            total += count;
        }
        terms.postings.resize(total);
    }
}

void TermIndex::place(std::uint32_t code, std::uint32_t word, std::uint32_t value)
{
    CodeTerms& terms = itsTerms[code];
    // Each placement moves the word's start on, so after pass two start[w] is where its run ends,
    // as each_record reads it.
    terms.postings[terms.start[word]++] = value;
}

std::vector<std::string> TermIndex::codes() const
{
    std::vector<std::string> out;
    // itsNumbers is a std::map, so the codes come out in byte order.
    for (const auto& entry : itsNumbers)
        out.push_back(entry.first);
    return out;
}

} // namespace dictwriter
