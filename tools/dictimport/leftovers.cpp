// leftovers.cpp: what no run can take up, removed from the folder DIR.
#include "tools/dictimport/leftovers.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>

#include "tools/dictimport/built_conversion.h"
#include "tools/dictimport/import_folder.h"
#include "vkobase/unique_fd.h"

namespace fs = std::filesystem;

namespace dictimport {
namespace {

// The source a record of the source's files (a kept build's stamp, a converted folder's
// source.txt) names, or "" when it names none.
std::string source_of_record(const std::string& record)
{
    const std::size_t at = record.find("\nsource=");
    if (at == std::string::npos)
        return std::string();
    // The path runs to the record's next line (a line end may stand in a path).
    const std::size_t from = at + std::strlen("\nsource=");
    std::size_t end = record.find("\nfile=", from);
    if (end == std::string::npos)
        end = record.find("\nspeech=", from);
    return end == std::string::npos ? std::string() : record.substr(from, end - from);
}

// The start of the file at path, where a record of the source's files stands, "" when
// anything but a file stands there: a link is not followed, a FIFO not waited on.
std::string start_of_file(const std::string& path)
{
    const vkobase::UniqueFd fd(
        ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC));
    if (!fd)
        return std::string();
    struct stat info {};
    std::string text(64 * 1024, '\0');
    ssize_t got = 0;
    if (fstat(fd.get(), &info) == 0 && S_ISREG(info.st_mode))
        got = read(fd.get(), text.data(), text.size());
    text.resize(static_cast<std::size_t>(std::max<ssize_t>(got, 0)));
    return text;
}

// Whether the source a record names is gone; false when it names none.
bool source_gone(const std::string& record)
{
    const std::string source = source_of_record(record);
    std::error_code code;
    return !source.empty() && !fs::exists(fs::symlink_status(source, code));
}

// Calls remove unless a converter holds the lock of dictionary name in the folder DIR.
template <typename Remove>
void unless_locked(const std::string& dir, const std::string& name, Remove remove)
{
    const std::string lock = dir + "/." + name + ".lock";
    const vkobase::UniqueFd fd(::open(lock.c_str(), O_RDWR | O_CLOEXEC));
    if (!fd || flock(fd.get(), LOCK_EX | LOCK_NB) == 0)
        remove();
}

} // namespace

void forget_what_no_run_takes_up(const std::string& dir)
{
    constexpr char kBuilt[] = ".built";
    constexpr char kPronunciations[] = ".pronunciations";
    std::error_code code;
    for (const auto& entry : fs::directory_iterator(dir, code)) {
        const std::string file = entry.path().filename().string();
        const std::string path = entry.path().string();
        if (file[0] != '.')
            continue;
        if (const std::string of = partial_folder_of(file); !of.empty()) {
            // A half-made folder is never taken up: only a converter holding its lock uses it.
            if (fs::is_directory(fs::symlink_status(path, code)))
                unless_locked(dir, of, [&path] { ImportFolder::discard(path); });
            continue;
        }
        std::string name;
        std::string record;
        if (file.size() > std::strlen(kBuilt) && file.ends_with(kBuilt)) {
            name = file.substr(1, file.size() - 1 - std::strlen(kBuilt));
            record = built_conversion_stamp(path);
        } else if (file.size() > std::strlen(kPronunciations) && file.ends_with(kPronunciations)) {
            name = file.substr(1, file.size() - 1 - std::strlen(kPronunciations));
            record = start_of_file(path);
            // One an older converter kept names no source; its dictionary's folder in place
            // does, when its first pass put one there.
            if (source_of_record(record).empty() && name != "." && name != "..")
                record = start_of_file(dir + "/" + name + "/source.txt");
        } else {
            continue;
        }
        if (name.empty() || !source_gone(record))
            continue;
        unless_locked(dir, name, [&path] {
            struct stat kept {};
            if (lstat(path.c_str(), &kept) == 0 && S_ISREG(kept.st_mode))
                std::remove(path.c_str());
        });
    }
}

} // namespace dictimport
