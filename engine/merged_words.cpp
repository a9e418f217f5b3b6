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
    UCollator* whole;   // the list's order and its sameness
    UCollator* letters; // where a typed text lands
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
template <typename Below> void SiftTop(std::vector<std::size_t>* heap, Below below)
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

// A dictionary's word as UTF-8: a kUnicode dictionary's as it is, a code page's converted
// into converted (kWordBufferSize * 4 bytes: each byte at most 4 of UTF-8).
std::string_view Utf8Of(std::string_view read, bool utf8, char* converted)
{
    if (utf8 || std::all_of(read.begin(), read.end(), [](char c) { return (c & 0x80) == 0; }))
        return read;
    std::size_t length = 0;
    for (const char c : read)
        length += vkochar::utf8::encode(vkochar::cp1252::to_unicode(static_cast<unsigned char>(c)),
                                        converted + length);
    return std::string_view(converted, length);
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

void MergedTypedWords::Append(std::string_view word, std::size_t walk_first)
{
    // An index's words are read to their 0 byte: none holds one.
    if (word.empty())
        return;
    itsNow.walked.push_back({static_cast<std::uint32_t>(itsNow.text.size()),
                             static_cast<std::uint32_t>(word.size()),
                             static_cast<std::uint32_t>(itsNow.walked.size() - walk_first)});
    itsNow.text.append(word);
}

void MergedTypedWords::AddTyped(Dictionary& dictionary, const char* text, const char* code)
{
    if (code == nullptr)
        return;
    // The same dictionary's run of the key before, whose walk most often read the blocks
    // this one lists.
    const Run* before = nullptr;
    for (const Run& run : itsBefore.runs)
        if (run.dictionary == dictionary.Serial() && run.code == code) {
            before = &run;
            break;
        }
    if (before != nullptr && before->whole && text != nullptr && *text != 0) {
        std::size_t from = 0;
        std::size_t to = 0;
        if (Within(*before, text, dictionary.Rules(), &from, &to)) {
            Slice(*before, from, to);
            return;
        }
    }
    if (!Read(dictionary, text, code))
        return;
    Run& run = itsNow.runs.back();
    if (before == nullptr || !OrderAfter(run, *before))
        Order(run);
    run.first = itsNow.words.size();
    itsNow.words.insert(itsNow.words.end(),
                        itsNow.walked.begin() + static_cast<std::ptrdiff_t>(run.walk_first),
                        itsNow.walked.end());
    run.end = itsNow.words.size();
}

bool MergedTypedWords::Read(Dictionary& dictionary, const char* text, const char* code)
{
    Runs& now = itsNow;
    Run run{};
    run.walk_first = now.walked.size();
    run.entries_first = now.entries.size();
    run.ends_first = now.ends.size();
    run.text_first = now.text.size();
    run.raw_first = now.raw.size();
    run.dictionary = dictionary.Serial();
    run.code = code;
    run.whole = true;
    const bool utf8 = dictionary.Rule() == WordRule::kUnicode;
    char converted[kWordBufferSize * 4];
    NeighbourWalk walk;
    walk.each = [&](std::string_view read, std::uint32_t block) {
        now.entries.push_back({static_cast<std::uint32_t>(now.raw.size()), block,
                               static_cast<std::uint32_t>(now.walked.size() - run.walk_first)});
        now.raw.append(read);
        now.raw.push_back(0);
        Append(Utf8Of(read, utf8, converted), run.walk_first);
    };
    walk.block_end = [&](std::uint32_t block) {
        // A block ended with none of its entries read: an empty block, which the search
        // for a later text may land on (its first word is none).
        const std::size_t entries = now.entries.size() - run.entries_first;
        if (entries == 0 || now.entries.back().block != block)
            run.whole = false;
        now.ends.push_back({static_cast<std::uint32_t>(entries), block});
    };
    const bool whole = dictionary.ForEachTypedWord(text, code, &walk);
    // Words read before a fault go: a damaged index lists nothing.
    if (!whole || now.walked.size() == run.walk_first) {
        now.walked.resize(run.walk_first);
        now.entries.resize(run.entries_first);
        now.ends.resize(run.ends_first);
        now.text.resize(run.text_first);
        now.raw.resize(run.raw_first);
        return false;
    }
    run.walk_end = now.walked.size();
    run.entries_end = now.entries.size();
    run.ends_end = now.ends.size();
    run.text_end = now.text.size();
    run.raw_end = now.raw.size();
    run.from_first = walk.from_first;
    run.to_end = walk.to_end;
    now.runs.push_back(std::move(run));
    return true;
}

bool MergedTypedWords::Within(const Run& before, const char* text, const WordRules& rules,
                              std::size_t* from, std::size_t* to) const
{
    // The walk around a text starts at the last block whose first word is before the text
    // by the index's comparison (the index's first block when none is) and reads whole blocks
    // until one ends with more than kNeighboursRead entries read, one of them after the text,
    // or the index ends (wordindex.h). The walk before read whole blocks too: when the new
    // walk's first block and its last are among them, it reads their entries between.
    const Entry* const entries = itsBefore.entries.data() + before.entries_first;
    const std::size_t count = before.entries_end - before.entries_first;
    const auto word = [&](std::size_t k) { return itsBefore.raw.data() + entries[k].raw; };
    // A block after those read starts before the text only when every word read is before it
    // too: then no end of a block read is one to stop at, and the index must end there.
    std::size_t start = count;
    for (std::size_t k = 0; k < count; ++k) {
        if (k > 0 && entries[k].block == entries[k - 1].block)
            continue;
        if (loose_compare(word(k), text, rules) >= 0)
            break;
        start = k;
    }
    if (start == count) {
        // Every block read starts at or after the text: the walk starts at the first of them
        // only when that is the index's first.
        if (!before.from_first)
            return false;
        start = 0;
    }
    // The index's order keeps every word after one after the text after it too: a block
    // ends with one of the words read after the text when its last word is.
    for (std::size_t e = before.ends_first; e < before.ends_end; ++e) {
        const std::size_t read = itsBefore.ends[e].entries;
        if (read > start && read - start > kNeighboursRead &&
            loose_compare(word(read - 1), text, rules) > 0) {
            *from = start;
            *to = read;
            return true;
        }
    }
    // Not enough read before the walk before ended: the new one ends there too only when
    // the index did.
    if (!before.to_end)
        return false;
    *from = start;
    *to = count;
    return true;
}

void MergedTypedWords::Slice(const Run& before, std::size_t from, std::size_t to)
{
    Runs& now = itsNow;
    const Runs& then = itsBefore;
    Run run = before;
    // The walk before, its offsets moved to where it lies now.
    run.walk_first = now.walked.size();
    run.entries_first = now.entries.size();
    run.ends_first = now.ends.size();
    run.text_first = now.text.size();
    run.raw_first = now.raw.size();
    const auto text_moved = static_cast<std::uint32_t>(run.text_first - before.text_first);
    const auto raw_moved = static_cast<std::uint32_t>(run.raw_first - before.raw_first);
    now.text.append(then.text, before.text_first, before.text_end - before.text_first);
    now.raw.append(then.raw, before.raw_first, before.raw_end - before.raw_first);
    for (std::size_t k = before.walk_first; k < before.walk_end; ++k) {
        Word word = then.walked[k];
        word.at += text_moved;
        now.walked.push_back(word);
    }
    for (std::size_t k = before.entries_first; k < before.entries_end; ++k) {
        Entry entry = then.entries[k];
        entry.raw += raw_moved;
        now.entries.push_back(entry);
    }
    now.ends.insert(now.ends.end(),
                    then.ends.begin() + static_cast<std::ptrdiff_t>(before.ends_first),
                    then.ends.begin() + static_cast<std::ptrdiff_t>(before.ends_end));
    run.walk_end = now.walked.size();
    run.entries_end = now.entries.size();
    run.ends_end = now.ends.size();
    run.text_end = now.text.size();
    run.raw_end = now.raw.size();
    // The words of entries [from, to), in the order the walk's words have: the order Order
    // gives is a stable sort, which keeps any part of a list in the order the whole has.
    const std::size_t walked = run.walk_end - run.walk_first;
    const Entry* const entries = now.entries.data() + run.entries_first;
    const std::uint32_t first = entries[from].kept_before;
    const std::uint32_t end = to < run.entries_end - run.entries_first
                                  ? entries[to].kept_before
                                  : static_cast<std::uint32_t>(walked);
    run.first = now.words.size();
    for (std::size_t k = run.walk_first; k < run.walk_end; ++k)
        if (now.walked[k].read >= first && now.walked[k].read < end)
            now.words.push_back(now.walked[k]);
    run.end = now.words.size();
    now.runs.push_back(std::move(run));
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
    const auto first = itsNow.walked.begin() + static_cast<std::ptrdiff_t>(run.walk_first);
    for (std::size_t i = run.walk_first + 1; i < run.walk_end; ++i) {
        const Word word = itsNow.walked[i];
        const auto at = first + static_cast<std::ptrdiff_t>(i - run.walk_first);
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
    const std::size_t count = run.walk_end - run.walk_first;
    const std::size_t before_count = before.walk_end - before.walk_first;
    // The run before's words in the order read.
    std::vector<Word>& read = itsRead;
    read.assign(before_count, Word{});
    for (std::size_t k = before.walk_first; k < before.walk_end; ++k)
        read[itsBefore.walked[k].read] = itsBefore.walked[k];
    // Where the shared words start: the run's first word among those the run before read,
    // or the run before's first word among the run's (the run starts a block later or
    // sooner), then as many as go on alike.
    const auto same = [&](std::size_t now, std::size_t then) {
        return now_word(itsNow.walked[run.walk_first + now]) == before_word(read[then]);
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
    const auto run_first = itsNow.walked.begin() + static_cast<std::ptrdiff_t>(run.walk_first);
    const auto run_end = itsNow.walked.begin() + static_cast<std::ptrdiff_t>(run.walk_end);
    std::vector<Word>& ordered = itsOrdered;
    ordered.clear();
    for (std::size_t k = before.walk_first; k < before.walk_end; ++k) {
        const std::uint32_t then = itsBefore.walked[k].read;
        if (then >= from_before && then < from_before + shared)
            ordered.push_back(
                *(run_first + static_cast<std::ptrdiff_t>(then - from_before + from_now)));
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
