// import_folder.cpp: the lock, the half-made folders and the rename into place.
#include "tools/dictimport/import_folder.h"

#include <fcntl.h>
#include <stdio.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>

namespace fs = std::filesystem;

namespace dictimport {
namespace {

constexpr char kPartialMark[] = ".partial-";
constexpr std::size_t kPartialSuffix = 6; // mkdtemp's XXXXXX

// Whether file is a half-made folder of the dictionary name: .NAME.partial-XXXXXX.
bool is_partial_of(const std::string& file, const std::string& name)
{
    const std::string start = "." + name + kPartialMark;
    return file.size() == start.size() + kPartialSuffix &&
           file.compare(0, start.size(), start) == 0;
}

// Flushes the file or folder at path to the disk. False with *error.
bool sync_path(const std::string& path, std::string* error)
{
    const vkobase::UniqueFd fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
    if (!fd || fsync(fd.get()) != 0) {
        *error = path + ": cannot be written to the disk (" + std::strerror(errno) + ")";
        return false;
    }
    return true;
}

// Flushes every file of the folder, then the folder itself: the folder renamed into place
// after a power cut then holds whole files, not empty ones.
bool sync_folder(const std::string& folder, std::string* error)
{
    std::error_code code;
    for (const auto& entry : fs::directory_iterator(folder, code))
        if (entry.is_regular_file(code) && !sync_path(entry.path().string(), error))
            return false;
    if (code) {
        *error = folder + ": cannot be read (" + code.message() + ")";
        return false;
    }
    return sync_path(folder, error);
}

} // namespace

ImportFolder::~ImportFolder() = default;

bool ImportFolder::open(const std::string& dir, const std::string& name, std::string* error,
                        const std::function<void()>& waiting)
{
    std::error_code code;
    fs::create_directories(dir, code);
    const fs::path real = fs::canonical(dir, code);
    if (code || !fs::is_directory(real, code)) {
        *error = dir + ": cannot be made a folder (" + code.message() + ")";
        return false;
    }
    itsPath = real.string();
    const std::string lock = itsPath + "/." + name + ".lock";
    itsLock.reset(::open(lock.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644));
    const bool taken = itsLock && flock(itsLock.get(), LOCK_EX | LOCK_NB) == 0;
    if (!taken && itsLock && errno == EWOULDBLOCK && waiting)
        waiting();
    if (!itsLock || (!taken && flock(itsLock.get(), LOCK_EX) != 0)) {
        *error = lock + ": cannot be locked (" + std::strerror(errno) + ")";
        return false;
    }
    // The name is held by this run alone: each of its half-made folders is left from a run
    // that ended.
    for (const auto& entry : fs::directory_iterator(itsPath, code)) {
        if (is_partial_of(entry.path().filename().string(), name))
            fs::remove_all(entry.path(), code);
    }
    return true;
}

bool ImportFolder::make_partial(const std::string& name, std::string* partial, std::string* error)
{
    std::string pattern = itsPath + "/." + name + kPartialMark + "XXXXXX";
    if (mkdtemp(pattern.data()) == nullptr) {
        *error = itsPath + ": cannot make a folder in it (" + std::strerror(errno) + ")";
        return false;
    }
    // mkdtemp makes it for its owner alone; the dictionary is as readable as any new folder.
    const mode_t mask = umask(0);
    umask(mask);
    chmod(pattern.c_str(), 0777 & ~mask);
    *partial = pattern;
    return true;
}

bool ImportFolder::commit(const std::string& partial, const std::string& name, std::string* error)
{
    const std::string target = itsPath + "/" + name;
    if (!sync_folder(partial, error))
        return false;
    // The rename itself reaches the disk with the folder that holds it.
    if (rename(partial.c_str(), target.c_str()) == 0)
        return sync_path(itsPath, error);
    if (errno != EEXIST && errno != ENOTEMPTY) {
        *error = target + ": cannot be put in place (" + std::strerror(errno) + ")";
        return false;
    }
    // An older conversion is there: the two folders change places at once, and the older
    // one, now under the partial name, goes.
    if (renameat2(AT_FDCWD, partial.c_str(), AT_FDCWD, target.c_str(), RENAME_EXCHANGE) != 0) {
        *error = target + ": cannot be replaced (" + std::strerror(errno) + ")";
        return false;
    }
    discard(partial);
    return sync_path(itsPath, error);
}

void ImportFolder::discard(const std::string& partial)
{
    std::error_code code;
    fs::remove_all(partial, code);
}

std::string partial_folder_of(const std::string& file)
{
    const std::size_t mark = file.rfind(kPartialMark);
    if (file.size() < 2 || file[0] != '.' || mark == std::string::npos || mark < 2 ||
        file.size() != mark + std::strlen(kPartialMark) + kPartialSuffix)
        return std::string();
    const std::string name = file.substr(1, mark - 1);
    return is_partial_of(file, name) ? name : std::string();
}

bool source_record(int version, const std::string& source, const std::vector<std::string>& files,
                   std::string* text, std::string* error)
{
    *text = "converter=" + std::to_string(version) + "\nsource=" + source + "\n";
    for (const std::string& file : files) {
        struct stat info {};
        if (stat(file.c_str(), &info) != 0) {
            *error = file + ": cannot be looked at (" + std::strerror(errno) + ")";
            return false;
        }
        const long long ns =
            static_cast<long long>(info.st_mtim.tv_sec) * 1000000000LL + info.st_mtim.tv_nsec;
        *text += "file=" + file + ":" + std::to_string(static_cast<long long>(info.st_size)) + ":" +
                 std::to_string(ns) + "\n";
    }
    return true;
}

} // namespace dictimport
