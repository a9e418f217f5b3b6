// hostile_inputs.cpp: the pictures and texts that try the converter's bounds.
#include "tools/importfixture/hostile_inputs.h"

#include <zlib.h>

#include <vector>

namespace importfixture {
namespace {

void put_u32(std::uint32_t value, std::string* out)
{
    for (int shift = 24; shift >= 0; shift -= 8)
        out->push_back(static_cast<char>((value >> shift) & 0xFF));
}

// A PNG chunk: its length, type, data and the CRC of type and data.
std::string png_chunk(const std::string& type, const std::string& data)
{
    std::string out;
    put_u32(static_cast<std::uint32_t>(data.size()), &out);
    const std::string body = type + data;
    out += body;
    put_u32(static_cast<std::uint32_t>(
                crc32(0, reinterpret_cast<const Bytef*>(body.data()), static_cast<uInt>(body.size()))),
            &out);
    return out;
}

} // namespace

std::string blank_png(std::uint32_t width, std::uint32_t height)
{
    std::string header;
    put_u32(width, &header);
    put_u32(height, &header);
    header += std::string("\x01\x00\x00\x00\x00", 5); // one bit of grey, no interlace
    // Each row is its filter byte (none) and its bits, all 0: deflated a row at a time.
    const std::vector<Bytef> row(1 + (static_cast<std::size_t>(width) + 7) / 8, 0);
    z_stream stream{};
    deflateInit(&stream, Z_BEST_COMPRESSION);
    std::string packed;
    std::vector<Bytef> out(64 * 1024);
    for (std::uint32_t y = 0; y <= height; ++y) {
        const bool last = y == height;
        stream.next_in = const_cast<Bytef*>(row.data()); // zlib's input is not const
        stream.avail_in = last ? 0 : static_cast<uInt>(row.size());
        do {
            stream.next_out = out.data();
            stream.avail_out = static_cast<uInt>(out.size());
            deflate(&stream, last ? Z_FINISH : Z_NO_FLUSH);
            packed.append(reinterpret_cast<const char*>(out.data()), out.size() - stream.avail_out);
        } while (stream.avail_out == 0);
    }
    deflateEnd(&stream);
    return std::string("\x89PNG\r\n\x1a\n", 8) + png_chunk("IHDR", header) +
           png_chunk("IDAT", packed) + png_chunk("IEND", "");
}

} // namespace importfixture
