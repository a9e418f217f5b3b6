// merged_words.cpp: several dictionaries' words as one list in the root collation's order.
#include "engine/merged_words.h"

#include <algorithm>
#include <cstring>
#include <numeric>

#include <unicode/ucol.h>
#include <unicode/ustring.h>

#include "vkochar/cp1252.h"

namespace {

// A collator of the root collation at strength, composed and decomposed text alike.
UCollator* OpenRoot(UCollationStrength strength)
{
    UErrorCode status = U_ZERO_ERROR;
    UCollator* collator = ucol_open("", &status);
    if (U_FAILURE(status))
        return nullptr;
    ucol_setStrength(collator, strength);
    ucol_setAttribute(collator, UCOL_NORMALIZATION_MODE, UCOL_ON, &status);
    return collator;
}

// The sort key of a UTF-8 word under collator.
std::string SortKey(const UCollator* collator, const std::string& word)
{
    UErrorCode status = U_ZERO_ERROR;
    std::u16string wide(word.size() + 1, u'\0');
    std::int32_t length = 0;
    u_strFromUTF8WithSub(wide.data(), static_cast<std::int32_t>(wide.size()), &length,
                         word.data(), static_cast<std::int32_t>(word.size()), 0xFFFD, nullptr,
                         &status);
    if (U_FAILURE(status))
        return word;
    std::string key(word.size() * 4 + 16, '\0');
    for (;;) {
        const std::int32_t needed = ucol_getSortKey(
            collator, wide.data(), length, reinterpret_cast<std::uint8_t*>(key.data()),
            static_cast<std::int32_t>(key.size()));
        if (needed <= static_cast<std::int32_t>(key.size())) {
            key.resize(static_cast<std::size_t>(std::max(needed, 1) - 1));
            return key;
        }
        key.resize(static_cast<std::size_t>(needed));
    }
}

int Compare(const UCollator* collator, const char* a, const char* b)
{
    UErrorCode status = U_ZERO_ERROR;
    return ucol_strcollUTF8(collator, a, -1, b, -1, &status);
}

} // namespace

struct MergedWords::Collators {
    Collators() : whole(OpenRoot(UCOL_TERTIARY)), letters(OpenRoot(UCOL_PRIMARY)) {}
    ~Collators()
    {
        ucol_close(whole);
        ucol_close(letters);
    }
    UCollator* whole;    // the list's order and its sameness
    UCollator* letters;  // where a typed text lands
};

std::string WordAsUtf8(const std::string& word, bool utf8)
{
    return utf8 ? word : vkochar::cp1252::to_utf8(word);
}

MergedWords::MergedWords() : itsCollators(std::make_unique<Collators>()) {}

MergedWords::~MergedWords() = default;

void MergedWords::SortOnce(std::vector<std::string>* words)
{
    thread_local Collators collators;
    std::vector<std::string> keys;
    keys.reserve(words->size());
    for (const std::string& word : *words)
        keys.push_back(SortKey(collators.whole, word));
    std::vector<std::size_t> order(words->size());
    std::iota(order.begin(), order.end(), 0);
    std::sort(order.begin(), order.end(),
              [&](std::size_t a, std::size_t b) { return keys[a] < keys[b]; });
    std::vector<std::string> sorted;
    sorted.reserve(words->size());
    for (std::size_t k = 0; k < order.size(); ++k)
        if (k == 0 || keys[order[k]] != keys[order[k - 1]])
            sorted.push_back(std::move((*words)[order[k]]));
    *words = std::move(sorted);
}

void MergedWords::Add(std::vector<std::string> words)
{
    std::erase_if(words, [](const std::string& word) {
        return word.empty() || word.find('\0') != std::string::npos;
    });
    SortOnce(&words);
    std::string text;
    std::vector<std::uint32_t> starts;
    text.reserve(itsText.size() + words.size() * 12);
    starts.reserve(itsStarts.size() + words.size());
    const auto append = [&](const char* word, std::size_t length) {
        starts.push_back(static_cast<std::uint32_t>(text.size()));
        text.append(word, length);
        text += '\0';
    };
    std::size_t i = 0;
    std::size_t k = 0;
    while (i < itsStarts.size() || k < words.size()) {
        if (k == words.size()) {
            append(Word(i), std::strlen(Word(i)));
            ++i;
            continue;
        }
        const int order = i < itsStarts.size()
                              ? Compare(itsCollators->whole, Word(i), words[k].c_str())
                              : 1;
        if (order <= 0) {
            append(Word(i), std::strlen(Word(i)));
            ++i;
            k += order == 0 ? 1 : 0;  // the same word: once
        } else {
            append(words[k].data(), words[k].size());
            ++k;
        }
    }
    text.shrink_to_fit();
    starts.shrink_to_fit();
    itsText = std::move(text);
    itsStarts = std::move(starts);
}

std::vector<std::string> MergedWords::Around(const std::string& text, std::size_t before,
                                             std::size_t count) const
{
    std::vector<std::string> words;
    const auto landing = std::lower_bound(
        itsStarts.begin(), itsStarts.end(), text, [&](std::uint32_t start, const std::string& t) {
            return Compare(itsCollators->letters, itsText.data() + start, t.c_str()) < 0;
        });
    std::size_t from = static_cast<std::size_t>(landing - itsStarts.begin());
    from -= std::min(from, before);
    for (std::size_t i = from; i < itsStarts.size() && words.size() < count; ++i)
        words.emplace_back(Word(i));
    return words;
}

std::string MergedWords::at(std::size_t index) const
{
    return index < itsStarts.size() ? std::string(Word(index)) : std::string();
}

std::size_t MergedWords::bytes() const
{
    return itsText.capacity() + itsStarts.capacity() * sizeof(std::uint32_t);
}
