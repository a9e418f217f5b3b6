// dictionary_watch.cpp: inotify on the dictionaries' folders, read from the event loop.
#include "app/shell/dictionary_watch.h"

#include <sys/inotify.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "app/settings/shown_text.h"
#include "app/shell/dictionary_places.h"
#include "engine/dict_files.h"
#include "vkobase/app_host.h"
#include "vkobase/unique_fd.h"

namespace dictionary_watch {
namespace {

namespace fs = std::filesystem;

// A dictionary comes as a file written or moved in (a package's files are renamed into place),
// or as a folder made (a StarDict dictionary's, a converted one, a folder on the way to one);
// it goes as a file or folder deleted or moved away.
constexpr std::uint32_t kMask =
    IN_CREATE | IN_MOVED_TO | IN_CLOSE_WRITE | IN_DELETE | IN_MOVED_FROM | IN_ONLYDIR;

enum class Kind { kConverted, kSystem };

// What a watched folder is watched for: any entry (an empty name), or the one entry that leads
// to a folder not there yet.
struct Interest {
    std::string name;
    Kind kind;
};

struct Watcher {
    vkobase::UniqueFd fd;
    std::string problem;     // why a watch could not be set, not told yet
    bool problemMet = false; // a problem was met in this run: the next ones are not told
    WINDOW task = nullptr;
    fs::path converted;
    std::vector<fs::path> system;
    std::map<int, std::vector<Interest>> interests; // by watch descriptor
};

Watcher& TheWatcher()
{
    static Watcher watcher;
    return watcher;
}

fs::path Normal(const std::string& folder)
{
    std::error_code error;
    fs::path path = fs::absolute(folder, error).lexically_normal();
    if (path.filename().empty())
        path = path.parent_path(); // a folder named with a separator at its end
    return path;
}

// The folders to watch now: the converted folder, and each system folder with the folders
// directly in it, where a StarDict dictionary unpacks.
std::vector<std::pair<fs::path, Kind>> Wanted(const Watcher& watcher)
{
    std::vector<std::pair<fs::path, Kind>> wanted = {{watcher.converted, Kind::kConverted}};
    for (const fs::path& folder : watcher.system)
        for (const std::string& below : dictfiles::dictionary_folders(folder.string()))
            wanted.emplace_back(below, Kind::kSystem);
    return wanted;
}

// What the user reads when the watch cannot be set: which limit of the system's stood in the
// way and what to raise, or for another fault the folder and why.
std::string ProblemText(int error, const std::string& folder)
{
    const char* limit = error == EMFILE   ? "fs.inotify.max_user_instances"
                        : error == ENOSPC ? "fs.inotify.max_user_watches"
                                          : nullptr;
    std::string text = "TavlinCD cannot watch the dictionaries' folders for new and removed "
                       "dictionaries: ";
    if (limit != nullptr)
        text += std::string("the system's limit ") + limit + " is reached (" +
                (error == EMFILE ? "inotify instances" : "inotify watches") +
                " of one user, which editors and other programs take too).";
    else
        text += (folder.empty() ? std::string("inotify") : ShownName(folder)) + ": " +
                std::strerror(error) + ".";
    text += " Dictionaries installed, converted or removed while TavlinCD runs are seen at its "
            "next start.";
    if (limit != nullptr)
        text += std::string(" To see them at once, raise the limit (as root: sysctl ") + limit +
                "=" + (error == EMFILE ? "1024" : "524288") + ") and start TavlinCD again.";
    return text;
}

// Keeps the first problem of the run for the user; those after it are not told.
void Met(Watcher& watcher, int error, const std::string& folder)
{
    if (watcher.problemMet)
        return;
    watcher.problemMet = true;
    watcher.problem = ProblemText(error, folder);
}

// Watches each wanted folder, or the nearest folder above it for the name leading to it; the
// watches no longer wanted end.
void Arm(Watcher& watcher)
{
    std::map<int, std::vector<Interest>> armed;
    for (const auto& [folder, kind] : Wanted(watcher)) {
        fs::path there = folder;
        std::string leading;
        std::error_code error;
        while (!fs::is_directory(there, error) && there.has_relative_path()) {
            leading = there.filename().string();
            there = there.parent_path();
        }
        const int wd = inotify_add_watch(watcher.fd.get(), there.c_str(), kMask);
        if (wd >= 0)
            armed[wd].push_back({leading, kind});
        // A folder gone since it was looked at is no fault: its parent is watched next time.
        else if (errno != ENOENT && errno != ENOTDIR)
            Met(watcher, errno, there.string());
    }
    for (const auto& [wd, interests] : watcher.interests)
        if (armed.count(wd) == 0)
            inotify_rm_watch(watcher.fd.get(), wd);
    watcher.interests = std::move(armed);
}

// Marks in *changes what the event is of interest for.
void Note(const Watcher& watcher, const inotify_event& event, Changes* changes)
{
    if ((event.mask & IN_Q_OVERFLOW) != 0) {
        changes->converted = changes->system = true; // events were lost: look at everything
        return;
    }
    const std::string name = event.len > 0 ? std::string(event.name) : std::string();
    // A hidden entry is none of a dictionary's: a half-made converted folder, a temporary file.
    if (!name.empty() && name[0] == '.')
        return;
    const auto found = watcher.interests.find(event.wd);
    if (found == watcher.interests.end())
        return;
    for (const Interest& interest : found->second)
        if (interest.name.empty() || interest.name == name)
            (interest.kind == Kind::kConverted ? changes->converted : changes->system) = true;
}

} // namespace

void Start(const DictionaryPlaces& places, WINDOW task)
{
    Watcher& watcher = TheWatcher();
    if (watcher.fd)
        return;
    watcher.fd.reset(inotify_init1(IN_NONBLOCK | IN_CLOEXEC));
    if (!watcher.fd) {
        Met(watcher, errno, std::string());
        return;
    }
    watcher.task = task;
    watcher.converted = Normal(places.converted);
    watcher.system.clear();
    if (!places.converter.empty()) {
        for (const std::string& folder : places.dictdFolders)
            watcher.system.push_back(Normal(folder));
        for (const std::string& folder : places.stardictFolders)
            watcher.system.push_back(Normal(folder));
    }
    Arm(watcher);
    vkov_app_watch_fd(watcher.fd.get(), task, kChangedEvent);
}

Changes Take()
{
    Watcher& watcher = TheWatcher();
    Changes changes;
    if (!watcher.fd)
        return changes;
    alignas(inotify_event) char buffer[8192];
    for (;;) {
        const ssize_t got = read(watcher.fd.get(), buffer, sizeof buffer);
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            break;
        // The kernel writes whole events only.
        for (std::size_t at = 0; at + sizeof(inotify_event) <= static_cast<std::size_t>(got);) {
            const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
            Note(watcher, *event, &changes);
            at += sizeof(inotify_event) + event->len;
        }
    }
    // A folder that came is watched itself now, and the one that leads to it no more.
    if (changes.Any())
        Arm(watcher);
    vkov_app_watch_fd(watcher.fd.get(), watcher.task, kChangedEvent);
    return changes;
}

std::string TakeProblem()
{
    return std::exchange(TheWatcher().problem, std::string());
}

void Stop()
{
    Watcher& watcher = TheWatcher();
    // The next run of the program tells its own.
    watcher.problem.clear();
    watcher.problemMet = false;
    if (!watcher.fd)
        return;
    vkov_app_watch_fd(watcher.fd.get(), nullptr, 0);
    watcher.fd.reset();
    watcher.task = nullptr;
    watcher.interests.clear();
}

} // namespace dictionary_watch
