// dictionary_watch.h: the folders whose dictionaries change while the program runs, watched
// from the event loop (inotify): the converted folder, where a `tavlincd --import` run beside
// the program puts what it converts, and the system's dictd and StarDict folders, where a
// package installs its dictionary. A folder that is not there yet is watched through the
// nearest folder above it that is, for the name that leads to it, and watched itself once it
// comes. The program then reads the new converted dictionaries, and converts the system's new
// ones (system_dictionaries.h).
#pragma once

#include <cstdint>
#include <string>

#include "vkobase/types.h"

struct DictionaryPlaces;

namespace dictionary_watch {

// The E_USER event id the task window gets when a watched folder has changed.
inline constexpr std::int32_t kChangedEvent = 0x544C4457; // "TLDW"

struct Changes {
    bool converted = false; // a dictionary may have come into the converted folder, or left it
    bool system = false;    // the system's dictionary folders changed
    bool Any() const { return converted || system; }
};

// Watches the converted folder of places, and the system's folders when the places have a
// converter to convert their dictionaries with. Without inotify (or its limits reached) the
// program runs on, and what changes is seen at the next start; TakeProblem says why.
void Start(const DictionaryPlaces& places, WINDOW task);
// The first watch of the run that could not be set, for the user: the system's limit that
// stood in the way (fs.inotify.max_user_instances or max_user_watches) and what to raise, or
// the folder and why. Given once: "" after that, and for every later problem of the run.
std::string TakeProblem();
// What changed since the last call (the events read, the folders watched again); watches for
// the next ones.
Changes Take();
// No more watching: the program ends (a later Start tells its own problems).
void Stop();

} // namespace dictionary_watch
