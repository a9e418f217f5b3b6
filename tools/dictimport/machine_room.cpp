// machine_room.cpp: cores, memory and disk room for a conversion run.
#include "tools/dictimport/machine_room.h"

#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <limits>

namespace dictimport {

std::size_t passes_at_once()
{
    // sysconf returns -1 when it cannot tell, which the clamp turns into two; 12 cores give 6,
    // held to 4, and 2 cores give 1, raised to 2.
    const long cores = sysconf(_SC_NPROCESSORS_ONLN);
    return static_cast<std::size_t>(std::clamp(cores / 2, 2L, 4L));
}

std::uint64_t memory_for_passes()
{
    std::ifstream info("/proc/meminfo");
    std::string key;
    std::uint64_t kb = 0;
    std::string unit;
    // Each /proc/meminfo line reads as a key, a count in kB and its unit; 8,000,000 kB available
    // gives 8,192,000,000 bytes, three quarters of which is 6,144,000,000.
    while (info >> key >> kb >> unit)
        if (key == "MemAvailable:")
            return kb * 1024 / 4 * 3;
    // With no MemAvailable line, or no file to read, the passes get no memory limit.
    return std::numeric_limits<std::uint64_t>::max();
}

std::uint64_t expected_peak(const SourceDictionary& dictionary)
{
    constexpr std::uint64_t kPerTextByte = 7;
    constexpr std::uint64_t kBase = 48u << 20;
    struct stat info {};
    // An unreadable data file is given only the base.
    if (stat(dictionary.data_path.c_str(), &info) != 0)
        return kBase;
    std::uint64_t text = static_cast<std::uint64_t>(info.st_size);
    const std::string& path = dictionary.data_path;
    const bool packed = path.size() > 3 && (path.ends_with(".dz") || path.ends_with(".gz"));
    // At least four bytes are needed for seekg(-4) from the end to land inside the file.
    if (packed && info.st_size >= 4) {
        std::ifstream in(path, std::ios::binary);
        unsigned char tail[4] = {};
        in.seekg(-4, std::ios::end);
        if (in.read(reinterpret_cast<char*>(tail), 4))
            text = std::max<std::uint64_t>(text, tail[0] | tail[1] << 8 | tail[2] << 16 |
                                                     static_cast<std::uint64_t>(tail[3]) << 24);
    }
    return kBase + kPerTextByte * text;
}

bool room_beside(const std::string& path)
{
    struct stat file {};
    struct statvfs disk {};
    // False when either call fails, so a file that cannot be examined counts as having no room.
    return stat(path.c_str(), &file) == 0 && statvfs(path.c_str(), &disk) == 0 &&
           static_cast<std::uint64_t>(disk.f_bavail) * disk.f_frsize >=
               static_cast<std::uint64_t>(file.st_size);
}

} // namespace dictimport
