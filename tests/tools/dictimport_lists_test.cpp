// The converter's lists that hold many small things in a few large blocks: strings end to end
// (StringList), and a list in blocks given back once done with (BlockList).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tools/dictimport/block_list.h"
#include "tools/dictimport/string_list.h"

namespace {

TEST(DictimportStringList, GivesBackEachStringByItsNumber)
{
    dictimport::StringList list;
    // Empty strings first, between and last, and enough bytes for the block to grow.
    const std::vector<std::string> strings = {"", "a", "", "bc", std::string(5000, 'x'), "d", ""};
    for (const std::string& text : strings)
        list.push_back(text);
    ASSERT_EQ(list.size(), strings.size());
    for (std::size_t n = 0; n < strings.size(); ++n)
        EXPECT_EQ(list[n], strings[n]) << n;
}

// Each element is found by its number across the blocks' edges; the blocks done with are
// freed, and the block of an element not yet done with, and those after it, are left whole.
TEST(DictimportBlockList, FindsElementsAcrossBlocksAndFreesThoseDone)
{
    using List = dictimport::BlockList<std::string>;
    const std::size_t count = 2 * List::kPerBlock + 5;
    List list;
    EXPECT_TRUE(list.empty());
    for (std::size_t n = 0; n < count; ++n) {
        list.emplace_back() = "s" + std::to_string(n);
        ASSERT_EQ(list.back(), "s" + std::to_string(n));
    }
    ASSERT_EQ(list.size(), count);
    for (std::size_t n = 0; n < count; ++n)
        ASSERT_EQ(list[n], "s" + std::to_string(n)) << n;

    // Done with each element in turn: the next one, in the same block or the next, is whole.
    for (std::size_t n = 0; n + 1 < count; ++n) {
        list.done_through(n);
        ASSERT_EQ(list[n + 1], "s" + std::to_string(n + 1)) << n;
    }
    list.done_through(count - 1);
    EXPECT_EQ(list.size(), count);
}

} // namespace
