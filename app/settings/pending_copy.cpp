// pending_copy.cpp: the pending copy's mark, the check of a copy found at start, and whether
// a file is mounted over its name or shared through a mount elsewhere.
#include "app/settings/pending_copy.h"

#include <array>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

namespace {

// A field of /proc/<pid>/mountinfo with its escapes (\040 for a blank, ...) undone.
std::string unescaped(const std::string& field)
{
    std::string out;
    for (std::size_t i = 0; i < field.size(); ++i) {
        const auto octal = [&field](std::size_t at) {
            return field[at] >= '0' && field[at] <= '7';
        };
        if (field[i] == '\\' && i + 3 < field.size() && octal(i + 1) && octal(i + 2) &&
            octal(i + 3)) {
            out += static_cast<char>((field[i + 1] - '0') * 64 + (field[i + 2] - '0') * 8 +
                                     (field[i + 3] - '0'));
            i += 3;
        } else {
            out += field[i];
        }
    }
    return out;
}

// Whether a mount of the mount namespace that process pid is in shows file, whose device is
// dev ("major:minor", as mountinfo writes it): a bind mount of part of a file system (its root
// is not "/"), whose mount point, looked at through the process's root, is that very file.
bool mounted_in_namespace_of(const std::string& pid, const std::string& dev,
                             const struct stat& file)
{
    std::ifstream mountinfo("/proc/" + pid + "/mountinfo");
    for (std::string line; std::getline(mountinfo, line);) {
        std::istringstream fields(line);
        std::string id, parent, device, root, point;
        if (!(fields >> id >> parent >> device >> root >> point) || device != dev || root == "/")
            continue;
        struct stat there {};
        if (stat(("/proc/" + pid + "/root" + unescaped(point)).c_str(), &there) == 0 &&
            there.st_dev == file.st_dev && there.st_ino == file.st_ino)
            return true;
    }
    return false;
}

// Whether the regular file at path is mounted at some name, in this mount namespace or in any
// other whose processes this one may look at: a container of the same user that bind-mounts
// the file this program keeps. Each namespace is looked at once, through one of its processes.
bool IsMountedElsewhere(const std::string& path)
{
    struct stat file {};
    if (stat(path.c_str(), &file) != 0 || !S_ISREG(file.st_mode))
        return false;
    const std::string dev =
        std::to_string(major(file.st_dev)) + ":" + std::to_string(minor(file.st_dev));
    DIR* proc = opendir("/proc");
    if (proc == nullptr)
        return false;
    std::set<ino_t> seen;
    bool mounted = false;
    while (const dirent* entry = readdir(proc)) {
        const std::string pid = entry->d_name;
        if (pid.find_first_not_of("0123456789") != std::string::npos)
            continue;
        struct stat ns {};
        if (stat(("/proc/" + pid + "/ns/mnt").c_str(), &ns) != 0 || !seen.insert(ns.st_ino).second)
            continue;
        if (mounted_in_namespace_of(pid, dev, file)) {
            mounted = true;
            break;
        }
    }
    closedir(proc);
    return mounted;
}

constexpr char kMarkStart[] = "\n;TavlinCD pending copy v";
constexpr char kVersion[] = "1";
constexpr std::size_t kLengthDigits = 16;
constexpr std::size_t kChecksumDigits = 8;

// CRC-32 with the reflected polynomial 0xEDB88320, as zlib and gzip compute it.
std::uint32_t crc32_of(const std::string& text)
{
    static const std::array<std::uint32_t, 256> kTable = [] {
        std::array<std::uint32_t, 256> table{};
        for (std::uint32_t n = 0; n < 256; ++n) {
            std::uint32_t c = n;
            for (int bit = 0; bit < 8; ++bit)
                c = (c & 1) != 0 ? 0xEDB88320U ^ (c >> 1) : c >> 1;
            table[n] = c;
        }
        return table;
    }();
    std::uint32_t crc = 0xFFFFFFFFU;
    for (const char c : text)
        crc = kTable[(crc ^ static_cast<unsigned char>(c)) & 0xFF] ^ (crc >> 8);
    return crc ^ 0xFFFFFFFFU;
}

std::string hex_of(unsigned long long value, std::size_t digits)
{
    std::string out(digits, '0');
    for (std::size_t i = digits; i-- > 0; value >>= 4)
        out[i] = "0123456789abcdef"[value & 0xF];
    return out;
}

std::string mark_of(const std::string& text)
{
    return std::string(kMarkStart) + kVersion + " length=" + hex_of(text.size(), kLengthDigits) +
           " crc32=" + hex_of(crc32_of(text), kChecksumDigits) + "\n";
}

const std::size_t kMarkLength = mark_of(std::string()).size();

// Why bytes, a file's whole contents, are no whole copy, or "" when they are one.
std::string not_whole(const std::string& bytes)
{
    if (bytes.empty())
        return "it is empty";
    if (bytes.size() >= kMarkLength) {
        const std::string text = bytes.substr(0, bytes.size() - kMarkLength);
        if (bytes.compare(text.size(), kMarkLength, mark_of(text)) == 0)
            return std::string();
    }
    // A mark of another version, or one whose length or checksum does not match: the last
    // line is a mark's.
    const std::size_t last =
        bytes.size() > 1 ? bytes.rfind(kMarkStart, bytes.size() - 2) : std::string::npos;
    if (last == std::string::npos || bytes.back() != '\n' ||
        bytes.find('\n', last + 1) != bytes.size() - 1)
        return "it does not end with the mark a save writes last, so it may not be whole";
    const std::string version = bytes.substr(last + sizeof kMarkStart - 1);
    if (version.compare(0, std::strlen(kVersion) + 1, std::string(kVersion) + " ") != 0)
        return "another version of TavlinCD wrote it";
    return "its length or checksum does not match the mark at its end, so it is not whole";
}

} // namespace

std::string PendingCopyOf(const std::string& text)
{
    return text + mark_of(text);
}

PendingCopy CheckPendingCopy(const std::string& path)
{
    PendingCopy copy;
    struct stat info {};
    if (lstat(path.c_str(), &info) != 0) {
        if (errno == ENOENT)
            return copy;
        copy.kind = PendingCopy::Kind::kNotUsable;
        copy.why = std::strerror(errno);
        return copy;
    }
    copy.kind = PendingCopy::Kind::kNotUsable;
    if (S_ISLNK(info.st_mode)) {
        copy.why = "it is a symbolic link, which is never followed";
        return copy;
    }
    if (S_ISDIR(info.st_mode)) {
        copy.why = "it is a folder";
        return copy;
    }
    if (!S_ISREG(info.st_mode)) {
        copy.why = "it is a device, a pipe or a socket, not a file";
        return copy;
    }
    // Opened without following a link or waiting on a FIFO put there since.
    const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
    if (fd < 0) {
        copy.why = std::strerror(errno);
        return copy;
    }
    std::string bytes;
    const int error = fstat(fd, &info) != 0    ? errno
                      : !S_ISREG(info.st_mode) ? EINVAL
                                               : ReadWholeFile(fd, &bytes);
    close(fd);
    if (error != 0) {
        copy.why = std::strerror(error);
        return copy;
    }
    copy.why = not_whole(bytes);
    if (copy.why.empty()) {
        copy.kind = PendingCopy::Kind::kWhole;
        copy.text = bytes.substr(0, bytes.size() - kMarkLength);
    }
    return copy;
}

bool IsMountedOverItsName(const std::string& path)
{
    // A mount point differs from its folder in its mount, though a bind mount of a file from
    // the same file system keeps the device: the mount's number tells them apart.
    struct statx file {};
    struct statx folder {};
    const std::filesystem::path parent = std::filesystem::path(path).parent_path();
    if (statx(AT_FDCWD, path.c_str(), 0, STATX_INO | STATX_MNT_ID, &file) != 0 ||
        statx(AT_FDCWD, parent.empty() ? "." : parent.c_str(), 0, STATX_INO | STATX_MNT_ID,
              &folder) != 0)
        return false;
    if (file.stx_dev_major != folder.stx_dev_major || file.stx_dev_minor != folder.stx_dev_minor)
        return true;
    return (file.stx_mask & folder.stx_mask & STATX_MNT_ID) != 0 &&
           file.stx_mnt_id != folder.stx_mnt_id;
}

int ReadWholeFile(int fd, std::string* text)
{
    text->clear();
    char block[8192];
    for (;;) {
        const ssize_t got = pread(fd, block, sizeof block, static_cast<off_t>(text->size()));
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            return errno;
        if (got == 0)
            return 0;
        text->append(block, static_cast<std::size_t>(got));
    }
}

bool IsSharedThroughAMount(const std::string& path)
{
    return IsMountedOverItsName(path) || IsMountedElsewhere(path);
}
