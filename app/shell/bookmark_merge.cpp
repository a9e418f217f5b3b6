// bookmark_merge.cpp: a save's taking in of what another program saved into the bookmark file
// since this store last read or wrote it (one file shared by two containers). The file and the
// tree are compared line by line, each line as often as it stands: the lines the file holds more
// often than it did were added there, the ones it holds less often deleted there.
#include "app/shell/bookmark_store.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <utility>

#include "app/shell/bookmark_store_internal.h"

namespace {

using bookmarkfile::for_each_entry;
using bookmarkfile::kTopLevelMark;
using bookmarkfile::line_of;
using bookmarkfile::parts_of;

// How the lines of the file are told apart when the file is compared with the tree: an entry's
// line, and a line kept apart (not read as an entry, or cut for its depth), which may read the
// same as an entry's elsewhere.
std::string entry_key(const std::string& line)
{
    std::string key = "E";
    key += line;
    return key;
}
std::string apart_key(const std::string& line)
{
    std::string key = "A";
    key += line;
    return key;
}

// Why a line another program wrote is kept as it stands rather than read as an entry.
constexpr char kWrittenElsewhere[] = "written by another program, kept as it stands";

} // namespace

std::unordered_map<std::string, int> BookmarkStore::SyncedLines() const
{
    std::unordered_map<std::string, int> lines;
    for_each_entry(itsTopLevel, [&lines](const BMItem& entry) {
        ++lines[entry_key(line_of(entry))];
        for (const std::string& cut : entry.cutLines)
            ++lines[apart_key(cut)];
    });
    for (const std::string& cut : itsCutAtMainLevel)
        ++lines[apart_key(cut)];
    for (const UnreadBookmarkLine& unread : itsUnread)
        ++lines[apart_key(unread.text)];
    return lines;
}

bool BookmarkStore::TakeInChanges(std::FILE* current, std::string* why)
{
    // Most often the file is as this store last wrote it: nothing to take in.
    std::string bytes;
    char block[8192];
    for (std::size_t got; (got = std::fread(block, 1, sizeof block, current)) > 0;)
        bytes.append(block, got);
    if (std::ferror(current) != 0) {
        *why = "another program may have changed it, and it cannot be read now (" +
               std::string(std::strerror(errno)) + ")";
        return false;
    }
    if (bytes == itsSyncedText)
        return true;
    std::rewind(current);
    BookmarkStore file;
    if (file.ReadLines(current) != 1) {
        *why =
            "another program changed it, and it cannot be read now (" + file.itsReadProblem + ")";
        return false;
    }
    // What the other program added is in the file more often than at the last read or write
    // here; what it deleted, less often. A line counts as often as it stands in the file.
    const std::unordered_map<std::string, int> then = LinesOfText(itsSyncedText);
    const std::unordered_map<std::string, int> now = file.SyncedLines();
    std::unordered_map<std::string, int> added;
    std::unordered_map<std::string, int> deleted;
    const auto countIn = [](const std::unordered_map<std::string, int>& lines,
                            const std::string& line) {
        const auto it = lines.find(line);
        return it == lines.end() ? 0 : it->second;
    };
    for (const auto& [line, count] : now)
        if (const int before = countIn(then, line); before < count)
            added[line] = count - before;
    for (const auto& [line, count] : then)
        if (const int after = countIn(now, line); after < count)
            deleted[line] = count - after;
    // From here the file as it stands is what the tree was last compared with.
    itsSyncedText = std::move(bytes);
    if (!deleted.empty())
        DropDeletedElsewhere(deleted);
    if (!added.empty())
        AddAddedElsewhere(file, added);
    return true;
}

std::unordered_map<std::string, int> BookmarkStore::LinesOfText(const std::string& text)
{
    BookmarkStore read;
    if (!text.empty()) {
        // A text this store read or wrote: it reads back whole. fmemopen takes its buffer
        // without const, and only reads it in this mode.
        std::FILE* file = fmemopen(const_cast<char*>(text.data()), text.size(), "rb");
        if (file != nullptr) {
            read.ReadLines(file);
            std::fclose(file);
        }
    }
    return read.SyncedLines();
}

void BookmarkStore::DropDeletedElsewhere(std::unordered_map<std::string, int>& deleted)
{
    const auto take = [&deleted](const std::string& line) {
        const auto it = deleted.find(line);
        if (it == deleted.end() || it->second == 0)
            return false;
        --it->second;
        return true;
    };
    const auto dropLines = [&take](std::vector<std::string>& lines) {
        lines.erase(
            std::remove_if(lines.begin(), lines.end(),
                           [&take](const std::string& line) { return take(apart_key(line)); }),
            lines.end());
    };
    // Contents before their folders: a folder goes only when nothing is left in it (what was
    // added to it here stays, and keeps it).
    std::vector<BMItem*> entries;
    for_each_entry(itsTopLevel, [&entries](BMItem& entry) { entries.push_back(&entry); });
    for (auto it = entries.rbegin(); it != entries.rend(); ++it) {
        BMItem* entry = *it;
        dropLines(entry->cutLines);
        if (entry->isFolder && (!entry->children.empty() || !entry->cutLines.empty()))
            continue;
        if (take(entry_key(line_of(*entry))))
            Drop(entry);
    }
    dropLines(itsCutAtMainLevel);
    itsUnread.erase(std::remove_if(itsUnread.begin(), itsUnread.end(),
                                   [&take](const UnreadBookmarkLine& unread) {
                                       return take(apart_key(unread.text));
                                   }),
                    itsUnread.end());
}

void BookmarkStore::AddAddedElsewhere(const BookmarkStore& file,
                                      std::unordered_map<std::string, int>& added)
{
    const auto take = [&added](const std::string& line) {
        const auto it = added.find(line);
        if (it == added.end() || it->second == 0)
            return false;
        --it->second;
        return true;
    };
    std::unordered_map<std::string, BMItem*> folders; // by path, the first of each
    for_each_entry(itsTopLevel, [&folders](BMItem& entry) {
        if (entry.isFolder)
            folders.try_emplace(entry.path, &entry);
    });
    // The folder of that path, made (with the folders holding it) where there is none.
    const auto folderOf = [&](const std::string& path) -> BMItem* {
        BMItem* folder = nullptr;
        std::string sofar;
        for (const std::string& part : parts_of(path)) {
            sofar += (sofar.empty() ? "" : "/") + part;
            if (const auto known = folders.find(sofar); known != folders.end()) {
                folder = known->second;
                continue;
            }
            if (!NumberAvailable())
                return nullptr;
            auto made = std::make_unique<BMItem>();
            made->isFolder = true;
            made->path = sofar;
            made->name = part;
            folders.emplace(sofar, made.get());
            BMItem* parent = folder;
            folder = made.get();
            Place(std::move(made), parent);
        }
        return folder;
    };
    for_each_entry(file.itsTopLevel, [&](const BMItem& entry) {
        const std::string line = line_of(entry);
        if (!take(entry_key(line)))
            return;
        if (entry.isFolder) {
            // Made here with the folders holding it, or one of that path here takes its contents.
            if (folderOf(entry.path) != nullptr)
                return;
        } else {
            const bool atTop = entry.path.empty() || entry.path == kTopLevelMark;
            BMItem* folder = atTop ? nullptr : folderOf(entry.path);
            if ((atTop || folder != nullptr) && NumberAvailable()) {
                auto copy = std::make_unique<BMItem>();
                copy->path = entry.path;
                copy->text = entry.text;
                copy->name = entry.name;
                Place(std::move(copy), folder);
                return;
            }
        }
        // No number left for it here: the line is kept as it stands, and written back.
        itsUnread.push_back({0, line, "no number is left for it"});
    });
    for (const std::string& cut : file.itsCutAtMainLevel)
        if (take(apart_key(cut)))
            itsUnread.push_back({0, cut, kWrittenElsewhere});
    for_each_entry(file.itsTopLevel, [&](const BMItem& entry) {
        for (const std::string& cut : entry.cutLines)
            if (take(apart_key(cut)))
                itsUnread.push_back({0, cut, kWrittenElsewhere});
    });
    for (const UnreadBookmarkLine& unread : file.itsUnread)
        if (take(apart_key(unread.text)))
            itsUnread.push_back(unread);
}

void BookmarkStore::Drop(BMItem* entry)
{
    std::vector<std::unique_ptr<BMItem>>& level = LevelOf(entry->parent);
    const auto it = std::find_if(level.begin(), level.end(),
                                 [entry](const auto& e) { return e.get() == entry; });
    if (it == level.end())
        return;
    Forget(entry);
    entry->parent = nullptr;
    itsDropped.push_back(std::move(*it));
    level.erase(it);
}
