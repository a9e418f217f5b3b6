// pictures.h: the pictures of a StarDict dictionary's res/ folder that its HTML texts show
// with <img>. Each is read with gdk-pixbuf, whatever its format, and written as a PNG image
// small enough for a record of the converted dictionary's picture set, from which the
// program shows it as the entry's illustration.
#pragma once
#include <string>
#include <unordered_map>

namespace dictimport {

// The most bytes a picture's PNG image takes: a record of the data set, with room for the
// compression of its block.
inline constexpr std::size_t kMaxPictureBytes = 60000;
// The widest and tallest a picture is kept: the program's windows measure in 16 bits.
inline constexpr int kMaxPictureSide = 4096;

class PictureFolder {
public:
    // folder: the dictionary's res/ folder ("" or a folder that is not there: no pictures).
    explicit PictureFolder(std::string folder);

    // Whether src (an <img>'s, relative to the folder) names a picture of the folder that
    // can be read. A src leaving the folder, absolute or a web address names none.
    bool has(const std::string& src);
    // The file src names (has(src) said so).
    std::string path_of(const std::string& src) const;

private:
    std::string itsFolder;
    std::unordered_map<std::string, bool> itsKnown;
};

// The picture in the file at path as a PNG image of at most kMaxPictureBytes and
// kMaxPictureSide pixels a side (a bigger one drawn smaller until it fits); "" when the file is no
// picture gdk-pixbuf reads.
std::string picture_png(const std::string& path);

} // namespace dictimport
