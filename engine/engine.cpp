// engine.cpp: the engine's calls that combine its routines for the program.
#include "engine/engine.h"

#include <memory>
#include <string>

#include "engine/decoded_words.h"
#include "engine/word_rule.h"

std::string typed_entry_word(const char* text)
{
    if (text == nullptr || *text == 0 || !word_fits(text))
        return std::string();
    const std::string lowered = rule_lower_word(text);
    set_compare_routine(compare_entry);
    std::uint32_t block = 0;
    for (const std::string& form : {lowered, std::string(text)})
        if (find_entry(form.c_str(), "va", &block, kBlockSize) >= 0)
            return form;
    // The words loosely equal to the text: one of them may differ from it only in case.
    // Under kUnicode the loose order also drops accents, and the first such word is the
    // one a text typed without them names ("reka" names "\u0159eka").
    const std::shared_ptr<const DecodedWords> words = decoded_words("va", kBlockSize);
    if (!words)
        return std::string();
    std::string accented;
    for (auto entry = words->loose_lower_bound(text);
         !entry.at_end() && loose_compare(entry.word(), text) == 0; entry.next()) {
        std::string word = entry.word();
        if (rule_lower_word(word) == lowered)
            return word;
        if (accented.empty() && word_rule() == WordRule::kUnicode)
            accented = word;
    }
    return accented;
}
