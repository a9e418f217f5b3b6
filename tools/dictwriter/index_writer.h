// index_writer.h: lays out the index file (".ndx"): the descriptor table in block 0,
// word-block indexes of front-coded entries (with long posting lists spilling into
// continuation blocks), and raw tables (key tables, friends matrices). finish() scrambles
// the descriptor and every word-index block exactly as the engine descrambles them. An
// index that ends with a long entry is followed by an empty block outside every index,
// so that its continuation chain ends there whatever is written next.
#pragma once
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "engine/word_rule.h"

namespace dictwriter {

// One word entry of a word-block index: either opaque data (the "hw" index: the two
// numbers of the entry) or a posting list (sorted ascending, distinct, not empty).
struct WordRecord {
    std::string word;
    std::string data;                     // used when postings is empty
    std::vector<std::uint32_t> postings;  // written as first value, then differences
};

class IndexWriter {
public:
    // rules: those the words are written by (which of them fit an index).
    explicit IndexWriter(const WordRules& rules);
    ~IndexWriter();

    // Lays out a word-block index at the next free block; words must already be in the
    // engine's loose order. *offsets gets the index offset of each word's entry. Fails
    // for an empty or over-long (80+ bytes) word, unsorted postings, a 21st index or a
    // code that is not two characters.
    bool add_word_index(const std::string& code, const std::vector<WordRecord>& words,
                        std::vector<std::uint32_t>* offsets, std::string* error);

    // The same a word at a time, so that a big index's records are never all held at once:
    // begin_word_index, then add_word for each word in order (*offset gets its entry's
    // offset), then end_word_index. The bytes are those add_word_index lays out. A failed
    // step leaves the index unfinished: the writer is then given up.
    bool begin_word_index(const std::string& code, std::string* error);
    bool add_word(const WordRecord& record, std::uint32_t* offset, std::string* error);
    void end_word_index();

    // Stores a table's bytes, unscrambled, at the next free block.
    bool add_table(const std::string& code, const std::vector<std::uint8_t>& bytes,
                   std::string* error);

    // A descriptor entry that names no bytes of the file (start and end 0) and records
    // value in its third number, as the word rule is recorded.
    bool add_setting(const std::string& code, std::uint32_t value, std::string* error);

    // The whole file: descriptor written, word blocks scrambled. Made in place of the
    // layout, which is given up: an index of tens of megabytes is never held twice.
    std::vector<std::uint8_t> finish() &&;

    // Or the file written to path as it is laid out, a megabyte at a time, so that it is
    // never held whole: called before anything is added. finish_file then writes the rest and
    // the descriptor; the bytes are those finish() gives. False with *error when the file
    // cannot be written.
    bool write_to(const std::string& path, std::string* error);
    bool finish_file(std::string* error);

    // The bytes of the file so far.
    std::uint64_t size() const { return itsWritten + itsFile.size(); }

    // Number of blocks of the index code (0 when absent), for tests.
    std::uint32_t block_count(const std::string& code) const;

private:
    struct Descriptor {
        std::string code;
        std::uint32_t start;
        std::uint32_t end;
        std::uint32_t key_length;
        bool scrambled;
    };
    class Layout;
    bool add_descriptor(const std::string& code, std::string* error);
    void put_descriptors(std::uint8_t* block) const;
    bool is_scrambled(std::uint32_t block) const;
    void write_out(std::size_t at_least);
    // The bytes after what was written out, whole blocks; all of the file unless written to
    // a path.
    WordRules itsRules;
    std::vector<std::uint8_t> itsFile;
    std::FILE* itsOut = nullptr;
    std::string itsPath;
    std::uint64_t itsWritten = 0; // bytes written out before itsFile's
    bool itsWriteFailed = false;
    // The word index being laid out, between begin_word_index and end_word_index.
    std::unique_ptr<Layout> itsLayout;
    std::string itsCode;
    std::uint32_t itsStart = 0;
    std::uint32_t itsKeyLength = 0;
    bool itsEndsLong = false;
    std::vector<Descriptor> itsDescriptors;
    std::vector<std::uint32_t> itsPads;     // empty blocks after indexes ending long
};

} // namespace dictwriter
