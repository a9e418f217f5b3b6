// word_order.h: the order in which a dictionary's words sort, and so the order every search
// of its indexes compares by. Loose order (the bytes' loose forms, word_rule.h) is the order
// of every dictionary written before the order was recorded; a language's collation (ICU,
// case-blind, punctuation, blanks and symbols passed over as the loose order passes them) puts
// "cœur" before "cyprès" and "Ärger" among the a's.
// A dictionary keeps its collation with its rule (word_rule.h, WordRules), read when the
// pair opened; a writer keeps the one it writes by. Every comparison below is given them.
#pragma once
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/word_rule.h"

// The descriptor entry that records a collation in an index file. It names no bytes of the
// file (start and end 0); its third number is the language (language_number). A file without
// it sorts in loose order.
inline constexpr char kWordOrderCode[] = "wo";

struct UCollator;
struct USet;

// A language's number as the index records it: its two- or three-letter code ("de", "fra"),
// one byte a letter; 0 (loose order) for a code that is not two or three lower-case letters.
std::uint32_t language_number(const std::string& code);
std::string language_code(std::uint32_t number);

// A language's collator (ICU), opened once for the dictionary or the writer that sorts by it.
// A language ICU cannot open a collator for sorts by the root collation.
class Collation {
public:
    explicit Collation(std::uint32_t language);
    ~Collation();
    Collation(const Collation&) = delete;
    Collation& operator=(const Collation&) = delete;

    std::uint32_t language() const { return itsLanguage; }
    // Distinct for every collation made while the program runs: a thread's copies of a
    // collator follow it.
    std::uint64_t serial() const { return itsSerial; }
    const UCollator* collator() const { return itsCollator; }
    // The same collation at primary strength: accents aside too.
    const UCollator* folding() const { return itsFolding; }
    // The same at full strength: case, the kinds and sizes of kana, the long-vowel mark.
    const UCollator* full() const { return itsFull; }
    // Whether a character after c may change the collation elements of c (it joins c in a
    // contraction, or normalization reorders it with c), so that a word beginning with c
    // need not sort by c's own weights first. The contractions are listed at the first ask.
    bool joins_next(char32_t c) const;
    // Whether c stands before the last character of one of the collation's contractions.
    bool begins_contraction(char32_t c) const;
    // The contractions of the collation (UTF-16) whose canonical decomposition begins with
    // starter: every run of characters that may sort as one from starter on. Null when ICU
    // could not list them, so that any may.
    const std::vector<std::u16string>* contractions_from(char32_t starter) const;

private:
    void list_contractions() const;

    std::uint32_t itsLanguage;
    std::uint64_t itsSerial;
    UCollator* itsCollator;
    UCollator* itsFolding;
    UCollator* itsFull;
    // The characters that stand before the last of a contraction of the collation.
    mutable std::once_flag itsJoiningOnce;
    mutable USet* itsJoining = nullptr;
    // The contractions by the first character of their decomposition.
    mutable std::unordered_map<char32_t, std::vector<std::u16string>> itsContractions;
    mutable bool itsContractionsListed = false;
};

// The collation of language, or null for 0 (loose order): for a dictionary or a writer to
// keep for as long as its WordRules name it.
std::unique_ptr<Collation> open_collation(std::uint32_t language);

// Words a and b compared by the collation of rules: negative, 0 or positive. The words are
// Windows-1252, or UTF-8 under the word rule kUnicode. Only for rules with a collation.
int collated_compare(const char* a, const char* b, const WordRules& rules);

// The same at the collation's full strength (quaternary): the order of the words that
// collated_compare holds equal, as ICU orders them ("\u304B\u3042" before "\u304B\u30FC",
// "\u3084" before "\u3083" in Japanese). Only for rules with a collation.
int fully_collated_compare(const char* a, const char* b, const WordRules& rules);

// The same at primary strength, accents aside as well as case: the words a look-up takes for
// a typed text it does not find as typed. Words it holds equal stand together in the
// index, as the collation orders them first by their letters. Only for rules with a
// collation.
int folded_collated_compare(const char* a, const char* b, const WordRules& rules);

// Whether two words (Windows-1252, or UTF-8 under the word rule kUnicode) are equal in the
// root collation at primary strength, whatever the collation of rules: case, accents and the
// variants of a letter aside, as a reader without the language's keyboard types them
// ("zolw" for "\u017C\u00F3\u0142w", "coeur" for "c\u0153ur", "guzel" for "g\u00FCzel",
// though Polish, French and Turkish count those letters of their own).
bool plainly_equal(std::string_view a, std::string_view b, const WordRules& rules);
// A hash of word's plain form: words plainly equal have the same (words that are not may
// share one too).
std::uint64_t plain_key(const char* word, const WordRules& rules);

// Word's primary key: the collation of rules at primary strength, as a byte string that
// compares (std::string::compare) as folded_collated_compare compares words. The index's
// order is by these keys first: along an index they never fall. Only for rules with a
// collation.
std::string primary_key(const char* word, const WordRules& rules);

// The key that the primary key of every word beginning with prefix (byte for byte) begins
// with: the primary key of prefix less the characters at its end that a character after
// them may join with (the "c" of Czech "ch", the "a" of a Swedish "a" with a combining ring,
// which is the letter after "z") or be reordered with (combining marks), and less anything
// from a malformed or cut UTF-8 character on; a last letter with marks ("\u3070") may stand
// as its plain letter ("\u306F"), whose weights it begins with. The words of an index whose
// primary keys begin with the key stand together, and hold every word that begins with
// prefix. Empty (every word) when nothing is left. Only for rules with a collation.
std::string prefix_primary_key(std::string_view prefix, const WordRules& rules);

// The primary keys that together place every word beginning with prefix (byte for byte):
// each such word's primary key begins with one of them. Where prefix_primary_key drops the
// end of the prefix that a character after it may join, these weigh each way that end may
// sort: as its first letter alone, or as each contraction beginning with that letter (Czech
// "c" sorts as "c", as "ch" after "h", or as "\u010D"; Swedish "a" as "a", "\u00E5" or
// "\u00E4"), so that the words they place stand in a few short runs, not across the index.
// Sorted, none beginning with another; empty (every word) when nothing bounds them. Only
// for rules with a collation.
std::vector<std::string> prefix_primary_keys(std::string_view prefix, const WordRules& rules);

// Word's collation key: byte strings that compare (std::string::compare) as collated_compare
// compares their words, equal exactly when the words collate equal. A sort of many words makes
// each key once and compares bytes, far cheaper than the collator on every comparison. Only
// for rules with a collation; several threads may make keys by one at once.
std::string collation_key(const char* word, const WordRules& rules);
