// dictimport_input.h: how one input of the converter's fuzz target carries its files. The
// first byte's low two bits say what follows: 0 a dictd database (its index, then its text),
// 1 a StarDict dictionary (.ifo, .idx, the text, .syn; an empty .syn is none), each file as
// 4 bytes little-endian n and n bytes (an n past the end of the input takes what is there,
// a file the input does not reach is empty); 2 one text, the rest of the input; 3 the bytes
// of a picture file, the rest of the input.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace dictimport_fuzz {

enum class Kind { kDictd, kStarDict, kText, kPicture };

struct Input {
    Kind kind = Kind::kText;
    std::vector<std::string> files;
};

inline Input split_input(const std::uint8_t* data, std::size_t size)
{
    Input input;
    if (size == 0) {
        input.files.emplace_back(); // an empty text
        return input;
    }
    const unsigned mode = data[0] & 3;
    input.kind = mode == 0   ? Kind::kDictd
                 : mode == 1 ? Kind::kStarDict
                 : mode == 2 ? Kind::kText
                             : Kind::kPicture;
    if (input.kind == Kind::kText || input.kind == Kind::kPicture) {
        input.files.emplace_back(reinterpret_cast<const char*>(data + 1), size - 1);
        return input;
    }
    const std::size_t count = input.kind == Kind::kDictd ? 2 : 4;
    std::size_t at = 1;
    for (std::size_t i = 0; i < count; ++i) {
        std::size_t n = 0;
        if (size - at >= 4) {
            n = data[at] | (data[at + 1] << 8) | (data[at + 2] << 16) |
                (std::size_t{data[at + 3]} << 24);
            at += 4;
            n = n > size - at ? size - at : n;
        }
        input.files.emplace_back(reinterpret_cast<const char*>(data + at), n);
        at += n;
    }
    return input;
}

inline std::string join_input(Kind kind, const std::vector<std::string>& files)
{
    if (kind == Kind::kText || kind == Kind::kPicture)
        return std::string(1, kind == Kind::kText ? '\x02' : '\x03') +
               (files.empty() ? std::string() : files[0]);
    std::string out(1, static_cast<char>(kind == Kind::kDictd ? 0 : 1));
    for (const std::string& file : files) {
        const std::size_t n = file.size();
        for (int i = 0; i < 4; ++i)
            out.push_back(static_cast<char>((n >> (8 * i)) & 0xFF));
        out += file;
    }
    return out;
}

} // namespace dictimport_fuzz
