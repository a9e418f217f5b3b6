// block_heads.h: the first word of every word block of one index, kept in memory, so that
// the binary search for a word's block compares words on the heap instead of reading a block
// of the index file at each step. Each step of that search would otherwise touch a page of
// the mapped file far from the last one, and most of a large index would stay resident.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

class BlockHeads {
public:
    BlockHeads(std::uint32_t first, std::uint32_t last, std::uint32_t block_size)
        : itsFirst(first), itsLast(last), itsBlockSize(block_size)
    {
    }

    std::uint32_t first_block() const { return itsFirst; }
    std::uint32_t last_block() const { return itsLast; }
    std::uint32_t block_size() const { return itsBlockSize; }
    // Adds the next word block (numbers rise) with its first word, null when it holds none.
    void add(std::uint32_t block, const char* head, std::size_t length);
    // Gives back the room the arrays were grown with.
    void done();

    // Block n of the range when it is a word block, else the first word block after it;
    // kNoBlock when none follows.
    std::uint32_t word_block_at(std::uint32_t n) const;
    // The nearest word block before b, not below first; kNoBlock when none.
    std::uint32_t word_block_before(std::uint32_t b, std::uint32_t first) const;
    // The first word of word block b (0-terminated); null when the block holds no entry.
    const char* head(std::uint32_t b) const;

    // Heap bytes the heads take.
    std::size_t bytes() const;

private:
    static constexpr std::uint32_t kNoWord = 0xFFFFFFFFu;
    // The position in itsBlocks of the first word block not before n.
    std::size_t position(std::uint32_t n) const;

    std::uint32_t itsFirst;
    std::uint32_t itsLast;
    std::uint32_t itsBlockSize;
    std::vector<std::uint32_t> itsBlocks; // the word blocks, rising
    std::vector<std::uint32_t> itsWords;  // where each one's first word starts in itsArena
    std::vector<char> itsArena;           // the first words, each ended by a 0
};
