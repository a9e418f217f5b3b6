// dictionary.h: Dictionary, one open dictionary pair (".cmp" data, ".ndx" index) as an
// object. It owns its files, the word rule and the order its words were written by, and
// every buffer its searches use: the block cache, the decoded words, the entry buffers, the
// merge buffers and the query's state. Any number may be open and asked at once; each call
// answers from its own dictionary.
//
// A read fault (a file cut or written over after it opened, damage the open-time checks did
// not see) never ends the process: the call returns its empty answer, and the dictionary
// keeps the fault (Fault()), tells it once to its fault listener and answers nothing more.
// Its owner tells the user and closes it.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <new>
#include <string>
#include <string_view>
#include <vector>

#include "engine/word_rule.h"

class Collation;
class RWOrdered;
struct NeighbourWalk;
struct ResultList;
struct DictionaryState;

// What went wrong reading a dictionary: the file, the byte where the read or the damage was
// met, and what was wrong there.
struct DictionaryFault {
    std::string file;
    std::uint64_t offset = 0;
    std::string what;

    // "demo.ndx, byte 5120: word entry runs past its block"
    std::string Describe() const;
};

class Dictionary {
public:
    // Opens the pair base_name (as given, else under directory: datafiles.h,
    // DataFilesPresent) and runs the open-time checks (pair_check.h). Null when it cannot
    // be opened or is refused, with *problem naming the file and what is wrong. Each of
    // search_codes (the index codes of a description's search types) must be an index of
    // the pair.
    static std::unique_ptr<Dictionary> Open(const char* directory, const char* base_name,
                                            const std::vector<std::string>& search_codes,
                                            std::string* problem);
    static std::unique_ptr<Dictionary> Open(const char* directory, const char* base_name,
                                            std::string* problem)
    {
        return Open(directory, base_name, {}, problem);
    }

    // A dictionary with no pair open: for the tools and tests that open pairs in it through
    // the engine's insides (datafiles.h, DataFilesPresent) without the open-time checks.
    static std::unique_ptr<Dictionary> Unopened();

    ~Dictionary();
    Dictionary(const Dictionary&) = delete;
    Dictionary& operator=(const Dictionary&) = delete;

    // A number no other Dictionary made in this process has: what a caller kept of this
    // one is known to be its, not one's opened since at the same address (a dictionary
    // converted again and reopened).
    std::uint64_t Serial() const { return itsSerial; }

    // The paths the files were opened under.
    const std::string& DataPath() const;
    const std::string& IndexPath() const;
    // The rule and the order (a language's number, 0 for loose order) its words were
    // written by, and both as the value the routines that compare and key its words take.
    WordRule Rule() const;
    std::uint32_t Order() const;
    const WordRules& Rules() const;

    // The first read fault met, or null while none was. Once there is one, every call
    // returns its empty answer without reading.
    const DictionaryFault* Fault() const;
    // Called once, with the fault, when the first one is met (inside the call that met
    // it: a listener must not close the dictionary there).
    void SetFaultListener(std::function<void(const DictionaryFault&)> listener);

    // Index offset of the "hw" entry whose word equals word ('['-parts aside), 0 when
    // there is none (the entry's position that EntryText and ExpandEntry take).
    std::uint32_t LookUpWord(const char* word);

    // The word of the entry-word index "va" that typed text names: the text with its letters
    // lower-cased by the word rule (as the index files words), else the text as typed, else
    // the first word of the index that differs from it only in the case of its letters;
    // under the word rule kUnicode then the first word loosely equal to it (accents and
    // marks aside). Empty when the index holds none of them (or the pair has no "va").
    std::string TypedEntryWord(const char* text);

    // Hit collection for typed text: the words of the index index_code around text (the
    // browse scan), as plain words in the index's order. A new collection of WordItems that
    // the caller owns (items and collection); empty for an empty text or an index the pair
    // does not have.
    RWOrdered* CollectTypedHits(const char* text, const char* index_code);
    // The same words, each given to each as it is read (in the dictionary's own encoding,
    // valid during the call only), with no item made for it: for a list that merges several
    // dictionaries' words at every key. False after a read fault: the words given before it
    // are then the caller's to drop. each must not ask this dictionary again: the word it is
    // given is rebuilt in the dictionary's own buffer, which another call writes over.
    bool ForEachTypedWord(const char* text, const char* index_code,
                          const std::function<void(std::string_view)>& each);
    // The same, each word given with its index block and the walk's course told (wordindex.h,
    // NeighbourWalk): for a list that finds a later text's words among those read here.
    bool ForEachTypedWord(const char* text, const char* index_code, NeighbourWalk* walk);

    // The boolean query (query.h, RunQuery) on this dictionary: a new list the caller owns,
    // null for a syntax error; current is what the term "%" copies (may be null).
    ResultList* RunQuery(const char* query_text, const ResultList* current = nullptr);
    // What index_code finds for word taken whole (query.h, eval_word): a new list.
    ResultList* EvalWord(const char* index_code, const char* word);
    // The entry display's word scans (scan.h): the caller's list filled.
    std::int16_t ScanWords(ResultList* list, const char* word, const char* index_code);
    std::int16_t ScanWordsPair(ResultList* list, const char* word, const char* index_code);
    // A finished list's words as WordItems (worditem.h, CollectHits).
    long CollectHits(ResultList* list, std::int16_t plain_words, RWOrdered* into,
                     long* all_items = nullptr);
    RWOrdered* CollectHits(ResultList* list, std::int16_t plain_words);

    // The text of the "hw" entry at position (its field stream, or a record's bytes): empty
    // when there is none. EntryBlockDamaged then tells whether the block it lies in did
    // not decode whole.
    std::string EntryText(std::uint32_t position);
    bool EntryBlockDamaged();
    // The blocks first..last of a word-block index; false when it has none.
    bool IndexBlockRange(const char* index_code, std::uint32_t* first, std::uint32_t* last);

    // Runs call (any of the engine's calls, given this dictionary's state) and gives its
    // answer; a read fault gives otherwise. For the tools, tests and benchmarks that reach
    // below the calls above.
    template <typename Call, typename Answer>
    Answer Ask(Call&& call, Answer otherwise);
    template <typename Call>
    void Ask(Call&& call);

    DictionaryState& State() { return *itsState; }

private:
    Dictionary();
    // Keeps the fault and tells the listener, the first time.
    void Damaged(const DictionaryFault& fault);

    std::unique_ptr<DictionaryState> itsState;
    std::uint64_t itsSerial;
    std::unique_ptr<DictionaryFault> itsFault;
    std::function<void(const DictionaryFault&)> itsListener;
};

template <typename Call, typename Answer>
Answer Dictionary::Ask(Call&& call, Answer otherwise)
{
    if (itsFault)
        return otherwise;
    try {
        return call();
    } catch (const DictionaryFault& fault) {
        Damaged(fault);
    } catch (const std::bad_alloc&) {
        Damaged(DictionaryFault{IndexPath(), 0, "out of memory"});
    }
    return otherwise;
}

template <typename Call>
void Dictionary::Ask(Call&& call)
{
    Ask(
        [&] {
            call();
            return true;
        },
        false);
}

// Throws a read fault about the dictionary: its index or its data file, at offset.
[[noreturn]] void index_fault(const DictionaryState& dictionary, std::uint64_t offset,
                              const std::string& what);
[[noreturn]] void data_fault(const DictionaryState& dictionary, std::uint64_t offset,
                             const std::string& what);
