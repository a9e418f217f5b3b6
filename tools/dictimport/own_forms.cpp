// own_forms.cpp: a language's Hunspell dictionary cut to a converted dictionary's words.
#include "tools/dictimport/own_forms.h"

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <iterator>
#include <string_view>
#include <vector>

#include "engine/dict_files.h"
#include "engine/word_order.h"
#include "engine/word_rule.h"
#include "tools/dictimport/conversion_builder.h"
#include "tools/dictimport/word_forms.h"
#include "vkochar/cp1252.h"

namespace dictimport {
namespace {

// The keys are made of UTF-8, whatever the dictionary's rule.
const WordRules kUtf8(WordRule::kUnicode);

// The plain keys of the words a look-up of source may find a stem as: the words of its word
// list and its head words before their homograph numbers. A look-up takes a stem for an entry
// word when they are plainly equal (typed_word.h), and words plainly equal share a key; words
// that are not may share one too, which keeps a line of Hunspell's more than needed, never
// one less. Sorted, each once: a hash set would hold each of a big dictionary's million words
// in a node of its own.
std::vector<std::uint64_t> word_list_keys(const dictwriter::DictionarySource& source, bool utf8)
{
    std::vector<std::uint64_t> keys;
    const auto add = [&](std::string_view word) {
        if (!word.empty())
            keys.push_back(plain_key(
                utf8 ? std::string(word).c_str() : vkochar::cp1252::to_utf8(word).c_str(), kUtf8));
    };
    for (const dictwriter::SourceEntry& entry : source.entries) {
        add(cut_at_bracket(entry.head_word));
        for (const dictwriter::IndexTerm& term : entry.terms)
            if (term.index_code == builder::kWordList)
                add(term.word);
    }
    const dictwriter::SharedTerms& shared = source.shared_terms;
    const auto list = std::find(shared.codes.begin(), shared.codes.end(), builder::kWordList);
    if (list != shared.codes.end()) {
        const auto code = static_cast<std::uint8_t>(std::distance(shared.codes.begin(), list));
        for (std::size_t t = 0; t < shared.size(); ++t)
            if (shared.code[t] == code)
                add(shared.word(t));
    }
    std::sort(keys.begin(), keys.end());
    keys.erase(std::unique(keys.begin(), keys.end()), keys.end());
    return keys;
}

} // namespace

bool write_own_forms(const dictwriter::DictionarySource& source, bool utf8,
                     const std::string& language, const std::string& folder, std::size_t* lines,
                     std::string* error, const std::vector<std::string>& hunspell_folders)
{
    *lines = 0;
    if (language.empty())
        return true;
    const std::optional<HunspellFiles> files = find_hunspell_files(language, hunspell_folders);
    if (!files)
        return true;
    const std::vector<std::uint64_t> keys = word_list_keys(source, utf8);
    const std::filesystem::path base(folder);
    const std::string aff = (base / dictfiles::kOwnFormsAff).string();
    const std::string dic = (base / dictfiles::kOwnFormsDic).string();
    const auto keep = [&keys](const std::string& word) {
        return std::binary_search(keys.begin(), keys.end(), plain_key(word.c_str(), kUtf8));
    };
    const bool written = write_hunspell_part(*files, keep, aff, dic, lines, error);
    if (!written || *lines == 0) {
        // No word of the language's names one of the dictionary's (Hunspell reads no empty
        // dictionary): a look-up asks the language's whole one, which finds none either.
        std::error_code code;
        std::filesystem::remove(aff, code);
        std::filesystem::remove(dic, code);
        *lines = 0;
    }
    return written;
}

} // namespace dictimport
