// data_file.cpp: plain, gzip and dictzip text files.
#include "tools/dictimport/data_file.h"

#include <algorithm>
#include <fstream>
#include <memory>

#include <libdeflate.h>
#include <zlib.h>

#include "tools/dictimport/charset.h"

namespace dictimport {
namespace {

constexpr unsigned char kFlagExtra = 0x04;
constexpr unsigned char kFlagName = 0x08;
constexpr unsigned char kFlagComment = 0x10;
constexpr unsigned char kFlagHeaderCrc = 0x02;

std::uint32_t le16(const std::string& s, std::size_t at)
{
    return static_cast<unsigned char>(s[at]) | static_cast<unsigned char>(s[at + 1]) << 8;
}

std::uint32_t le32(const std::string& s, std::size_t at)
{
    return le16(s, at) | le16(s, at + 2) << 16;
}

// Reads the whole file into *bytes, which takes no more room than the file.
bool read_all(const std::string& path, std::string* bytes)
{
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    if (!in)
        return false;
    const std::streamoff size = in.tellg();
    if (size < 0 || !in.seekg(0))
        return false;
    std::string read(static_cast<std::size_t>(size), '\0');
    if (!in.read(read.data(), size))
        return false;
    bytes->swap(read);
    return true;
}

enum class Inflated { kWhole, kDamaged, kTooLarge };

// Inflates raw DEFLATE data (a dictzip chunk, or a whole stream when final is true) into
// *out, stopping as soon as it passes limit bytes: a small file that expands without end
// (a decompression bomb) is refused before it fills the memory. kDamaged when the data is
// damaged, or when final is set and the stream did not end.
Inflated inflate_raw(const unsigned char* data, std::size_t size, bool final, std::uint64_t limit,
                     std::string* out)
{
    z_stream stream{};
    if (inflateInit2(&stream, -MAX_WBITS) != Z_OK)
        return Inflated::kDamaged;
    stream.next_in = const_cast<Bytef*>(data); // zlib's interface is not const
    stream.avail_in = static_cast<uInt>(size);
    out->clear();
    unsigned char buffer[65536];
    int code = Z_OK;
    do {
        stream.next_out = buffer;
        stream.avail_out = sizeof buffer;
        code = inflate(&stream, Z_SYNC_FLUSH);
        const std::size_t got = sizeof buffer - stream.avail_out;
        if (got > limit - std::min<std::uint64_t>(limit, out->size())) {
            inflateEnd(&stream);
            return Inflated::kTooLarge;
        }
        out->append(reinterpret_cast<const char*>(buffer), got);
    } while (code == Z_OK && (stream.avail_in > 0 || stream.avail_out == 0));
    inflateEnd(&stream);
    if (code == Z_STREAM_END)
        return Inflated::kWhole;
    return !final && (code == Z_OK || code == Z_BUF_ERROR) && stream.avail_in == 0
               ? Inflated::kWhole
               : Inflated::kDamaged;
}

// A dictzip chunk. libdeflate inflates a dictionary's text about twice as fast as zlib, but
// takes only whole streams, and a chunk ends with a full flush (an empty stored block, the
// bytes 00 00 FF FF) instead of a final block. Such a chunk is given it with an empty final
// block after it (fixed codes, then end of block: the bits 1, 01, 0000000), which ends the
// stream on the byte boundary where the flush left it. Any other chunk (the last, which ends
// with the stream's final block, or one cut short), and any that libdeflate does not take
// whole, is inflated by zlib, which reads every chunk: the two agree on every file.
Inflated inflate_chunk(const unsigned char* data, std::size_t size, std::uint32_t limit,
                       std::string* out)
{
    struct Free {
        void operator()(libdeflate_decompressor* d) const { libdeflate_free_decompressor(d); }
    };
    thread_local const std::unique_ptr<libdeflate_decompressor, Free> decompressor(
        libdeflate_alloc_decompressor());
    thread_local std::string stream;
    static constexpr unsigned char kFlush[] = {0x00, 0x00, 0xFF, 0xFF};
    static constexpr unsigned char kFinalEmptyBlock[] = {0x03, 0x00};
    const bool flushed =
        size >= sizeof kFlush && std::equal(kFlush, kFlush + sizeof kFlush, data + size - 4);
    if (decompressor != nullptr && flushed) {
        stream.assign(reinterpret_cast<const char*>(data), size);
        stream.append(reinterpret_cast<const char*>(kFinalEmptyBlock), sizeof kFinalEmptyBlock);
        out->resize(limit);
        std::size_t read = 0, written = 0;
        if (libdeflate_deflate_decompress_ex(decompressor.get(), stream.data(), stream.size(),
                                             out->data(), out->size(), &read,
                                             &written) == LIBDEFLATE_SUCCESS &&
            read == stream.size()) {
            out->resize(written);
            return Inflated::kWhole;
        }
    }
    return inflate_raw(data, size, false, limit, out);
}

} // namespace

bool DataFile::open(const std::string& path, std::string* error, const SizeBound& bound)
{
    itsPath = path;
    itsBound = bound;
    itsCache.clear();
    itsInflations = 0;
    if (!read_all(path, &itsFile)) {
        *error = path + ": cannot be read";
        return false;
    }
    itIsGzip = itsFile.size() >= 2 && static_cast<unsigned char>(itsFile[0]) == 0x1F &&
               static_cast<unsigned char>(itsFile[1]) == 0x8B;
    if (!itIsGzip) {
        itsSize = itsFile.size();
        return itsSize <= bound.bytes || too_large(error);
    }
    // Deflate makes a dictionary's text a few times smaller, never twenty: a file that expands
    // further is a bomb, whatever sizes the rest of its dictionary claims.
    constexpr std::uint64_t kMostExpansion = 20;
    constexpr std::uint64_t kAlwaysAllowed = std::uint64_t{64} << 20;
    const std::uint64_t most = std::max(itsFile.size() * kMostExpansion, kAlwaysAllowed);
    if (most < itsBound.bytes)
        itsBound = {most, "that a compressed file of " + std::to_string(itsFile.size()) +
                              " bytes can hold of a dictionary's text"};
    const auto damaged = [&](const std::string& why) {
        *error = path + ": " + why + " (the file is damaged)";
        return false;
    };
    if (itsFile.size() < 18 || itsFile[2] != 8)
        return damaged("not a whole gzip file");
    const auto flags = static_cast<unsigned char>(itsFile[3]);
    std::size_t at = 10;
    itHasChunks = false;
    itsChunkStart.clear();
    itsChunkSize.clear();
    if ((flags & kFlagExtra) != 0) {
        const std::size_t extra = le16(itsFile, at);
        at += 2;
        if (extra > itsFile.size() - at)
            return damaged("gzip extra field runs past the end");
        const std::size_t end = at + extra;
        for (std::size_t sub = at; sub + 4 <= end;) {
            const std::size_t length = le16(itsFile, sub + 2);
            if (length > end - sub - 4)
                return damaged("gzip extra subfield runs past its field");
            if (itsFile[sub] == 'R' && itsFile[sub + 1] == 'A' && length >= 6) {
                itsChunkLength = le16(itsFile, sub + 6);
                const std::size_t count = le16(itsFile, sub + 8);
                if (length < 6 + 2 * count || itsChunkLength == 0)
                    return damaged("dictzip chunk table is cut short");
                for (std::size_t k = 0; k < count; ++k)
                    itsChunkSize.push_back(le16(itsFile, sub + 10 + 2 * k));
                itHasChunks = true;
            }
            sub += 4 + length;
        }
        at = end;
    }
    for (const unsigned char flag : {kFlagName, kFlagComment}) {
        if ((flags & flag) == 0)
            continue;
        const std::size_t zero = itsFile.find('\0', at);
        if (zero == std::string::npos)
            return damaged("gzip header is cut short");
        at = zero + 1;
    }
    if ((flags & kFlagHeaderCrc) != 0)
        at += 2;
    if (at > itsFile.size() - 8)
        return damaged("gzip header is cut short");
    itsDataStart = at;
    // Every chunk but the last holds the chunk length: more chunks than the bound allows
    // are refused before any is inflated.
    if (itHasChunks && !itsChunkSize.empty() &&
        static_cast<std::uint64_t>(itsChunkSize.size() - 1) * itsChunkLength > bound.bytes)
        return too_large(error);
    if (itHasChunks) {
        std::uint64_t start = at;
        for (const std::uint32_t size : itsChunkSize) {
            itsChunkStart.push_back(start);
            start += size;
        }
        if (start > itsFile.size() - 8)
            return damaged("dictzip chunks run past the end");
    }
    return check_whole(error);
}

bool DataFile::too_large(std::string* error) const
{
    *error = itsPath + ": holds more than the " + std::to_string(itsBound.bytes) + " bytes " +
             itsBound.why + " (the file is damaged, or made to fill the memory)";
    return false;
}

bool DataFile::check_whole(std::string* error)
{
    const auto damaged = [&](const std::string& why) {
        *error = itsPath + ": " + why + " (the file is damaged)";
        return false;
    };
    const std::uint32_t want_crc = le32(itsFile, itsFile.size() - 8);
    const std::uint32_t want_size = le32(itsFile, itsFile.size() - 4);
    std::uint32_t crc = 0;
    std::uint64_t size = 0;
    if (itHasChunks) {
        std::string chunk;
        for (std::size_t k = 0; k < itsChunkSize.size(); ++k) {
            const auto* data =
                reinterpret_cast<const unsigned char*>(itsFile.data()) + itsChunkStart[k];
            const Inflated inflated = inflate_chunk(data, itsChunkSize[k], itsChunkLength, &chunk);
            if (inflated == Inflated::kDamaged)
                return damaged("dictzip chunk " + std::to_string(k + 1) + " does not inflate");
            // Each chunk but the last holds the chunk length, and the last no more: a read
            // finds its chunk by the offset alone.
            const bool last = k + 1 == itsChunkSize.size();
            if (inflated == Inflated::kTooLarge ||
                (last ? chunk.size() > itsChunkLength : chunk.size() != itsChunkLength))
                return damaged("dictzip chunk " + std::to_string(k + 1) +
                               " is not of the chunk length");
            crc = libdeflate_crc32(crc, chunk.data(), chunk.size());
            size += chunk.size();
            if (size > itsBound.bytes)
                return too_large(error);
        }
    } else {
        const std::size_t at = itsDataStart;
        const auto* data = reinterpret_cast<const unsigned char*>(itsFile.data()) + at;
        const Inflated inflated =
            inflate_raw(data, itsFile.size() - 8 - at, true, itsBound.bytes, &itsExpanded);
        if (inflated == Inflated::kTooLarge) {
            itsExpanded = std::string();
            return too_large(error);
        }
        if (inflated == Inflated::kDamaged)
            return damaged("gzip data does not inflate");
        crc = libdeflate_crc32(crc, itsExpanded.data(), itsExpanded.size());
        size = itsExpanded.size();
    }
    if (crc != want_crc)
        return damaged("gzip CRC does not match its data");
    if ((size & 0xFFFFFFFFu) != want_size)
        return damaged("gzip length does not match its data");
    itsSize = size;
    return true;
}

// The chunk expanded, from the cache or inflated into the place of the chunk least
// recently read; null with *error when it does not inflate.
const std::string* DataFile::read_chunk(std::size_t chunk, std::string* error)
{
    ++itsReads;
    for (CachedChunk& cached : itsCache) {
        if (cached.chunk == chunk) {
            cached.used = itsReads;
            return &cached.text;
        }
    }
    if (itsCache.size() < kCachedChunks)
        itsCache.emplace_back();
    CachedChunk& slot = *std::min_element(
        itsCache.begin(), itsCache.end(),
        [](const CachedChunk& a, const CachedChunk& b) { return a.used < b.used; });
    const auto* data =
        reinterpret_cast<const unsigned char*>(itsFile.data()) + itsChunkStart[chunk];
    ++itsInflations;
    if (inflate_chunk(data, itsChunkSize[chunk], itsChunkLength, &slot.text) != Inflated::kWhole) {
        *error = itsPath + ": dictzip chunk " + std::to_string(chunk + 1) +
                 " does not inflate (the file is damaged)";
        itsCache.erase(itsCache.begin() + (&slot - itsCache.data()));
        return nullptr;
    }
    slot.chunk = chunk;
    slot.used = itsReads;
    return &slot.text;
}

bool DataFile::read(std::uint64_t offset, std::uint32_t size, std::string* out, std::string* error)
{
    if (!read_bytes(offset, size, out, error))
        return false;
    if (!itsCharset.empty())
        *out = charset_to_utf8(itsCharset, *out);
    return true;
}

bool DataFile::read_bytes(std::uint64_t offset, std::uint32_t size, std::string* out,
                          std::string* error)
{
    out->clear();
    if (offset > itsSize || size > itsSize - offset) {
        *error = itsPath + ": no text at offset " + std::to_string(offset) + " (" +
                 std::to_string(size) + " bytes; the file holds " + std::to_string(itsSize) + ")";
        return false;
    }
    if (!itIsGzip) {
        out->assign(itsFile, offset, size);
        return true;
    }
    if (!itHasChunks) {
        out->assign(itsExpanded, offset, size);
        return true;
    }
    std::uint64_t at = offset;
    const std::uint64_t end = offset + size;
    while (at < end) {
        const std::size_t chunk = static_cast<std::size_t>(at / itsChunkLength);
        const std::string* text = read_chunk(chunk, error);
        if (text == nullptr)
            return false;
        const std::uint64_t in_chunk = at - static_cast<std::uint64_t>(chunk) * itsChunkLength;
        const std::uint64_t take = std::min<std::uint64_t>(end - at, text->size() - in_chunk);
        out->append(*text, in_chunk, take);
        at += take;
    }
    return true;
}

} // namespace dictimport
