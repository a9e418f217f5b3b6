// inflect.cpp: regular and irregular inflections of WordNet lemmas.
#include "tools/demodict/inflect.h"

#include <algorithm>
#include <cctype>

namespace demodict {
namespace {

bool is_vowel(char c) { return std::string("aeiou").find(c) != std::string::npos; }

bool consonant_y(const std::string& word)
{
    // True only when the word ends in 'y' after a non-vowel: "try" gives true, "play" false, and a
    // lone "y" false for want of a second letter.
    return word.size() >= 2 && word.back() == 'y' && !is_vowel(word[word.size() - 2]);
}

// The -s form: the reverse of the rules s, ses, xes, zes, ches, shes, ies.
std::string add_s(const std::string& word)
{
    // "box" becomes "boxes", "church" "churches", "bus" "buses"; the 'y' rule comes next so that
    // these endings win first.
    if (word.ends_with("s") || word.ends_with("x") || word.ends_with("z") ||
        word.ends_with("ch") || word.ends_with("sh"))
        return word + "es";
    if (consonant_y(word))
        return word.substr(0, word.size() - 1) + "ies";
    return word + "s";
}

// Verbs in a consonant and 'o' take -es: go -> goes, echo -> echoes.
std::string verb_s(const std::string& word)
{
    // Only a consonant before the 'o' takes -es: "echo" becomes "echoes", but "radio" falls
    // through to add_s and becomes "radios".
    if (word.size() >= 2 && word.back() == 'o' && !is_vowel(word[word.size() - 2]))
        return word + "es";
    return add_s(word);
}

// Irregular participles end like "gone", "seen", "flown", "torn"; a past like "ran" does
// not.
bool looks_like_participle(const std::string& form)
{
    return form.ends_with("en") || form.ends_with("ne") || form.ends_with("wn") ||
           form.ends_with("rn");
}

std::string noun_plural(const std::string& word)
{
    // A word longer than three letters ending in "man" swaps it for "men": "fireman" becomes
    // "firemen".
    if (word.ends_with("man") && word.size() > 3)
        return word.substr(0, word.size() - 3) + "men";
    return add_s(word);
}

std::string add_ed(const std::string& word)
{
    // No consonant is doubled: "bake" becomes "baked", "try" "tried", "walk" "walked".
    if (word.ends_with("e"))
        return word + "d";
    if (consonant_y(word))
        return word.substr(0, word.size() - 1) + "ied";
    return word + "ed";
}

std::string add_ing(const std::string& word)
{
    // "die" becomes "dying"; next, a silent 'e' drops ("make" becomes "making"), but "see", "dye"
    // and "toe" keep it, and the length test keeps "be" as "being".
    if (word.ends_with("ie"))
        return word.substr(0, word.size() - 2) + "ying";
    if (word.ends_with("e") && !word.ends_with("ee") && !word.ends_with("ye") &&
        !word.ends_with("oe") && word.size() > 2)
        return word.substr(0, word.size() - 1) + "ing";
    return word + "ing";
}

bool inflects_regularly(const std::string& lemma)
{
    // Regular rules apply only to a lemma that starts lowercase and holds only lowercase letters,
    // blanks, hyphens and apostrophes; "Paris" or "3-D" gets no regular forms.
    if (lemma.empty() || std::isupper(static_cast<unsigned char>(lemma[0])))
        return false;
    return std::all_of(lemma.begin(), lemma.end(), [](char c) {
        return std::islower(static_cast<unsigned char>(c)) || c == ' ' || c == '-' || c == '\'';
    });
}

// Exception-list keys write blanks as underscores, so a lemma is turned that way before lookup.
std::string underscored(std::string text)
{
    std::replace(text.begin(), text.end(), ' ', '_');
    return text;
}

std::string blanked(std::string text)
{
    std::replace(text.begin(), text.end(), '_', ' ');
    return text;
}

// Answers null when the base is not listed; the pointer stays valid only while exceptions lives.
const std::vector<std::string>* irregular(const ExceptionList& exceptions, const std::string& base)
{
    const auto found = exceptions.find(underscored(base));
    return found == exceptions.end() ? nullptr : &found->second;
}

// A listing of the whole lemma wins; otherwise only its last word is inflected, after the lemma
// has passed the regularity check.
std::vector<InflectedForm> noun_forms(const std::string& lemma, const ExceptionList& exceptions)
{
    std::vector<InflectedForm> forms;
    if (const auto* listed = irregular(exceptions, lemma)) {
        for (const std::string& form : *listed)
            forms.push_back({"plural", blanked(form)});
        return forms;
    }
    if (!inflects_regularly(lemma))
        return forms;
    // For "field mouse" the head is "field " and the word "mouse", so a listed "mice" gives "field
    // mice".
    const std::size_t last = lemma.rfind(' ');
    const std::string head = last == std::string::npos ? std::string() : lemma.substr(0, last + 1);
    const std::string word = lemma.substr(head.size());
    if (const auto* listed = irregular(exceptions, word)) {
        for (const std::string& form : *listed)
            forms.push_back({"plural", head + blanked(form)});
        return forms;
    }
    forms.push_back({"plural", head + noun_plural(word)});
    return forms;
}

// Only the first word inflects and the rest is appended: "give up" gives "gives up"; a listed
// first word is inflected even when the whole lemma fails the regularity check.
std::vector<InflectedForm> verb_forms(const std::string& lemma, const ExceptionList& exceptions)
{
    std::vector<InflectedForm> forms;
    const std::size_t blank = lemma.find(' ');
    const std::string word = lemma.substr(0, blank);
    const std::string tail = blank == std::string::npos ? std::string() : lemma.substr(blank);
    const auto* listed = irregular(exceptions, word);
    const bool regular = inflects_regularly(lemma);
    if (listed == nullptr && !regular)
        return forms;

    std::vector<std::string> past;
    std::vector<std::string> participle;
    std::vector<std::string> ing;
    std::vector<std::string> third;
    if (listed != nullptr) {
        for (const std::string& form : *listed) {
            // Each listed form is sorted by its ending: -ing is the present participle, a form
            // equal to the word's -s form is the third person, a participle-like ending is the
            // participle, and anything else is the past.
            if (form.ends_with("ing"))
                ing.push_back(form);
            else if (form == verb_s(word) || form == add_s(word))
                third.push_back(form);
            else if (looks_like_participle(form))
                participle.push_back(form);
            else
                past.push_back(form);
        }
        // A lone irregular form that looks like a participle is all the list gives:
        // call it the past, which it then also is.
        if (past.empty() && !participle.empty() && participle.size() == listed->size())
            past.swap(participle);
    }
    // Regular forms fill only the kinds the list left empty; the past is added only when neither
    // past nor participle was listed.
    if (third.empty())
        third.push_back(verb_s(word));
    if (past.empty() && participle.empty())
        past.push_back(add_ed(word));
    if (ing.empty())
        ing.push_back(add_ing(word));
    const auto add = [&](const char* label, const std::vector<std::string>& list) {
        for (const std::string& form : list)
            forms.push_back({label, blanked(form) + tail});
    };
    add("third person singular", third);
    add("past", past);
    add("past participle", participle);
    add("present participle", ing);
    return forms;
}

// Only listed lemmas get forms, so a regular adjective or adverb yields none; a form ending in
// "st" ("best") is the superlative.
std::vector<InflectedForm> compared_forms(const std::string& lemma, const ExceptionList& exceptions)
{
    std::vector<InflectedForm> forms;
    if (const auto* listed = irregular(exceptions, lemma)) {
        for (const std::string& form : *listed)
            forms.push_back({form.ends_with("st") ? "superlative" : "comparative", blanked(form)});
        std::stable_sort(forms.begin(), forms.end(),
                         [](const InflectedForm& a, const InflectedForm& b) {
                             return a.label < b.label; // comparative before superlative
                         });
    }
    return forms;
}

} // namespace

std::vector<InflectedForm> inflected_forms(const std::string& lemma, PartOfSpeech pos,
                                           const ExceptionList& exceptions)
{
    switch (pos) {
    case PartOfSpeech::Noun: return noun_forms(lemma, exceptions);
    case PartOfSpeech::Verb: return verb_forms(lemma, exceptions);
    case PartOfSpeech::Adjective:
    case PartOfSpeech::Adverb: return compared_forms(lemma, exceptions);
    }
    // Reached only for a value outside the four parts of speech, which gets no forms.
    return {};
}

} // namespace demodict
