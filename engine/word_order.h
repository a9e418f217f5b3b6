// word_order.h: the order in which a dictionary's words sort, and so the order every search
// of its indexes compares by. Loose order (the bytes' loose forms, word_rule.h) is the order
// of every dictionary written before the order was recorded; a language's collation (ICU,
// case-blind, punctuation, blanks and symbols passed over as the loose order passes them) puts
// "cœur" before "cyprès" and "Ärger" among the a's.
// The order in force is the open pair's (read when the pair opens), or the one the writer sets
// while it writes.
#pragma once
#include <cstdint>
#include <string>

// The descriptor entry that records a collation in an index file. It names no bytes of the
// file (start and end 0); its third number is the language (language_number). A file without
// it sorts in loose order.
inline constexpr char kWordOrderCode[] = "wo";

// A language's number as the index records it: its two- or three-letter code ("de", "fra"),
// one byte a letter; 0 (loose order) for a code that is not two or three lower-case letters.
std::uint32_t language_number(const std::string& code);
std::string language_code(std::uint32_t number);

// The language whose collation is in force, 0 for loose order. Under Turkish ("tr", "tur")
// the loose forms of UTF-8 words fold I and i the Turkish way (word_rule.h).
std::uint32_t word_order();
// Puts the collation of language in force (0: loose order). A language ICU cannot open a
// collator for sorts by the root collation.
void set_word_order(std::uint32_t language);

// Puts an order in force for its own life, then the one that was in force before.
class ScopedWordOrder {
public:
    explicit ScopedWordOrder(std::uint32_t language) : itsBefore(word_order())
    {
        set_word_order(language);
    }
    ~ScopedWordOrder() { set_word_order(itsBefore); }
    ScopedWordOrder(const ScopedWordOrder&) = delete;
    ScopedWordOrder& operator=(const ScopedWordOrder&) = delete;

private:
    std::uint32_t itsBefore;
};

// Words a and b compared by the collation in force: negative, 0 or positive. The words are
// Windows-1252, or UTF-8 under the word rule kUnicode. Only while a collation is in force.
int collated_compare(const char* a, const char* b);

// Word's collation key: byte strings that compare (std::string::compare) as collated_compare
// compares their words, equal exactly when the words collate equal. A sort of many words makes
// each key once and compares bytes, far cheaper than the collator on every comparison. Only
// while a collation is in force; several threads may make keys at once while it does not
// change.
std::string collation_key(const char* word);
