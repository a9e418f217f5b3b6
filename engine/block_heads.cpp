// block_heads.cpp: the first words of an index's word blocks.
#include "engine/block_heads.h"

#include <algorithm>

#include "engine/datafiles.h"

void BlockHeads::add(std::uint32_t block, const char* head, std::size_t length)
{
    // Blocks are kept in call order, and position() binary-searches them, so callers must add them
    // rising.
    itsBlocks.push_back(block);
    if (head == nullptr) {
        itsWords.push_back(kNoWord);
        return;
    }
    // The offset is taken before the insert, so it points at this head's first byte.
    itsWords.push_back(static_cast<std::uint32_t>(itsArena.size()));
    itsArena.insert(itsArena.end(), head, head + length);
    // The 0 ends each head, so head() can hand out a pointer into the arena as a C string.
    itsArena.push_back(0);
}

void BlockHeads::done()
{
    itsBlocks.shrink_to_fit();
    itsWords.shrink_to_fit();
    itsArena.shrink_to_fit();
}

std::size_t BlockHeads::position(std::uint32_t n) const
{
    // For blocks {3,7,9}: n=7 gives 1, n=8 gives 2, and n=10 gives 3, which is past the end.
    return static_cast<std::size_t>(std::lower_bound(itsBlocks.begin(), itsBlocks.end(), n) -
                                    itsBlocks.begin());
}

std::uint32_t BlockHeads::word_block_at(std::uint32_t n) const
{
    const std::size_t at = position(n);
    return at < itsBlocks.size() ? itsBlocks[at] : kNoBlock;
}

std::uint32_t BlockHeads::word_block_before(std::uint32_t b, std::uint32_t first) const
{
    const std::size_t at = position(b);
    // With {3,7,9} and b=9, first=5 gives 7, but first=8 gives kNoBlock.
    if (at == 0 || itsBlocks[at - 1] < first)
        return kNoBlock;
    return itsBlocks[at - 1];
}

const char* BlockHeads::head(std::uint32_t b) const
{
    const std::size_t at = position(b);
    // Only an exact match has a head, so a number between word blocks yields null.
    if (at >= itsBlocks.size() || itsBlocks[at] != b || itsWords[at] == kNoWord)
        return nullptr;
    return itsArena.data() + itsWords[at];
}

std::size_t BlockHeads::bytes() const
{
    // Counts capacity rather than size, so room still reserved before done() is included.
    return sizeof *this + itsBlocks.capacity() * sizeof(std::uint32_t) +
           itsWords.capacity() * sizeof(std::uint32_t) + itsArena.capacity();
}
