// merged_words.cpp: several dictionaries' words as one list in the root collation's order.
#include "engine/merged_words.h"

#include <algorithm>
#include <cstring>
#include <numeric>

#include <unicode/ucol.h>
#include <unicode/ustring.h>

#include "engine/dictionary.h"
#include "engine/wordindex.h"
#include "vkochar/cp1252.h"
#include "vkochar/utf8.h"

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

// The root collation's collators of this thread, opened once: a set's type-ahead merges
// its members' words at every key.
struct Collators {
    Collators() : whole(OpenRoot(UCOL_TERTIARY)), letters(OpenRoot(UCOL_PRIMARY)) {}
    ~Collators()
    {
        ucol_close(whole);
        ucol_close(letters);
    }
    Collators(const Collators&) = delete;
    Collators& operator=(const Collators&) = delete;
    UCollator* whole;    // the list's order and its sameness
    UCollator* letters;  // where a typed text lands
};

const Collators& RootCollators()
{
    thread_local const Collators collators;
    return collators;
}

// Appends the sort key of a UTF-8 word under collator to keys (without its closing 0 byte),
// the word itself when it cannot be read. A word as long as an index's fits the buffers on
// the stack.
void AppendSortKey(const UCollator* collator, std::string_view word, std::string* keys)
{
    UChar near[kWordBufferSize + 1];
    std::u16string far;
    UChar* wide = near;
    std::int32_t capacity = static_cast<std::int32_t>(std::size(near));
    if (word.size() + 1 > std::size(near)) {
        far.resize(word.size() + 1);
        wide = far.data();
        capacity = static_cast<std::int32_t>(far.size());
    }
    UErrorCode status = U_ZERO_ERROR;
    std::int32_t length = 0;
    u_strFromUTF8WithSub(wide, capacity, &length, word.data(),
                         static_cast<std::int32_t>(word.size()), 0xFFFD, nullptr, &status);
    if (U_FAILURE(status)) {
        keys->append(word);
        return;
    }
    const std::size_t at = keys->size();
    keys->resize(at + word.size() * 4 + 16);
    for (;;) {
        const std::int32_t room = static_cast<std::int32_t>(keys->size() - at);
        const std::int32_t needed = ucol_getSortKey(
            collator, wide, length, reinterpret_cast<std::uint8_t*>(keys->data() + at), room);
        if (needed <= room) {
            keys->resize(at + static_cast<std::size_t>(std::max(needed, 1) - 1));
            return;
        }
        keys->resize(at + static_cast<std::size_t>(needed));
    }
}

// The sort key of a UTF-8 word under collator.
std::string SortKey(const UCollator* collator, const std::string& word)
{
    std::string key;
    AppendSortKey(collator, word, &key);
    return key;
}

int Compare(const UCollator* collator, std::string_view a, std::string_view b)
{
    UErrorCode status = U_ZERO_ERROR;
    return ucol_strcollUTF8(collator, a.data(), static_cast<std::int32_t>(a.size()), b.data(),
                            static_cast<std::int32_t>(b.size()), &status);
}

// Puts the top of a heap of runs (in the order of std::make_heap with below) in its place again
// once its run moved to its next word: the run taken from is the next to take from more often
// than not, and then stays on top after two comparisons.
template <typename Below>
void SiftTop(std::vector<std::size_t>* heap, Below below)
{
    std::vector<std::size_t>& runs = *heap;
    std::size_t at = 0;
    for (;;) {
        std::size_t child = 2 * at + 1;
        if (child >= runs.size())
            return;
        if (child + 1 < runs.size() && below(runs[child], runs[child + 1]))
            ++child;
        if (!below(runs[at], runs[child]))
            return;
        std::swap(runs[at], runs[child]);
        at = child;
    }
}

// Gives each word of dictionary's index code around text to each as UTF-8 (a code page's
// converted, as WordAsUtf8 has it); false after a read fault.
template <typename Each>
bool ForEachTypedUtf8(Dictionary& dictionary, const char* text, const char* code, Each each)
{
    const bool utf8 = dictionary.Rule() == WordRule::kUnicode;
    char converted[kWordBufferSize * 4]; // each byte at most 4 of UTF-8
    return dictionary.ForEachTypedWord(text, code, [&](std::string_view read) {
        if (utf8 || std::all_of(read.begin(), read.end(), [](char c) { return (c & 0x80) == 0; })) {
            each(read);
            return;
        }
        std::size_t length = 0;
        for (const char c : read)
            length += vkochar::utf8::encode(
                vkochar::cp1252::to_unicode(static_cast<unsigned char>(c)), converted + length);
        each(std::string_view(converted, length));
    });
}

} // namespace

std::string WordAsUtf8(const std::string& word, bool utf8)
{
    return utf8 ? word : vkochar::cp1252::to_utf8(word);
}

void SortWordsOnce(std::vector<std::string>* words)
{
    const Collators& collators = RootCollators();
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

MergedTypedWords::MergedTypedWords() = default;

MergedTypedWords::~MergedTypedWords() = default;

void MergedTypedWords::Append(std::string_view word)
{
    // An index's words are read to their 0 byte: none holds one.
    if (word.empty())
        return;
    const std::size_t first = itsNow.runs.empty() ? 0 : itsNow.runs.back().end;
    itsNow.words.push_back({static_cast<std::uint32_t>(itsNow.text.size()),
                            static_cast<std::uint32_t>(word.size()),
                            static_cast<std::uint32_t>(itsNow.words.size() - first)});
    itsNow.text.append(word);
}

void MergedTypedWords::AddTyped(Dictionary& dictionary, const char* text, const char* code)
{
    if (code == nullptr)
        return;
    const std::size_t text_before = itsNow.text.size();
    const std::size_t first = itsNow.words.size();
    const bool whole =
        ForEachTypedUtf8(dictionary, text, code, [this](std::string_view word) { Append(word); });
    // Words read before a fault go: a damaged index lists nothing.
    if (!whole || itsNow.words.size() == first) {
        itsNow.text.resize(text_before);
        itsNow.words.resize(first);
        return;
    }
    itsNow.runs.push_back({first, itsNow.words.size(), &dictionary, code});
    const Run& run = itsNow.runs.back();
    // The same dictionary's run of the key before, which most often shares its blocks.
    for (const Run& before : itsBefore.runs)
        if (before.dictionary == &dictionary && before.code == run.code) {
            if (OrderAfter(run, before))
                return;
            break;
        }
    Order(run);
}

void MergedTypedWords::Order(const Run& run)
{
    // Each word after the words before it, moved back among them where it sorts before the
    // word before it: an index's own order that is not the root's (capitals after small
    // letters alike, punctuation passed over, a language's letters) puts a few words out of
    // place, seldom far. Words alike stay in the order read, so that the first read of them
    // stays first.
    const UCollator* whole = RootCollators().whole;
    const auto word_at = [this](const Word& word) {
        return std::string_view(itsNow.text.data() + word.at, word.size);
    };
    const auto first = itsNow.words.begin() + static_cast<std::ptrdiff_t>(run.first);
    for (std::size_t i = run.first + 1; i < run.end; ++i) {
        const Word word = itsNow.words[i];
        const auto at = first + static_cast<std::ptrdiff_t>(i - run.first);
        if (Compare(whole, word_at(*(at - 1)), word_at(word)) <= 0)
            continue;
        const auto place = std::upper_bound(first, at - 1, word, [&](const Word& a, const Word& b) {
            return Compare(whole, word_at(a), word_at(b)) < 0;
        });
        std::move_backward(place, at, at + 1);
        *place = word;
    }
}

bool MergedTypedWords::OrderAfter(const Run& run, const Run& before)
{
    // Order puts a run's words in the order a stable sort gives: by the collation, words
    // alike in the order read. Of the words read one after another that the run before read
    // one after another too, that order is the one the run before has of them, its other
    // words passed over. The run's words read before those go in front of them, each before
    // the words it sorts with, and those read after go behind, each after them: a key that
    // adds a letter or takes one away mostly reads blocks of the key before, and then each
    // word around costs a comparison or none.
    const auto now_word = [this](const Word& word) {
        return std::string_view(itsNow.text.data() + word.at, word.size);
    };
    const auto before_word = [this](const Word& word) {
        return std::string_view(itsBefore.text.data() + word.at, word.size);
    };
    const std::size_t count = run.end - run.first;
    const std::size_t before_count = before.end - before.first;
    // The run before's words in the order read.
    std::vector<Word>& read = itsRead;
    read.assign(before_count, Word{});
    for (std::size_t k = before.first; k < before.end; ++k)
        read[itsBefore.words[k].read] = itsBefore.words[k];
    // Where the shared words start: the run's first word among those the run before read,
    // or the run before's first word among the run's (the run starts a block later or
    // sooner), then as many as go on alike.
    const auto same = [&](std::size_t now, std::size_t then) {
        return now_word(itsNow.words[run.first + now]) == before_word(read[then]);
    };
    std::size_t from_now = 0;
    std::size_t from_before = 0;
    while (from_before < before_count && !same(0, from_before))
        ++from_before;
    if (from_before == before_count) {
        from_before = 0;
        while (from_now < count && !same(from_now, 0))
            ++from_now;
        if (from_now == count)
            return false;
    }
    std::size_t shared = 0;
    while (from_now + shared < count && from_before + shared < before_count &&
           same(from_now + shared, from_before + shared))
        ++shared;

    // The run's words in the order read, as they lie before they are ordered.
    const auto run_first = itsNow.words.begin() + static_cast<std::ptrdiff_t>(run.first);
    const auto run_end = itsNow.words.begin() + static_cast<std::ptrdiff_t>(run.end);
    std::vector<Word>& ordered = itsOrdered;
    ordered.clear();
    for (std::size_t k = before.first; k < before.end; ++k) {
        const std::uint32_t then = itsBefore.words[k].read;
        if (then >= from_before && then < from_before + shared)
            ordered.push_back(*(run_first + static_cast<std::ptrdiff_t>(then - from_before +
                                                                         from_now)));
    }
    const UCollator* whole = RootCollators().whole;
    const auto below = [&](const Word& a, const Word& b) {
        return Compare(whole, now_word(a), now_word(b)) < 0;
    };
    // Those read after: each behind the words it sorts with.
    for (auto word = run_first + static_cast<std::ptrdiff_t>(from_now + shared); word < run_end;
         ++word) {
        if (ordered.empty() || Compare(whole, now_word(ordered.back()), now_word(*word)) <= 0)
            ordered.push_back(*word);
        else
            ordered.insert(std::upper_bound(ordered.begin(), ordered.end(), *word, below), *word);
    }
    // Those read before, the latest first: each in front of the words it sorts with.
    for (std::size_t k = from_now; k > 0; --k) {
        const Word word = *(run_first + static_cast<std::ptrdiff_t>(k - 1));
        if (ordered.empty() || Compare(whole, now_word(word), now_word(ordered.front())) <= 0)
            ordered.insert(ordered.begin(), word);
        else
            ordered.insert(std::lower_bound(ordered.begin(), ordered.end(), word, below), word);
    }
    std::copy(ordered.begin(), ordered.end(), run_first);
    return true;
}

void MergedTypedWords::Clear()
{
    std::swap(itsBefore, itsNow);
    itsNow.clear();
}

std::vector<std::string> MergedTypedWords::Around(const std::string& text, std::size_t before,
                                                  std::size_t count) const
{
    const Collators& collators = RootCollators();
    // Words lie in the order of their runs, and in a run words alike in the order read: of
    // words the collation holds equal, the one at the lowest place was merged first, and is
    // the one the list keeps.
    const auto order = [&](std::size_t a, std::size_t b) {
        return Compare(collators.whole, At(a), At(b));
    };
    // Where the text lands in each run: its first word not before the text by letters alone.
    // The runs are in the root order, which orders by letters first.
    const std::size_t runs = itsNow.runs.size();
    std::vector<std::size_t> landing(runs);
    for (std::size_t r = 0; r < runs; ++r) {
        std::size_t low = itsNow.runs[r].first;
        std::size_t high = itsNow.runs[r].end;
        while (low < high) {
            const std::size_t middle = low + (high - low) / 2;
            if (Compare(collators.letters, At(middle), std::string_view(text)) < 0)
                low = middle + 1;
            else
                high = middle;
        }
        landing[r] = low;
    }
    std::vector<std::size_t> heap;
    heap.reserve(runs);

    // The words before the text, nearest first: the latest of the runs' words before their
    // landings, taken back one at a time, words alike as one.
    std::vector<std::size_t> above;
    std::vector<std::size_t> next = landing; // in each run, one past the next word back
    const auto earlier = [&](std::size_t r, std::size_t q) {
        return order(next[r] - 1, next[q] - 1) < 0;
    };
    for (std::size_t r = 0; r < runs; ++r)
        if (next[r] > itsNow.runs[r].first)
            heap.push_back(r);
    std::make_heap(heap.begin(), heap.end(), earlier);
    const auto take_back = [&] {
        const std::size_t r = heap.front();
        const std::size_t word = --next[r];
        if (next[r] > itsNow.runs[r].first) {
            SiftTop(&heap, earlier);
        } else {
            std::pop_heap(heap.begin(), heap.end(), earlier);
            heap.pop_back();
        }
        return word;
    };
    while (above.size() < before && !heap.empty()) {
        std::size_t kept = take_back();
        while (!heap.empty() && order(next[heap.front()] - 1, kept) == 0)
            kept = std::min(kept, take_back());
        above.push_back(kept);
    }

    std::vector<std::string> words;
    for (std::size_t k = above.size(); k > 0 && words.size() < count; --k)
        words.emplace_back(At(above[k - 1]));

    // Then from the text on: the earliest of the runs' words from their landings, taken one
    // at a time; of words alike, the first taken (the one at the lowest place) stands.
    std::vector<std::size_t>& at = next;
    at = landing;
    const auto later = [&](std::size_t r, std::size_t q) {
        const int c = order(at[r], at[q]);
        return c != 0 ? c > 0 : at[r] > at[q];
    };
    heap.clear();
    for (std::size_t r = 0; r < runs; ++r)
        if (at[r] < itsNow.runs[r].end)
            heap.push_back(r);
    std::make_heap(heap.begin(), heap.end(), later);
    std::size_t last = 0;
    bool any = false;
    while (words.size() < count && !heap.empty()) {
        const std::size_t r = heap.front();
        const std::size_t word = at[r]++;
        if (at[r] < itsNow.runs[r].end) {
            SiftTop(&heap, later);
        } else {
            std::pop_heap(heap.begin(), heap.end(), later);
            heap.pop_back();
        }
        if (any && order(last, word) == 0)
            continue;
        words.emplace_back(At(word));
        last = word;
        any = true;
    }
    return words;
}
