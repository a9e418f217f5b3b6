// wordnet_exceptions.h: WordNet's exception lists (noun.exc, verb.exc, adj.exc, adv.exc), the
// English forms no rule of endings makes ("went" of "go", "children" of "child", "mice" of
// "mouse"), read as a table from each form to its base forms.
#pragma once
#include <string>
#include <unordered_map>
#include <vector>

// The folder the system's WordNet database lies in (Debian's wordnet-base).
inline constexpr char kInstalledWordNetFolder[] = "/usr/share/wordnet";

class WordNetExceptions {
public:
    // Reads the lists of folder; a list that is missing adds nothing. A line is a form and its
    // base forms, separated by blanks, the words of a phrase joined by '_'.
    static WordNetExceptions read(const std::string& folder);

    // The base forms of a lower-case form ("leaves": "leaf", "leave"; "went": "go"), the
    // nouns' first, then the verbs', the adjectives' and the adverbs', each once; the words of
    // a phrase apart by blanks.
    std::vector<std::string> base_forms(const std::string& form) const;
    bool empty() const { return itsBases.empty(); }

private:
    std::unordered_map<std::string, std::vector<std::string>> itsBases;
};
