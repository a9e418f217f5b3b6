// dictionary_list.h: DictionaryList, the dictionaries the program lists over its run: read
// from every place at start-up, joined by those converted while it runs, taken again by the
// main windows when their files were made again in place, and left when their description
// files are gone. It owns the descriptions (configDict); the windows and documents point into
// the list, so one leaves it only once every main window has left it. The list's timers run
// on the application's task window, whose DoTimer hands them back (OwnsTimer, TakeTimer).
#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "app/shell/dictionary_places.h"
#include "app/shell/dictionary_watch.h"
#include "vkocoll/ordered.h"

class configDict;
class WindowRing;

class DictionaryList {
public:
    // places and windows are the application's, and outlive the list.
    DictionaryList(const DictionaryPlaces& places, const WindowRing& windows);
    ~DictionaryList();
    DictionaryList(const DictionaryList&) = delete;
    DictionaryList& operator=(const DictionaryList&) = delete;

    const RWOrdered& Descriptions() const { return itsDescriptions; }
    // The description whose reference name is name (marked or not), or null.
    const configDict* Find(const std::string& name) const;
    // The description named reference, else the first one; null when there is none.
    const configDict* Preferred(const std::string& reference) const;

    // Appends the descriptions of every place (ReadEveryDescription).
    DescriptionsFound ReadEveryPlace();
    // The dictionaries in these folders that are not listed yet join the list, and every main
    // window offers them. Those listed already whose data files were made again in their place
    // are taken by the main windows at the next turn of the event loop.
    void Offer(const std::vector<std::string>& folders);
    // Notes the data files of the dictionaries listed whose files are not noted yet.
    void NoteDataStamps();
    // The dictionaries' folders changed (dictionary_watch.h): they are looked at once they
    // have been quiet for a while.
    void Changed(const dictionary_watch::Changes& changes);

    bool OwnsTimer(long timerId) const;
    // A timer of the list fired; the caller makes sure no search runs, since the windows search
    // again and the engine must not be on the call stack. convertSystem converts the system's
    // new dictionaries, or answers false when it must wait (a conversion goes on): the changes
    // are then looked at again at the next tick.
    void TakeTimer(long timerId, const std::function<bool()>& convertSystem);
    // Stops the list's timers, as at the program's end.
    void StopTimers();
    // Stops the timers and deletes every description, as at the program's end.
    void Clear();

private:
    // The changes seen by the dictionaries' watch, once they have settled.
    void TakeSettledChanges(const std::function<bool()>& convertSystem);
    // The main windows take the dictionaries made again, from an event of their own: their
    // searches run again, which the conversion's window must not have on its stack.
    void TakeRemade();
    // The dictionaries whose description files are gone (their folder removed) leave the list;
    // the windows that showed one show another, and the user is told.
    void DropGone();
    bool IsListed(const configDict* description) const;

    const DictionaryPlaces& itsPlaces;
    const WindowRing& itsWindows;
    RWOrdered itsDescriptions;                              // owned configDicts
    std::map<const configDict*, std::string> itsDataStamps; // DataFilesStamp of each listed
    std::vector<const configDict*> itsRemade; // listed dictionaries made again, not yet taken
    std::int32_t itsRemadeTimer = -1;
    dictionary_watch::Changes itsUnsettled; // what changed, looked at once it settles
    std::int32_t itsSettleTimer = -1;
};
