// dictionary.cpp: the dictionary object: its open, its fault and its calls.
#include "engine/dictionary.h"

#include <sys/stat.h>

#include <atomic>
#include <cstring>
#include <memory>
#include <string>
#include <utility>

#include "engine/datafiles.h"
#include "engine/decoded_words.h"
#include "engine/dictionary_state.h"
#include "engine/engine.h"
#include "engine/entrytext.h"
#include "engine/pair_check.h"
#include "engine/query.h"
#include "engine/resultlist.h"
#include "engine/scan.h"
#include "engine/word_order.h"
#include "engine/word_rule.h"
#include "engine/wordindex.h"
#include "engine/worditem.h"
#include "vkocoll/ordered.h"

namespace {

// What a passed check was made on: the two files as they were, and the codes required. A
// program switches among its dictionaries and their picture, table and sound sets all the
// time; an unchanged pair is not checked again.
std::string CheckedState(const DictionaryState& dictionary,
                         const std::vector<std::string>& search_codes)
{
    // The state is, for each file, its path, inode, size and modification time in seconds and
    // nanoseconds, then every code followed by a comma; a replaced or rewritten file changes it.
    std::string state;
    for (const std::string* path : {&data_file_path(dictionary), &index_file_path(dictionary)}) {
        struct stat info {};
        // An empty state means a file could not be stat'ed; callers neither match nor store it, so
        // the pair is checked in full.
        if (stat(path->c_str(), &info) != 0)
            return std::string();
        state += *path + '\n' + std::to_string(info.st_ino) + ' ' + std::to_string(info.st_size) +
                 ' ' + std::to_string(info.st_mtim.tv_sec) + '.' +
                 std::to_string(info.st_mtim.tv_nsec) + '\n';
    }
    // The codes are joined in the order given, so the same codes in another order make a different
    // state and a fresh check.
    for (const std::string& code : search_codes)
        state += code + ',';
    return state;
}

// The checks passed while the program runs, as CheckedState gives them; a memo of facts
// about files, shared by every dictionary.
std::vector<std::string>& PassedChecks()
{
    // A function-local static: one list for the whole process, kept until exit and never emptied.
    static std::vector<std::string> passed;
    return passed;
}

// Opens the pair into the dictionary and checks it; false with *problem.
bool OpenChecked(DictionaryState& dictionary, const char* directory, const char* base_name,
                 const std::vector<std::string>& search_codes, std::string* problem)
{
    // A nonzero answer means the files could not be opened; the problem text is already set there.
    if (DataFilesPresent(dictionary, directory, base_name, problem) != 0)
        return false;
    const std::string state = CheckedState(dictionary, search_codes);
    std::vector<std::string>& passed = PassedChecks();
    // A state matching a stored one skips check_open_pair entirely.
    for (const std::string& known : passed)
        if (!state.empty() && known == state)
            return true;
    if (!check_open_pair(dictionary, problem, search_codes))
        return false;
    // At most 64 states are kept; once full, further passing pairs are checked again on every
    // open.
    if (!state.empty() && passed.size() < 64)
        passed.push_back(state);
    return true;
}

} // namespace

std::string DictionaryFault::Describe() const
{
    return file + ", byte " + std::to_string(offset) + ": " + what;
}

Dictionary::Dictionary() : itsState(std::make_unique<DictionaryState>())
{
    // The counter is atomic, so dictionaries made on several threads still get distinct serials;
    // the first one made gets 1.
    static std::atomic<std::uint64_t> made{0};
    itsSerial = ++made;
}

Dictionary::~Dictionary() = default;

std::unique_ptr<Dictionary> Dictionary::Unopened()
{
    return std::unique_ptr<Dictionary>(new Dictionary);
}

std::unique_ptr<Dictionary> Dictionary::Open(const char* directory, const char* base_name,
                                             const std::vector<std::string>& search_codes,
                                             std::string* problem)
{
    // new is used because the constructor is private and std::make_unique could not reach it.
    std::unique_ptr<Dictionary> dictionary(new Dictionary);
    std::string why;
    // Running the open inside Ask turns a read fault or an allocation failure during the checks
    // into false instead of an exception.
    const bool opened = dictionary->Ask(
        [&] {
            return OpenChecked(*dictionary->itsState, directory, base_name, search_codes, &why);
        },
        false);
    // A fault met during the open replaces whatever the check wrote, as the more exact account.
    if (const DictionaryFault* fault = dictionary->Fault())
        why = fault->Describe();
    // problem is cleared on success, so a caller can reuse one string across opens.
    if (problem != nullptr)
        *problem = opened ? std::string() : why;
    return opened ? std::move(dictionary) : nullptr;
}

const std::string& Dictionary::DataPath() const
{
    return itsState->files.data_path;
}

const std::string& Dictionary::IndexPath() const
{
    return itsState->files.index_path;
}

WordRule Dictionary::Rule() const
{
    return itsState->rules.rule();
}

std::uint32_t Dictionary::Order() const
{
    return itsState->rules.language();
}

const WordRules& Dictionary::Rules() const
{
    return itsState->rules;
}

const DictionaryFault* Dictionary::Fault() const
{
    return itsFault.get();
}

void Dictionary::SetFaultListener(std::function<void(const DictionaryFault&)> listener)
{
    itsListener = std::move(listener);
}

void Dictionary::Damaged(const DictionaryFault& fault)
{
    // Only the first fault is kept; later ones are dropped and the listener is not told again.
    if (itsFault)
        return;
    itsFault = std::make_unique<DictionaryFault>(fault);
    if (itsListener)
        itsListener(*itsFault);
}

std::uint32_t Dictionary::LookUpWord(const char* word)
{
    // A null word answers 0 without entering Ask.
    if (word == nullptr)
        return 0;
    return Ask([&] { return entry_offset(*itsState, word, kBlockSize); }, std::uint32_t{0});
}

std::string Dictionary::TypedEntryWord(const char* text)
{
    if (text == nullptr || *text == 0)
        return std::string();
    return Ask([&] { return typed_entry_word(*itsState, text); }, std::string());
}

namespace {

// Whether typed text has words around it in the index code: only an index of word blocks has,
// not the head words, the key tables or the friends matrices, nor a code the pair does not
// hold.
bool HasWordsAround(const char* text, const char* code)
{
    if (text == nullptr || *text == 0)
        return false;
    // A routine row with a search routine and no key routine marks a word-block index; an unknown
    // code gives null and so false.
    const RoutineRow* row = lookup_routine(code);
    return row != nullptr && row->search != nullptr && row->key == nullptr;
}

} // namespace

RWOrdered* Dictionary::CollectTypedHits(const char* text, const char* index_code)
{
    auto hits = std::make_unique<RWOrdered>();
    // A null index code means the entry-word index "va".
    const char* code = index_code != nullptr ? index_code : "va";
    if (!HasWordsAround(text, code))
        return hits.release();
    const bool whole = Ask(
        [&] {
            ResultList words;
            // A nonzero answer from the neighbour listing means words were found; they are
            // collected as plain words (1).
            if (list_neighbours(*itsState, &words, text, code, kBlockSize) != 0)
                ::CollectHits(*itsState, &words, 1, hits.get());
            return true;
        },
        false);
    // Items collected before a fault go: a damaged index lists nothing.
    if (!whole)
        hits->clearAndDestroy();
    return hits.release();
}

bool Dictionary::ForEachTypedWord(const char* text, const char* index_code,
                                  const std::function<void(std::string_view)>& each)
{
    const char* code = index_code != nullptr ? index_code : "va";
    // Nothing to walk is not a fault, so this answers true with no word given.
    if (!HasWordsAround(text, code))
        return true;
    return Ask(
        [&] {
            // The browse scan's entries, each word as the walk rebuilds it.
            neighbour_words(*itsState, text, code, kBlockSize, each);
            return true;
        },
        false);
}

bool Dictionary::ForEachTypedWord(const char* text, const char* index_code, NeighbourWalk* walk)
{
    const char* code = index_code != nullptr ? index_code : "va";
    if (!HasWordsAround(text, code))
        return true;
    return Ask(
        [&] {
            neighbour_words(*itsState, text, code, kBlockSize, walk);
            return true;
        },
        false);
}

ResultList* Dictionary::RunQuery(const char* query_text, const ResultList* current)
{
    // ::RunQuery replaces found with the new list it makes; found still equal to current
    // afterwards means no new list was made.
    ResultList* found = const_cast<ResultList*>(current);
    const bool ran = Ask(
        [&] {
            ::RunQuery(*itsState, &found, query_text);
            return true;
        },
        false);
    if (!ran || found == current) {
        // A fault, or a query nested too deep: nothing found, and the caller's list stays
        // its own.
        return ran ? nullptr : new ResultList;
    }
    return found;
}

ResultList* Dictionary::EvalWord(const char* index_code, const char* word)
{
    // The unique_ptr holds what eval_word returns; a fault or a null answer becomes a new empty
    // list, so the caller always gets a list to own.
    std::unique_ptr<ResultList> found(Ask([&] { return eval_word(*itsState, index_code, word); },
                                          static_cast<ResultList*>(nullptr)));
    return found ? found.release() : new ResultList;
}

std::int16_t Dictionary::ScanWords(ResultList* list, const char* word, const char* index_code)
{
    // The list is reset before the scan, so after a fault it holds no words from an earlier use.
    list->reset();
    return Ask([&] { return ::ScanWords(*itsState, list, word, index_code, kBlockSize); },
               std::int16_t{0});
}

std::int16_t Dictionary::ScanWordsPair(ResultList* list, const char* word, const char* index_code)
{
    list->reset();
    return Ask([&] { return ::ScanWordsPair(*itsState, list, word, index_code, kBlockSize); },
               std::int16_t{0});
}

long Dictionary::CollectHits(ResultList* list, std::int16_t plain_words, RWOrdered* into,
                             long* all_items)
{
    // Zeroed before the call, so a fault leaves the count at 0 rather than a stale value.
    if (all_items != nullptr)
        *all_items = 0;
    return Ask([&] { return ::CollectHits(*itsState, list, plain_words, into, all_items); }, 0L);
}

RWOrdered* Dictionary::CollectHits(ResultList* list, std::int16_t plain_words)
{
    // The caller owns the collection; the count of items added is dropped.
    auto* collection = new RWOrdered;
    CollectHits(list, plain_words, collection);
    return collection;
}

std::string Dictionary::EntryText(std::uint32_t position)
{
    return Ask(
        [&] {
            std::uint32_t length = 0;
            const char* text = entry_text_bounded(*itsState, position, kBlockSize, &length);
            // The text points into the dictionary's entry buffer, which the next read writes over,
            // so it is copied out with its bounded length.
            return std::string(text, length);
        },
        std::string());
}

bool Dictionary::EntryBlockDamaged()
{
    return Ask([&] { return entry_block_damaged(*itsState); }, false);
}

bool Dictionary::IndexBlockRange(const char* index_code, std::uint32_t* first,
                                 std::uint32_t* last)
{
    *first = 1;
    *last = 0;
    // The preset range has first greater than last, so it reads as empty when the index has no
    // blocks or a fault ends the call.
    return Ask([&] { return index_block_range(*itsState, index_code, kBlockSize, first, last); },
               false);
}
