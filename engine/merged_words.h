// merged_words.h: the words of several dictionaries as one list, as a window that searches
// them together types ahead in it: UTF-8 (a dictionary written in the code page has its words
// converted), in the order of ICU's root collation, each word once (words the collation holds
// equal, such as the same word composed and decomposed, are one). The list keeps its words
// and their sort keys packed in buffers, and is built a dictionary at a time: from words
// given, or from the words a dictionary's type-ahead lists around a text, read without an
// item or a string of each (a set's type-ahead asks every member at each key, and keeps the
// buffers from key to key).
#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

class Dictionary;
class WordRules;

// A dictionary's word as UTF-8: a kUnicode dictionary's as it is, a code page's converted.
std::string WordAsUtf8(const std::string& word, bool utf8);

// words sorted in the root collation's order (composed and decomposed text alike), each
// once: the lists a window over several dictionaries shows of their words.
void SortWordsOnce(std::vector<std::string>* words);

// The words several dictionaries' type-ahead lists around a typed text, merged as a set's
// window lists them at every key: each word once in the root collation's order, the typed
// text's place found at its first level (letters alone), got without a sort key of each word
// or a sort of them all. Each dictionary's words are kept as a run in its index's order, put
// in the root collation's order (a run mostly is in it already: it is only checked then, word
// against word), and the list around the text is taken from the runs' fronts, a word at a
// time, with the collator comparing the words met. The buffers stay from key to key, and so
// does what each dictionary's index walk read at the key before: a key that adds or takes
// away a letter mostly lists words of the blocks read then. When the walk around the new
// text would read only blocks read then (its start and its end, found by the index's own
// comparison, among them), the run is those of the words read then, in the order found then,
// and the index is not read; else the words the new run shares with the run before keep the
// order found then.
class MergedTypedWords {
public:
    MergedTypedWords();
    ~MergedTypedWords();
    MergedTypedWords(const MergedTypedWords&) = delete;
    MergedTypedWords& operator=(const MergedTypedWords&) = delete;

    // Reads the words of dictionary's index code around text (in the dictionary's rule), those
    // its CollectTypedHits lists, as UTF-8, as the next run. None when the index has no words
    // around a text, or a read fault stops the reading (the dictionary keeps the fault).
    void AddTyped(Dictionary& dictionary, const char* text, const char* code);
    // Empties the runs and keeps the buffers; the runs emptied stay for the next AddTyped of
    // each dictionary to take their words or their order from.
    void Clear();
    // The words around text: up to before of those that sort before it at the collation's
    // first level (letters alone: "Cat" and "cat" alike), then from there on, count words in
    // all at most. Of the words the collation holds equal, the first merged is kept.
    std::vector<std::string> Around(const std::string& text, std::size_t before,
                                    std::size_t count) const;

private:
    // Where a word lies in the text buffer, and its place in its walk's reading.
    struct Word {
        std::uint32_t at;
        std::uint32_t size;
        std::uint32_t read;
    };
    // An entry an index walk read: its word as the index holds it (in the raw buffer, ended
    // by a 0 byte), its block, and how many of the walk's words were kept before it (an
    // empty word is left out).
    struct Entry {
        std::uint32_t raw;
        std::uint32_t block;
        std::uint32_t kept_before;
    };
    // An end of a block that the walk met, after entries of its entries.
    struct BlockEnd {
        std::uint32_t entries;
        std::uint32_t block;
    };
    // A dictionary's run: the words listed, words[first, end); and the walk of its index they
    // were taken from (at this key or one before): its words in the root order,
    // walked[walk_first, walk_end), its entries and block ends, text and raw bytes.
    struct Run {
        std::size_t first;
        std::size_t end;
        std::size_t walk_first;
        std::size_t walk_end;
        std::size_t entries_first;
        std::size_t entries_end;
        std::size_t ends_first;
        std::size_t ends_end;
        std::size_t text_first;
        std::size_t text_end;
        std::size_t raw_first;
        std::size_t raw_end;
        std::uint64_t dictionary; // its Serial()
        std::string code;
        bool from_first; // the walk began at the index's first block
        bool to_end;     // and ended where its word blocks end
        bool whole;      // it met no block without entries: its words may be taken again
    };
    // The words of a key: every run's words, each run in the root order.
    struct Runs {
        std::string text; // the words as UTF-8, one after another
        std::string raw;  // the same as the indexes hold them, each ended by a 0 byte
        std::vector<Word> words;
        std::vector<Word> walked;
        std::vector<Entry> entries;
        std::vector<BlockEnd> ends;
        std::vector<Run> runs;
        void clear()
        {
            text.clear();
            raw.clear();
            words.clear();
            walked.clear();
            entries.clear();
            ends.clear();
            runs.clear();
        }
    };
    // Appends a word to the walk being read, whose first word is walked[walk_first]; an
    // empty one is left out.
    void Append(std::string_view word, std::size_t walk_first);
    // Reads the run of dictionary around text from its index; false when it has no words.
    bool Read(Dictionary& dictionary, const char* text, const char* code);
    // The run of dictionary around text as the entries [from, to) of before's walk, of the
    // key before: true when the walk around text reads those and no other (from and to then
    // set). Words compare by rules, the dictionary's own.
    bool Within(const Run& before, const char* text, const WordRules& rules, std::size_t* from,
                std::size_t* to) const;
    // Makes the run of the entries [from, to) of before's walk: its walk, words and order
    // taken over.
    void Slice(const Run& before, std::size_t from, std::size_t to);
    // Puts the words of the run read last in the root collation's order.
    void Order(const Run& run);
    // The same from the order of before, a run of the key before, when the two runs share
    // words read one after another: true when done so.
    bool OrderAfter(const Run& run, const Run& before);
    std::string_view At(std::size_t word) const
    {
        return std::string_view(itsNow.text.data() + itsNow.words[word].at,
                                itsNow.words[word].size);
    }

    Runs itsNow;                  // this key's
    Runs itsBefore;               // the key before's
    std::vector<Word> itsRead;    // a run's words in the order read, while it is ordered
    std::vector<Word> itsOrdered; // and in the root order
};
