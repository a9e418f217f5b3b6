// dictionary_list.cpp: the listed dictionaries' arrivals, remakes and departures.
#include "app/shell/dictionary_list.h"

#include <algorithm>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "app/settings/config_dict.h"
#include "app/shell/kq_app_internal.h"
#include "app/shell/main_ref_win.h"
#include "app/shell/ref_doc.h"
#include "app/shell/window_ring.h"
#include "engine/dict_files.h"
#include "vkobase/name_text.h"

namespace {
// How long the dictionaries' folders stay quiet before the program looks at them: a package
// or a copy puts a dictionary's files in one after another.
constexpr std::int32_t kSettleMs = 1000;
// A dictionary made again is taken by the windows at the next turn of the event loop.
constexpr std::int32_t kRemadeMs = 1;
constexpr char kDictionariesGone[] =
    "These dictionaries were removed (their files are gone); the windows that showed them show "
    "another one, or the other dictionaries of their set:";
} // namespace

DictionaryList::DictionaryList(const DictionaryPlaces& places, const WindowRing& windows)
    : itsPlaces(places), itsWindows(windows)
{
}

DictionaryList::~DictionaryList()
{
    itsDescriptions.clearAndDestroy();
}

const configDict* DictionaryList::Find(const std::string& name) const
{
    for (std::size_t i = 0; i < itsDescriptions.entries(); ++i) {
        const auto* description = static_cast<const configDict*>(itsDescriptions[i]);
        // A file that holds no control byte (the bookmarks') keeps a marked name unmarked.
        if (description->ref_name() == name.c_str() ||
            vkobase::name_text::unmarked(description->ref_name().data()) == name)
            return description;
    }
    return nullptr;
}

const configDict* DictionaryList::Preferred(const std::string& reference) const
{
    if (const configDict* named = Find(reference))
        return named;
    return itsDescriptions.entries() != 0 ? static_cast<const configDict*>(itsDescriptions[0])
                                          : nullptr;
}

DescriptionsFound DictionaryList::ReadEveryPlace()
{
    return ReadEveryDescription(itsPlaces, &itsDescriptions);
}

void DictionaryList::Offer(const std::vector<std::string>& folders)
{
    std::size_t added = 0;
    std::vector<const configDict*> renewed;
    for (const std::string& folder : folders)
        added += AppendDescriptionsOf(folder, &itsDescriptions, &renewed);
    if (added == 0)
        return;
    for (MainRefWin* main : itsWindows.MainWindows())
        main->ReferencesChanged();
    // Those whose files were made again in their place, not only read again.
    for (const configDict* description : renewed) {
        const std::string stamp = DataFilesStamp(*description);
        std::string& known = itsDataStamps[description];
        if (stamp == known)
            continue;
        known = stamp;
        if (std::find(itsRemade.begin(), itsRemade.end(), description) == itsRemade.end())
            itsRemade.push_back(description);
    }
    NoteDataStamps();
    if (!itsRemade.empty() && itsRemadeTimer < 0)
        itsRemadeTimer = vko_timer_create(kq_app::TaskWindow(), kRemadeMs);
}

void DictionaryList::NoteDataStamps()
{
    for (std::size_t i = 0; i < itsDescriptions.entries(); ++i) {
        const auto* description = static_cast<const configDict*>(itsDescriptions[i]);
        if (itsDataStamps.count(description) == 0)
            itsDataStamps[description] = DataFilesStamp(*description);
    }
}

void DictionaryList::Changed(const dictionary_watch::Changes& changes)
{
    if (!changes.Any())
        return;
    itsUnsettled.converted = itsUnsettled.converted || changes.converted;
    itsUnsettled.system = itsUnsettled.system || changes.system;
    // Looked at once nothing more has come for a while.
    if (itsSettleTimer >= 0)
        vko_timer_destroy(itsSettleTimer);
    itsSettleTimer = vko_timer_create(kq_app::TaskWindow(), kSettleMs);
}

bool DictionaryList::OwnsTimer(long timerId) const
{
    return (timerId == itsSettleTimer && itsSettleTimer >= 0) ||
           (timerId == itsRemadeTimer && itsRemadeTimer >= 0);
}

void DictionaryList::TakeTimer(long timerId, const std::function<bool()>& convertSystem)
{
    if (timerId == itsSettleTimer && itsSettleTimer >= 0)
        TakeSettledChanges(convertSystem);
    else if (timerId == itsRemadeTimer && itsRemadeTimer >= 0)
        TakeRemade();
}

void DictionaryList::StopTimers()
{
    for (std::int32_t* timer : {&itsSettleTimer, &itsRemadeTimer}) {
        if (*timer >= 0)
            vko_timer_destroy(*timer);
        *timer = -1;
    }
}

void DictionaryList::Clear()
{
    StopTimers();
    itsDescriptions.clearAndDestroy();
}

void DictionaryList::TakeSettledChanges(const std::function<bool()>& convertSystem)
{
    if (itsUnsettled.converted) {
        itsUnsettled.converted = false;
        DropGone();
        Offer(dictfiles::subfolders(itsPlaces.converted));
    }
    // The system's new dictionaries join the queue: they are converted once the conversion
    // going on is over.
    if (itsUnsettled.system && !convertSystem())
        return;
    itsUnsettled.system = false;
    vko_timer_destroy(itsSettleTimer);
    itsSettleTimer = -1;
}

bool DictionaryList::IsListed(const configDict* description) const
{
    for (std::size_t i = 0; i < itsDescriptions.entries(); ++i)
        if (itsDescriptions[i] == description)
            return true;
    return false;
}

void DictionaryList::TakeRemade()
{
    vko_timer_destroy(itsRemadeTimer);
    itsRemadeTimer = -1;
    std::vector<const configDict*> remade;
    remade.swap(itsRemade);
    for (const configDict* description : remade) {
        // Still listed: one that went meanwhile is nobody's any more.
        if (!IsListed(description))
            continue;
        // A copy: a window may close while another one searches again.
        const std::vector<FRM_CWindow*> windows = itsWindows.Windows();
        for (FRM_CWindow* window : windows)
            if (itsWindows.Holds(window))
                if (auto* main = dynamic_cast<MainRefWin*>(window))
                    main->DictionaryRemade(description);
    }
}

void DictionaryList::DropGone()
{
    std::vector<std::string> shown; // the gone dictionaries a window had open
    for (std::size_t i = itsDescriptions.entries(); i-- > 0;) {
        auto* description = static_cast<configDict*>(itsDescriptions[i]);
        std::error_code error;
        // The last one stays: a window has a dictionary, whose files' loss its searches tell.
        if (std::filesystem::exists(description->description_file(), error) || error ||
            itsDescriptions.entries() == 1)
            continue;
        const int position = static_cast<int>(i);
        bool left = true;
        bool wasShown = false;
        for (MainRefWin* main : itsWindows.MainWindows()) {
            const auto* document = dynamic_cast<const RefDoc*>(main->GetDocument());
            // A set that held it lists its hits no more.
            wasShown = wasShown || (document != nullptr &&
                                    (document->GetReferencePosition() == position ||
                                     document->MemberAt(position) != nullptr));
            left = main->LeaveDictionary(position) && left;
        }
        if (!left)
            continue; // a window could open no other one: it keeps this one, listed
        for (MainRefWin* main : itsWindows.MainWindows())
            main->ForgetDictionary(position);
        if (wasShown)
            shown.emplace_back(description->ref_name().data());
        itsDataStamps.erase(description);
        std::erase(itsRemade, description);
        delete itsDescriptions.removeAt(i);
    }
    for (MainRefWin* main : itsWindows.MainWindows())
        main->ReferencesChanged();
    if (!shown.empty()) {
        std::string names;
        for (const std::string& name : shown)
            names += "\n" + name;
        vko_dm_post_warning("%s%s", kDictionariesGone, names.c_str());
    }
}
