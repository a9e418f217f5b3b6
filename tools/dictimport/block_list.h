// block_list.h: BlockList, a list kept in blocks of half a mebibyte, each given back once the
// elements in it are done with. A block is large enough for the heap to give it pages of its
// own (tools/dictimport.cpp), which go back to the system when it is freed: a conversion's
// entries, written one after another, so give back their room as they go, where one vector
// would hold all of it until the last is written.
#pragma once
#include <algorithm>
#include <cstddef>
#include <vector>

namespace dictimport {

template <typename T> class BlockList {
public:
    static constexpr std::size_t kPerBlock = std::max<std::size_t>(1, (512u << 10) / sizeof(T));

    std::size_t size() const { return count; }
    bool empty() const { return count == 0; }

    T& operator[](std::size_t at) { return blocks[at / kPerBlock][at % kPerBlock]; }
    const T& operator[](std::size_t at) const { return blocks[at / kPerBlock][at % kPerBlock]; }
    T& back() { return blocks.back().back(); }

    T& emplace_back()
    {
        if (count % kPerBlock == 0) {
            blocks.emplace_back();
            blocks.back().reserve(kPerBlock);
        }
        ++count;
        return blocks.back().emplace_back();
    }

    // The element at and all before it are done with: the block that ends with it is freed.
    // The list's size stays; those elements are not to be read again.
    void done_through(std::size_t at)
    {
        if ((at + 1) % kPerBlock == 0 || at + 1 == count)
            std::vector<T>().swap(blocks[at / kPerBlock]);
    }

private:
    std::vector<std::vector<T>> blocks;
    std::size_t count = 0;
};

} // namespace dictimport
