// bookmark_keeper.h: BookmarkKeeper, the application's bookmarks over a run. It owns the store
// read from "BookMark.kq" when the application is made, tells at start-up what reading it met,
// writes each change at once and tells a write that failed (the change stays in memory and
// goes with the next write), and makes the last write before the program ends, where the user
// chooses between keeping the program open and ending without the changes. A file that could
// not be read is never written: the bookmarks of such a run are lost at its end, and told.
#pragma once
#include <memory>
#include <string>
#include <vector>

class BookmarkStore;
class FRM_CWindow;

class BookmarkKeeper {
public:
    BookmarkKeeper();
    ~BookmarkKeeper();
    BookmarkKeeper(const BookmarkKeeper&) = delete;
    BookmarkKeeper& operator=(const BookmarkKeeper&) = delete;

    BookmarkStore& Store() { return *itsStore; }
    // Reads the file, once temporary files that a save cut short by a kill left beside it are
    // gone.
    void Load();
    // A pending copy of a write in place that was not used, named ("" when there is none).
    std::string PendingNote() const;
    // Tells what reading the file met: a file that could not be read, which is kept as it is
    // (and the bookmarks of this run will not be saved), or lines read apart.
    void TellReadProblems() const;
    // The store changed: every window's bookmark menus are built again, and a write that
    // failed is told.
    void Changed(const std::vector<FRM_CWindow*>& windows);
    // Before the program ends, while its windows are still up: writes the changes not yet
    // written. When they cannot be, the user chooses between keeping the program open (false:
    // it must not end) and ending it without them (true, and not asked again for this end).
    bool SaveBeforeTheEnd();
    // The end the user chose went no further: a later end asks again.
    void EndCalledOff() { itEndsWithoutThem = false; }
    // The program ends with no window left: the changes are written, and a write that fails
    // is told unless the user chose to end without them.
    void SaveAtTheEnd();
    // Writes the changes not yet written: false when they could not be.
    bool SaveIfChanged();

private:
    // A save that parted the file from its other names (hard links) is told once.
    void TellParted();

    std::unique_ptr<BookmarkStore> itsStore;
    bool itEndsWithoutThem = false; // the user chose to end with the changes unsaved
};
