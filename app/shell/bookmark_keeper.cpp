// bookmark_keeper.cpp: the application's bookmarks: read, told, written before the end.
#include "app/shell/bookmark_keeper.h"

#include <string>
#include <vector>

#include "app/settings/file_replace.h"
#include "app/settings/settings_files.h"
#include "app/shell/bookmark_menus.h"
#include "app/shell/bookmark_store.h"
#include "ruk/static/vkoruk.h"

namespace {
constexpr char kCantOpenBookmarks[] = "Can't open bookmarks file (BookMark.kq).";
constexpr char kBookmarksNotKept[] =
    "Bookmarks made in this session will not be kept: the file is left as it is.";
constexpr char kUnreadBookmarksLostAtTheEnd[] =
    "The bookmarks made in this session are lost if TavlinCD ends now: the bookmarks file "
    "could not be read at start and is left as it is. Cancel keeps TavlinCD open.";
constexpr char kCantSaveBookmarks[] = "Can't save bookmarks file (BookMark.kq).";
constexpr char kBookmarksLostAtTheEnd[] =
    "Your bookmark changes are not saved and are lost if TavlinCD ends now. Cancel keeps "
    "TavlinCD open, so that you can free the folder and exit again.";

// The one message for the lines of the bookmark file that were read apart: those skipped as
// naming no entry and those of folders nested too deep, which both stay in the file and
// which the menus do not show, and those shown at the Main Level because their folder is
// not before them. Each part says how many and the first of them.
std::string BookmarkLinesReadApart(const BookmarkStore& store)
{
    std::string text;
    if (!store.UnreadLines().empty()) {
        const UnreadBookmarkLine& first = store.UnreadLines().front();
        const bool one = store.UnreadLines().size() == 1;
        text = std::to_string(store.UnreadLines().size()) +
               (one ? " line of BookMark.kq was skipped; it stays"
                    : " lines of BookMark.kq were skipped; they stay") +
               " in the file (line " + std::to_string(first.line) + ": " + first.reason + ").";
    }
    if (!store.CutLines().empty()) {
        const bool one = store.CutLines().size() == 1;
        if (!text.empty())
            text += '\n';
        text += std::to_string(store.CutLines().size()) +
                (one ? " line of BookMark.kq is not shown; it stays"
                     : " lines of BookMark.kq are not shown; they stay") +
                " in the file (from line " + std::to_string(store.CutLines().front().line) + ": " +
                store.CutLines().front().reason + ").";
    }
    if (!store.AtMainLevelLines().empty()) {
        const UnreadBookmarkLine& first = store.AtMainLevelLines().front();
        const bool one = store.AtMainLevelLines().size() == 1;
        if (!text.empty())
            text += '\n';
        text += std::to_string(store.AtMainLevelLines().size()) +
                (one ? " line of BookMark.kq is" : " lines of BookMark.kq are") +
                " shown at the Main Level (line " + std::to_string(first.line) + ": " +
                first.reason + ").";
    }
    return text;
}
} // namespace

BookmarkKeeper::BookmarkKeeper() : itsStore(std::make_unique<BookmarkStore>()) {}

BookmarkKeeper::~BookmarkKeeper() = default;

void BookmarkKeeper::Load()
{
    RemoveStaleTemporaries(kBookmarkFileName);
    itsStore->Load();
}

std::string BookmarkKeeper::PendingNote() const
{
    return itsStore->PendingNote();
}

void BookmarkKeeper::TellReadProblems() const
{
    if (itsStore->ReadFailed())
        vko_dm_post_warning("%s%s\n%s", kCantOpenBookmarks,
                            WhyLine(kBookmarkFileName, itsStore->ReadProblem()).c_str(),
                            kBookmarksNotKept);
    else if (const std::string apart = BookmarkLinesReadApart(*itsStore); !apart.empty())
        vko_dm_post_warning("%s", apart.c_str());
}

void BookmarkKeeper::Changed(const std::vector<FRM_CWindow*>& windows)
{
    for (FRM_CWindow* window : windows)
        RebuildBookmarkMenus(window, *itsStore);
    // The change stays in memory and is written with the next one, or at the end.
    if (itsStore->HasUnsavedChanges())
        vko_dm_post_warning("%s%s", kCantSaveBookmarks,
                            WhyLine(kBookmarkFileName, itsStore->SaveProblem()).c_str());
    TellParted();
}

bool BookmarkKeeper::SaveBeforeTheEnd()
{
    if (itsStore->SaveIfChanged()) {
        TellParted();
        return true;
    }
    if (itEndsWithoutThem)
        return true;
    // While the windows are still up: the user may keep the program open, make room for
    // the file and end again, which writes it then. Return and Escape keep it open. A file
    // that could not be read at start is never written: what this session added is lost.
    const bool unread = itsStore->ReadFailed();
    const std::string why =
        WhyLine(kBookmarkFileName, unread ? itsStore->ReadProblem() : itsStore->SaveProblem());
    if (vko_dm_post_ask("Cancel", "Exit Anyway", nullptr, "%s%s\n%s", kCantSaveBookmarks,
                        why.c_str(),
                        unread ? kUnreadBookmarksLostAtTheEnd : kBookmarksLostAtTheEnd) != 1)
        return false;
    itEndsWithoutThem = true;
    return true;
}

void BookmarkKeeper::SaveAtTheEnd()
{
    // The last window asked before it closed; with no window left the program can only
    // say what it could not save.
    if (!itsStore->SaveIfChanged() && !itEndsWithoutThem)
        vko_dm_post_warning("%s%s", kCantSaveBookmarks,
                            WhyLine(kBookmarkFileName, itsStore->SaveProblem()).c_str());
    TellParted();
}

bool BookmarkKeeper::SaveIfChanged()
{
    return itsStore->SaveIfChanged() != 0;
}

void BookmarkKeeper::TellParted()
{
    const std::string parted = itsStore->TakePartedNote();
    if (!parted.empty())
        vko_dm_post_note("Bookmarks saved (BookMark.kq).%s",
                         WhyLine(kBookmarkFileName, parted).c_str());
}
