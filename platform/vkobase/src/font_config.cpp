// font_config.cpp: the font configuration: the usual font folders without the system's
// substitution rules, over the shared font caches while every folder's cache is current and
// over the library's own cache otherwise, and the check that tells which, remembered between
// starts so that a start whose folders have not changed checks with stats alone.
#include "font_config.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace vkobase::font {
namespace {

// The font folders. The library's table of families does the family mapping, so the system's
// substitution rules are not needed, and leaving them out keeps the faces the same on every
// machine. The caches are the shared ones while every folder's is up to date; otherwise the
// library's own (see font_config).
constexpr char kFontDirsXml[] = "<dir>/usr/share/fonts</dir><dir>/usr/local/share/fonts</dir>"
                                "<dir prefix=\"xdg\">fonts</dir>";
constexpr char kSystemCacheXml[] = "<cachedir>/var/cache/fontconfig</cachedir>";
// In the user's cache folder: the user's shared caches, the library's own cache, and the record
// of the last check that passed, beside it.
constexpr char kUserCacheName[] = "/fontconfig";
constexpr char kOwnCacheName[] = "/vkobase/fontconfig";
constexpr char kRecordName[] = "/vkobase/fontconfig-checked";

// The user's cache folder: XDG_CACHE_HOME, or HOME's .cache when it is unset, empty or relative
// (the XDG rules ignore a relative value; taken, it would be a folder of wherever the program
// was started, and fontconfig would write the library's cache there). Empty when there is none.
std::string user_cache_folder()
{
    const char* xdg = std::getenv("XDG_CACHE_HOME");
    if (xdg != nullptr && xdg[0] == '/')
        return xdg;
    const FcChar8* home = FcConfigHome();
    if (home != nullptr && home[0] == '/')
        return reinterpret_cast<const char*>(home) + std::string("/.cache");
    return "";
}

// A cache folder element of folder; none when it is empty.
std::string cache_xml(const std::string& folder)
{
    if (folder.empty())
        return "";
    std::string xml = "<cachedir>";
    for (const char c : folder) {
        if (c == '&')
            xml += "&amp;";
        else if (c == '<')
            xml += "&lt;";
        else if (c == '>')
            xml += "&gt;";
        else
            xml += c;
    }
    return xml + "</cachedir>";
}

// A cache folder element of the user's cache folder followed by name; none without one.
std::string user_cache_xml(const char* name)
{
    const std::string folder = user_cache_folder();
    return folder.empty() ? "" : cache_xml(folder + name);
}

// A configuration of the font directories whose caches lie in the cache directories given (as
// fontconfig elements); its fonts are not built yet. Null when it cannot be made.
FcConfig* unbuilt_config(const std::string& cache_dirs_xml)
{
    FcConfig* made = FcConfigCreate();
    const std::string xml = std::string("<?xml version=\"1.0\"?><fontconfig>") + kFontDirsXml +
                            cache_dirs_xml + "</fontconfig>";
    if (made != nullptr &&
        FcConfigParseAndLoadFromMemory(made, reinterpret_cast<const FcChar8*>(xml.c_str()),
                                       FcTrue) == FcFalse) {
        FcConfigDestroy(made);
        made = nullptr;
    }
    return made;
}

// The caches of the font folders, loaded and held. Building the fonts while they are held
// reuses them (fontconfig finds a cache already loaded by its file) instead of reading each
// again; they are let go once the configuration holds its own.
class HeldCaches {
public:
    HeldCaches() = default;
    HeldCaches(const HeldCaches&) = delete;
    HeldCaches& operator=(const HeldCaches&) = delete;
    ~HeldCaches()
    {
        for (FcCache* cache : itsCaches)
            FcDirCacheUnload(cache);
    }
    void hold(FcCache* cache) { itsCaches.push_back(cache); }

private:
    std::vector<FcCache*> itsCaches;
};

// The strings of list, which is let go.
std::vector<std::string> strings_of(FcStrList* list)
{
    std::vector<std::string> out;
    if (list != nullptr) {
        while (const FcChar8* s = FcStrListNext(list))
            out.emplace_back(reinterpret_cast<const char*>(s));
        FcStrListDone(list);
    }
    return out;
}

// A folder of the configuration where the file system has it: under the configuration's root
// (FONTCONFIG_SYSROOT) when it has one, as fontconfig reads it.
std::string rooted(const FcConfig* config, const std::string& folder)
{
    const FcChar8* root = FcConfigGetSysRoot(config);
    return root != nullptr ? reinterpret_cast<const char*>(root) + ("/" + folder) : folder;
}

// Whether the folder is there or can be made, and this process may write in it (a read-only
// file system says no even to root).
bool writable_folder(const std::string& folder)
{
    std::error_code ignored;
    std::filesystem::create_directories(folder, ignored);
    return ::access(folder.c_str(), W_OK) == 0;
}

// A folder of this user's own in the temporary folder: made private, and taken only when it
// is a folder of the user's that nobody else may write to (another user may have put
// something in its place first).
std::string private_temporary_folder(const FcConfig* config)
{
    const char* tmp = std::getenv("TMPDIR");
    const std::string folder = std::string(tmp != nullptr && tmp[0] == '/' ? tmp : "/tmp") +
                               "/vkobase-cache-" + std::to_string(::getuid());
    const std::string there = rooted(config, folder);
    ::mkdir(there.c_str(), 0700);
    struct stat info {};
    const bool mine = ::lstat(there.c_str(), &info) == 0 && S_ISDIR(info.st_mode) &&
                      info.st_uid == ::getuid() && (info.st_mode & 077) == 0;
    return mine && ::access(there.c_str(), W_OK) == 0 ? folder : "";
}

// The folder of the library's own cache and of its record: the user's cache folder, or when it
// cannot be written (a read-only home) the user's runtime folder, else a private folder in
// the temporary folder, so that fontconfig has somewhere to write the caches it makes and does
// not complain of every font folder on the terminal. Empty when there is none; as fontconfig
// names it, without the configuration's root.
std::string own_folder(const FcConfig* config)
{
    const std::string user = user_cache_folder();
    if (!user.empty() && writable_folder(rooted(config, user + "/vkobase")))
        return user;
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    if (runtime != nullptr && runtime[0] == '/' &&
        writable_folder(rooted(config, runtime + std::string("/vkobase"))))
        return runtime;
    return private_temporary_folder(config);
}

// Where the last check that passed is remembered: beside the library's own cache in folder.
// Empty without a folder.
std::string record_path(const FcConfig* config, const std::string& folder)
{
    return folder.empty() ? "" : rooted(config, folder + kRecordName);
}

// The record's first line: what a check's verdict depends on besides the folders themselves:
// the cache format (fontconfig's version) and the configuration's root, font folders and
// cache folders (the user's folders move with the environment).
std::string record_header(FcConfig* config)
{
    const FcChar8* root = FcConfigGetSysRoot(config);
    std::string header = "fontconfig " + std::to_string(FcGetVersion()) + " root " +
                         (root != nullptr ? reinterpret_cast<const char*>(root) : "");
    for (const std::string& dir : strings_of(FcConfigGetFontDirs(config)))
        header += " dir " + dir;
    for (const std::string& dir : strings_of(FcConfigGetCacheDirs(config)))
        header += " cachedir " + dir;
    return header + '\n';
}

// A line of the record: a folder as it is now, by its device, inode and change time, all zero
// when it is not there. Every entry added to the folder, removed or renamed moves its change
// time, and a folder put in its place has another inode.
std::string folder_line(const std::string& folder, const struct stat& info)
{
    return std::to_string(info.st_dev) + ' ' + std::to_string(info.st_ino) + ' ' +
           std::to_string(info.st_ctim.tv_sec) + ' ' + std::to_string(info.st_ctim.tv_nsec) + ' ' +
           folder + '\n';
}

// Stats folder of config into info (all zero when it is not there) and adds its line to record.
bool look_at(const FcConfig* config, const std::string& folder, struct stat* info,
             std::string* record)
{
    const bool there = ::stat(rooted(config, folder).c_str(), info) == 0;
    if (!there)
        *info = {};
    *record += folder_line(folder, *info);
    return there;
}

// Whether config has an up-to-date cache for every font folder, at any depth, so that building
// its fonts only reads caches; reading takes no lock. The caches read are held in held, and
// what the check looked at is added to record. Each folder is looked at before its cache is
// read, so a change made meanwhile shows at the next start.
bool caches_current(FcConfig* config, HeldCaches* held, std::string* record)
{
    struct stat info {};
    for (const std::string& dir : strings_of(FcConfigGetCacheDirs(config)))
        look_at(config, dir, &info, record);
    std::vector<std::string> dirs = strings_of(FcConfigGetFontDirs(config));
    std::set<std::pair<dev_t, ino_t>> seen; // a folder linked inside itself is looked at once
    while (!dirs.empty()) {
        const std::string dir = std::move(dirs.back());
        dirs.pop_back();
        if (!look_at(config, dir, &info, record) || !S_ISDIR(info.st_mode) ||
            !seen.emplace(info.st_dev, info.st_ino).second)
            continue; // nothing there to scan, or scanned already
        FcCache* cache =
            FcDirCacheLoad(reinterpret_cast<const FcChar8*>(dir.c_str()), config, nullptr);
        if (cache == nullptr)
            return false;
        held->hold(cache);
        for (int i = 0; i < FcCacheNumSubdir(cache); ++i)
            dirs.emplace_back(reinterpret_cast<const char*>(FcCacheSubdir(cache, i)));
    }
    return true;
}

// The text of the record at path; false when there is none to read. Only a regular file of
// a sensible size, opened without waiting: nothing put there in its place can hold the start.
bool read_record(const std::string& path, std::string* text)
{
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return false;
    struct stat info {};
    bool read = ::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && info.st_size < (1 << 20);
    if (read) {
        text->resize(static_cast<std::size_t>(info.st_size));
        read = ::read(fd, text->data(), text->size()) == static_cast<ssize_t>(text->size());
    }
    ::close(fd);
    return read;
}

// Whether the record at path still holds for config: written by a check that passed under the
// same header, and no folder it lists has changed since (a font added or removed, a cache
// written or deleted, a folder made or replaced). Only stats. A verdict of current that is
// wrong can only make the start wait on a lock as before the check: fontconfig still checks
// every cache it reads, so the fonts are right either way.
bool still_current(const FcConfig* config, const std::string& path, const std::string& header)
{
    std::string text;
    if (path.empty() || !read_record(path, &text) || text.size() <= header.size() ||
        text.compare(0, header.size(), header) != 0)
        return false;
    struct stat info {};
    for (std::size_t at = header.size(); at < text.size();) {
        const std::size_t end = text.find('\n', at);
        std::size_t folder_at = at; // after the four numbers
        for (int field = 0; field < 4 && folder_at != std::string::npos; ++field) {
            folder_at = text.find(' ', folder_at);
            folder_at = folder_at < end ? folder_at + 1 : std::string::npos;
        }
        if (end == std::string::npos || folder_at == std::string::npos)
            return false;
        std::string now;
        look_at(config, text.substr(folder_at, end - folder_at), &info, &now);
        if (text.compare(at, end + 1 - at, now) != 0)
            return false;
        at = end + 1;
    }
    return true;
}

// Writes text to path whole, or leaves what was there: a start reading it meanwhile sees the
// old record or the new one.
void remember(const std::string& path, const std::string& text)
{
    if (path.empty())
        return;
    std::error_code ignored;
    std::filesystem::create_directories(std::filesystem::path(path).parent_path(), ignored);
    std::string temp = path + ".XXXXXX";
    const int fd = mkstemp(temp.data());
    if (fd < 0)
        return;
    const bool written = ::write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size());
    if (::close(fd) != 0 || !written || std::rename(temp.c_str(), path.c_str()) != 0)
        ::unlink(temp.c_str());
}

} // namespace

// fontconfig scans a directory whose cache is out of date under a lock on the cache file, and
// waits for that lock while another process (fc-cache after fonts were installed, under load
// for minutes) holds it: the program would show nothing all that time. So the shared caches
// are used only when none needs scanning; otherwise the library's own cache, which only its
// programs scan into, takes their place. Checking reads every cache; a check that passed is
// remembered, and while no folder it looked at has changed the next start trusts it.
FcConfig* font_config()
{
    static FcConfig* const config = [] {
        HeldCaches held; // the caches the check read, kept for the build
        FcConfig* made = unbuilt_config(kSystemCacheXml + user_cache_xml(kUserCacheName));
        const std::string own = made != nullptr ? own_folder(made) : "";
        const std::string path = record_path(made, own);
        const std::string header = made != nullptr ? record_header(made) : "";
        if (made != nullptr && !still_current(made, path, header)) {
            std::string record = header;
            if (caches_current(made, &held, &record)) {
                remember(path, record);
            } else {
                FcConfigDestroy(made);
                made = unbuilt_config(own.empty() ? "" : cache_xml(own + kOwnCacheName));
            }
        }
        if (made != nullptr && FcConfigBuildFonts(made) && FcConfigSetCurrent(made))
            return made;
        if (made != nullptr)
            FcConfigDestroy(made);
        return static_cast<FcConfig*>(nullptr);
    }();
    return config;
}

} // namespace vkobase::font
