// dict_files.cpp: the endings, the converted folder's name, the folders searched and the
// converted folder kept private.
#include "engine/dict_files.h"

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <set>
#include <utility>

namespace dictfiles {

namespace fs = std::filesystem;

// The static vector is built on first call and lives until exit, so the returned reference stays
// valid; the same holds for the two lists below.
const std::vector<std::string>& text_endings()
{
    static const std::vector<std::string> endings = {".dict.dz", ".dict"};
    return endings;
}

const std::vector<std::string>& idx_endings()
{
    static const std::vector<std::string> endings = {".idx", ".idx.gz"};
    return endings;
}

const std::vector<std::string>& synonym_endings()
{
    static const std::vector<std::string> endings = {".syn"};
    return endings;
}

// A StarDict dictionary gets the index endings first, then the text endings, then the synonym
// ending: true gives .idx, .idx.gz, .dict.dz, .dict, .syn, while false gives only .dict.dz, .dict.
std::vector<std::string> data_endings(bool stardict)
{
    std::vector<std::string> endings;
    if (stardict)
        endings = idx_endings();
    endings.insert(endings.end(), text_endings().begin(), text_endings().end());
    if (stardict)
        endings.insert(endings.end(), synonym_endings().begin(), synonym_endings().end());
    return endings;
}

std::string converted_folder_name(const std::string& base_name)
{
    std::string name = base_name;
    // Each byte is tested alone against ASCII ranges, so every byte of a multi-byte UTF-8 letter
    // becomes '_': "Wörter" (ö is two bytes) gives "W__rter".
    for (char& c : name) {
        const bool kept = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') ||
                          (c >= '0' && c <= '9') || c == '.' || c == '_' || c == '+' || c == '-';
        if (!kept)
            c = '_';
    }
    // Only the first byte is replaced: "..x" gives "_.x".
    if (!name.empty() && name[0] == '.')
        name[0] = '_';
    // An empty base name gives "_", so the result is never empty.
    return name.empty() ? "_" : name;
}

std::vector<std::string> subfolders(const std::string& folder)
{
    // A folder is known by its device and inode, whatever path leads to it.
    std::set<std::pair<dev_t, ino_t>> seen;
    // The folder's own identity is seeded first, so a link inside it that leads back to it is not
    // listed; if it cannot be stat'ed, nothing is seeded.
    struct stat info {};
    if (stat(folder.c_str(), &info) == 0)
        seen.emplace(info.st_dev, info.st_ino);
    std::vector<std::string> names;
    std::error_code error;
    // Any error ends the listing quietly: an unreadable folder gives no subfolders, and one
    // failing midway gives those read so far.
    for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
        const std::string name = it->path().filename().string();
        if (!name.empty() && name[0] != '.')
            names.push_back(name);
    }
    // Sorting by bytes makes the result independent of the order the directory yields entries, and
    // decides which of several links to one folder is kept: the first by name.
    std::sort(names.begin(), names.end());
    std::vector<std::string> found;
    for (const std::string& name : names) {
        const std::string path = (fs::path(folder) / name).string();
        // stat follows links, and emplace's second is false for a device and inode already seen,
        // so a second path to the same folder is dropped.
        if (stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode) &&
            seen.emplace(info.st_dev, info.st_ino).second)
            found.push_back(path);
    }
    return found;
}

std::vector<std::string> dictionary_folders(const std::string& folder)
{
    // The folder itself always comes first, whether or not it exists.
    std::vector<std::string> folders = {folder};
    const std::vector<std::string> below = subfolders(folder);
    folders.insert(folders.end(), below.begin(), below.end());
    return folders;
}

FolderPrivacy keep_folder_private(const std::string& folder)
{
    FolderPrivacy privacy;
    struct stat info {};
    // A link is followed, as the folder is then written through it.
    if (stat(folder.c_str(), &info) != 0 || !S_ISDIR(info.st_mode))
        return privacy;
    // The mask keeps the permission bits plus setuid, setgid and sticky, dropping the file-type
    // bits.
    privacy.mode_before = info.st_mode & 07777;
    privacy.mode_after = privacy.mode_before;
    // With neither group nor others able to write, opened stays false and mode_after equals
    // mode_before.
    if ((info.st_mode & (S_IWGRP | S_IWOTH)) == 0)
        return privacy;
    privacy.opened = true;
    // Only the two write bits are cleared: 0777 becomes 0755, 02775 becomes 02755.
    const mode_t wanted = (info.st_mode & 07777) & ~static_cast<mode_t>(S_IWGRP | S_IWOTH);
    // On failure made_private stays false, mode_after keeps the found mode and why holds the
    // system's message.
    if (chmod(folder.c_str(), wanted) != 0) {
        privacy.why = std::strerror(errno);
        return privacy;
    }
    privacy.made_private = true;
    privacy.mode_after = wanted;
    return privacy;
}

} // namespace dictfiles
