// asked_dictionary.h: for the tests, benchmarks and fuzz targets that reach below the calls
// of a dictionary object (dictionary.h) into the engine's insides: one dictionary, kept from
// the first use of this header's variable to the end of the program, in which they open
// pairs (DataFilesPresent) and search them as the engine's calls do. A read fault met there
// is thrown to the test (DictionaryFault), as no call of the dictionary catches it.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/datafiles.h"
#include "engine/dictionary.h"
#include "engine/dictionary_state.h"
#include "engine/pair_check.h"
#include "engine/word_order.h"

namespace test_support {

inline Dictionary& asked_dictionary()
{
    static const std::unique_ptr<Dictionary> dictionary = Dictionary::Unopened();
    return *dictionary;
}

// Its state, which the engine's insides are given.
inline DictionaryState& asked_state()
{
    return asked_dictionary().State();
}

// Makes the dictionary as the program starts.
inline const bool kDictionaryAsked = (asked_dictionary(), true);

// Why the last open_dictionary failed, naming the file; "" after a success.
inline std::string& last_open_problem()
{
    static std::string problem;
    return problem;
}

// Opens the pair in the asked dictionary and runs the open-time checks on it, as
// Dictionary::Open does: nonzero when it opened and passed them.
inline int open_dictionary(const char* directory, const char* base_name,
                           const std::vector<std::string>& search_codes = {})
{
    std::string& problem = last_open_problem();
    problem.clear();
    if (DataFilesPresent(test_support::asked_state(), directory, base_name, &problem) != 0)
        return 0;
    return check_open_pair(asked_state(), &problem, search_codes) ? 1 : 0;
}

// Gives the dictionary the rule, and the collation of language (0: loose order), until the
// next call or the next pair opened in it, as opening a pair gives it the pair's own: for
// tests of the comparisons themselves. The rules, as the searches of the dictionary see them.
inline const WordRules& set_word_rules(WordRule rule, std::uint32_t language = 0)
{
    static std::unique_ptr<Collation> kept;
    DictionaryState& state = asked_state();
    state.collation.reset();
    kept = open_collation(language);
    state.rules = WordRules(rule, kept.get());
    return state.rules;
}
// The same with rule and the collation the dictionary has.
inline const WordRules& set_word_rule(WordRule rule)
{
    return set_word_rules(rule, asked_state().rules.language());
}
// The same with the collation of language and the rule the dictionary has.
inline const WordRules& set_word_order(std::uint32_t language)
{
    return set_word_rules(asked_state().rules.rule(), language);
}

// The read fault call meets, described (DictionaryFault::Describe); "" when it meets none.
template <typename Call>
std::string fault_of(Call&& call)
{
    try {
        call();
    } catch (const DictionaryFault& fault) {
        return fault.Describe();
    }
    return std::string();
}

} // namespace test_support
