// whole_merge.h: the plainest merge of several dictionaries' words, which the type-ahead's
// merge (MergedTypedWords) is held to. Every word is kept as read, and the list is made
// afresh when asked: sorted by its ICU root sort key (composed and decomposed text alike),
// each word once (the first merged of words alike), and a typed text's place found by a
// binary search at the collation's first level (letters alone: "Cat" and "cat" alike).
#pragma once
#include <algorithm>
#include <cstdint>
#include <memory>
#include <numeric>
#include <string>
#include <string_view>
#include <vector>

#include <unicode/ucol.h>
#include <unicode/ustring.h>

#include "engine/dictionary.h"
#include "engine/merged_words.h"

class WholeMerge {
public:
    // Merges words (UTF-8, in any order, repeats allowed); empty words and words holding a 0
    // byte are left out.
    void Add(const std::vector<std::string>& words)
    {
        for (const std::string& word : words)
            if (!word.empty() && word.find('\0') == std::string::npos)
                itsWords.push_back(word);
    }
    // Merges the words of dictionary's index code around text, as UTF-8; none when a read
    // fault stops the reading.
    void AddTyped(Dictionary& dictionary, const char* text, const char* code)
    {
        if (code == nullptr)
            return;
        const bool utf8 = dictionary.Rule() == WordRule::kUnicode;
        std::vector<std::string> read;
        const bool whole =
            dictionary.ForEachTypedWord(text, code, [&](std::string_view word) {
                read.push_back(WordAsUtf8(std::string(word), utf8));
            });
        if (whole)
            Add(read);
    }
    void Clear() { itsWords.clear(); }

    // The list: each word once, in the root order.
    std::vector<std::string> All() const
    {
        const Collator whole(UCOL_TERTIARY);
        std::vector<std::string> keys;
        for (const std::string& word : itsWords)
            keys.push_back(whole.key(word));
        std::vector<std::size_t> order(itsWords.size());
        std::iota(order.begin(), order.end(), 0);
        std::stable_sort(order.begin(), order.end(),
                         [&](std::size_t a, std::size_t b) { return keys[a] < keys[b]; });
        std::vector<std::string> words;
        for (std::size_t k = 0; k < order.size(); ++k)
            if (k == 0 || keys[order[k]] != keys[order[k - 1]])
                words.push_back(itsWords[order[k]]);
        return words;
    }
    // Up to before of the words that sort before text at the first level, then from there
    // on, count words in all at most.
    std::vector<std::string> Around(const std::string& text, std::size_t before,
                                    std::size_t count) const
    {
        const std::vector<std::string> all = All();
        const Collator letters(UCOL_PRIMARY);
        const auto landing =
            std::lower_bound(all.begin(), all.end(), text, [&](const std::string& word,
                                                               const std::string& t) {
                return letters.compare(word, t) < 0;
            });
        std::size_t from = static_cast<std::size_t>(landing - all.begin());
        from -= std::min(from, before);
        std::vector<std::string> words;
        for (std::size_t i = from; i < all.size() && words.size() < count; ++i)
            words.push_back(all[i]);
        return words;
    }

private:
    // ICU's root collation at strength.
    class Collator {
    public:
        explicit Collator(UCollationStrength strength)
        {
            UErrorCode status = U_ZERO_ERROR;
            itsCollator.reset(ucol_open("", &status));
            ucol_setStrength(itsCollator.get(), strength);
            ucol_setAttribute(itsCollator.get(), UCOL_NORMALIZATION_MODE, UCOL_ON, &status);
        }
        std::string key(const std::string& word) const
        {
            std::u16string wide(word.size() + 1, u'\0');
            UErrorCode status = U_ZERO_ERROR;
            std::int32_t length = 0;
            u_strFromUTF8WithSub(wide.data(), static_cast<std::int32_t>(wide.size()), &length,
                                 word.data(), static_cast<std::int32_t>(word.size()), 0xFFFD,
                                 nullptr, &status);
            std::string key(static_cast<std::size_t>(length) * 8 + 16, '\0');
            for (;;) {
                const std::int32_t needed = ucol_getSortKey(
                    itsCollator.get(), wide.data(), length,
                    reinterpret_cast<std::uint8_t*>(key.data()),
                    static_cast<std::int32_t>(key.size()));
                if (needed <= static_cast<std::int32_t>(key.size())) {
                    key.resize(static_cast<std::size_t>(std::max(needed, 1) - 1));
                    return key;
                }
                key.resize(static_cast<std::size_t>(needed));
            }
        }
        int compare(const std::string& a, const std::string& b) const
        {
            UErrorCode status = U_ZERO_ERROR;
            return ucol_strcollUTF8(itsCollator.get(), a.data(),
                                    static_cast<std::int32_t>(a.size()), b.data(),
                                    static_cast<std::int32_t>(b.size()), &status);
        }

    private:
        std::unique_ptr<UCollator, void (*)(UCollator*)> itsCollator{nullptr, ucol_close};
    };

    std::vector<std::string> itsWords;  // as merged
};
