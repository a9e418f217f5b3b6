// wordnet_exceptions.cpp: reading WordNet's exception lists.
#include "engine/wordnet_exceptions.h"

#include <algorithm>
#include <fstream>
#include <sstream>

namespace {

// A phrase of the lists ("leave_undone") as it is typed.
std::string with_blanks(std::string words)
{
    std::replace(words.begin(), words.end(), '_', ' ');
    return words;
}

} // namespace

WordNetExceptions WordNetExceptions::read(const std::string& folder)
{
    WordNetExceptions lists;
    // The order of the four lists decides the order of each form's bases: noun bases come first,
    // adverb bases last.
    for (const char* part : {"noun", "verb", "adj", "adv"}) {
        std::ifstream in(folder + "/" + part + ".exc");
        std::string line;
        while (std::getline(in, line)) {
            std::istringstream fields(line);
            std::string form;
            std::string base;
            // A blank line has no form and is skipped.
            if (!(fields >> form))
                continue;
            // The form's entry is made even when the line names no base, so such a form answers an
            // empty list.
            std::vector<std::string>& bases = lists.itsBases[with_blanks(form)];
            // The search before each push keeps a base that several lists give at its first place.
            while (fields >> base)
                if (std::find(bases.begin(), bases.end(), with_blanks(base)) == bases.end())
                    bases.push_back(with_blanks(base));
        }
    }
    return lists;
}

std::vector<std::string> WordNetExceptions::base_forms(const std::string& form) const
{
    // The match is exact and case-sensitive, and a phrase must be given with blanks.
    const auto found = itsBases.find(form);
    return found != itsBases.end() ? found->second : std::vector<std::string>{};
}
