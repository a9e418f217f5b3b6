// pictures.h: the pictures of a StarDict dictionary's res/ folder that its HTML texts show
// with <img>. Each is read with gdk-pixbuf, whatever its format, and written as a PNG image
// small enough for a record of the converted dictionary's picture set, from which the
// program shows it as the entry's illustration.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace dictimport {

// The most bytes a picture's PNG image takes: a record of the data set, with room for the
// compression of its block.
inline constexpr std::size_t kMaxPictureBytes = 60000;
// The widest and tallest a picture is kept: the program's windows measure in 16 bits.
inline constexpr int kMaxPictureSide = 4096;
// The most pixels a picture may have as its header gives them, read before anything is
// decoded: a small file can hold a picture that takes gigabytes decoded. One this size decodes
// into 64 MiB, then is drawn smaller to fit kMaxPictureSide.
inline constexpr std::int64_t kMaxDecodedPixels = std::int64_t{kMaxPictureSide} * kMaxPictureSide;
// The largest picture file read: a picture's file is small beside what it decodes into.
inline constexpr std::uintmax_t kMaxPictureFileBytes = 64u << 20;

class PictureFolder {
public:
    // folder: the dictionary's res/ folder ("" or a folder that is not there: no pictures).
    explicit PictureFolder(std::string folder);

    // Whether src (an <img>'s, relative to the folder) names a picture of the folder that
    // can be read. A src leaving the folder, absolute or a web address names none.
    bool has(const std::string& src);
    // The file src names (has(src) said so).
    std::string path_of(const std::string& src) const;

    // The pictures of the folder that has() refused though they are there, each once: the
    // file (relative to the folder) and what was wrong with it, in the order met.
    const std::vector<std::string>& refused() const { return itsRefused; }

private:
    std::string itsFolder;
    std::unordered_map<std::string, bool> itsKnown;
    std::vector<std::string> itsRefused;
};

// The picture in the file at path as a PNG image of at most kMaxPictureBytes and
// kMaxPictureSide pixels a side (a bigger one drawn smaller until it fits); "" when the file is
// no picture gdk-pixbuf reads, with *why (when given) saying what is wrong with it. Its size is
// read from its header first: a file larger than kMaxPictureFileBytes, or a picture of more
// than kMaxDecodedPixels, is refused before it is decoded.
std::string picture_png(const std::string& path, std::string* why = nullptr);
// The same of a picture file's bytes.
std::string picture_png_of(std::string_view data, std::string* why = nullptr);

} // namespace dictimport
