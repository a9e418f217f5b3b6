// merged_words.h: the words of several dictionaries as one list, as a window that searches
// them together types ahead in it: UTF-8 (a dictionary written in the code page has its words
// converted), in the order of ICU's root collation, each word once (words the collation holds
// equal, such as the same word composed and decomposed, are one). The list keeps its words
// packed in one buffer, and is built a dictionary at a time; it reads no dictionary.
#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// A dictionary's word as UTF-8: a kUnicode dictionary's as it is, a code page's converted.
std::string WordAsUtf8(const std::string& word, bool utf8);

class MergedWords {
public:
    MergedWords();
    ~MergedWords();
    MergedWords(const MergedWords&) = delete;
    MergedWords& operator=(const MergedWords&) = delete;

    // Merges words (UTF-8, in any order, repeats allowed) into the list.
    void Add(std::vector<std::string> words);
    // The words around text: up to before of those that sort before it at the collation's
    // first level (letters alone: "Cat" and "cat" alike), then from there on, count words in
    // all at most.
    std::vector<std::string> Around(const std::string& text, std::size_t before,
                                    std::size_t count) const;
    std::size_t size() const { return itsStarts.size(); }
    std::string at(std::size_t index) const;
    // The bytes the list keeps: its words and their places.
    std::size_t bytes() const;

    // words sorted in the root collation's order, each once.
    static void SortOnce(std::vector<std::string>* words);

private:
    struct Collators;
    const char* Word(std::size_t index) const { return itsText.data() + itsStarts[index]; }

    std::unique_ptr<Collators> itsCollators;
    std::string itsText;                   // the words, each ended by a 0 byte
    std::vector<std::uint32_t> itsStarts;  // where each word starts, in the list's order
};
