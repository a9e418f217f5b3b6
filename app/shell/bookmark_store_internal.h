// bookmark_store_internal.h: what the sources of the bookmark store share: bookmark_store.cpp
// reads and writes the file, bookmark_merge.cpp takes in what another program saved into it.
// Nothing outside them includes this header.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "app/shell/bookmark_store.h"

namespace bookmarkfile {

// The folder line's mark, and a bookmark's folder path at the top level.
inline constexpr char kTopLevelMark[] = "<>";

// The line the file holds for entry (without its line end).
std::string line_of(const BMItem& entry);

// The non-empty '/'-separated parts of a path.
std::vector<std::string> parts_of(const std::string& path);

// Calls visit(entry) for each entry of level and below, folders before their contents.
template <typename Visit>
void for_each_entry(const std::vector<std::unique_ptr<BMItem>>& level, Visit visit)
{
    std::vector<BMItem*> pending;
    for (auto it = level.rbegin(); it != level.rend(); ++it)
        pending.push_back(it->get());
    while (!pending.empty()) {
        BMItem* entry = pending.back();
        pending.pop_back();
        visit(*entry);
        for (auto it = entry->children.rbegin(); it != entry->children.rend(); ++it)
            pending.push_back(it->get());
    }
}

} // namespace bookmarkfile
