// typed_word.cpp: the word of an index that a typed text names, from the nearest form out.
#include "engine/typed_word.h"

#include <cstring>
#include <memory>

#include "engine/datafiles.h"
#include "engine/decoded_words.h"
#include "engine/dictionary_state.h"
#include "engine/word_order.h"
#include "engine/word_rule.h"
#include "engine/wordindex.h"
#include "engine/wordkeys.h"

namespace {

// The words the look-up holds equal to a text once case and accents are aside: under a
// collation its primary strength, else the loose order (case-blind; under kUnicode
// accent-blind too). Either way such words stand together in the index.
int folded_compare(const char* a, const char* b, const WordRules& rules)
{
    return rules.collation() != nullptr ? folded_collated_compare(a, b, rules)
                                        : loose_compare(a, b, rules);
}

} // namespace

std::string typed_word(DictionaryState& dictionary, const char* text, const char* index_code)
{
    const WordRules& rules = dictionary.rules;
    if (text == nullptr || *text == 0 || !word_fits(text, rules))
        return std::string();
    const std::string lowered = rule_lower_word(text, rules);
    const CompareRoutine before = compare_routine(dictionary);
    set_compare_routine(dictionary, compare_entry);
    std::uint32_t block = 0;
    std::string found;
    for (const std::string& form : {lowered, std::string(text)}) {
        if (find_entry(dictionary, form.c_str(), index_code, &block, kBlockSize) >= 0) {
            found = form;
            break;
        }
    }
    set_compare_routine(dictionary, before);
    // A pattern names only a word spelt so: the loose order passes its wildcards over, and
    // "\u65E5?" would name "\u65E5".
    if (!found.empty() || std::strpbrk(text, kPatternChars) != nullptr)
        return found;
    const std::shared_ptr<const DecodedWords> words =
        decoded_words(dictionary, index_code, kBlockSize);
    if (!words)
        return std::string();
    // The run of words equal to the text but for case and accents: one of them may differ
    // from it only in case. Under kUnicode or a collation the first of the run is the one a
    // text typed without its accents names ("reka" names "\u0159eka").
    const bool accents_fold = rules.unicode() || rules.collation() != nullptr;
    std::string accented;
    for (auto entry = words->lower_bound(text, folded_compare, rules);
         !entry.at_end() && folded_compare(entry.word(), text, rules) == 0; entry.next()) {
        std::string word = entry.word();
        if (rule_lower_word(word, rules) == lowered)
            return word;
        if (accented.empty() && accents_fold)
            accented = word;
    }
    if (!accented.empty() || rules.rule() == WordRule::kAscii || std::strcmp(index_code, "va") != 0)
        return accented;
    // A letter the language counts of its own (Polish "\u0142", Turkish "\u00FC") sorts
    // apart from the letter a reader typed for it, so the word is not beside the text: it is
    // found by its plain form's key, only when nothing nearer was found. The entry words are
    // keyed once, at the first such look-up (the far bigger indexes of the entries' texts
    // are not).
    for (std::string& word :
         words->words_keyed(plain_key(lowered.c_str(), rules), plain_key, rules))
        if (plainly_equal(word, lowered, rules))
            return word;
    return std::string();
}
