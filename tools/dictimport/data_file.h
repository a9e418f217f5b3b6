// data_file.h: the text file of an imported dictionary, read by byte offset: a plain file
// (".dict"), or a gzip file (".dict.dz"), which dictzip makes readable by chunks.
//
// gzip (RFC 1952): ID1 0x1F, ID2 0x8B, CM 8, FLG, MTIME (4), XFL, OS; then, by FLG, the
// extra field (FEXTRA, 2-byte little-endian length and the field), the name and comment
// (0-terminated), a header CRC (2); the DEFLATE data; CRC-32 and ISIZE (4 bytes each,
// little-endian) of the expanded data. dictzip's extra subfield 'R' 'A' holds VER (2),
// CHLEN (2, expanded bytes per chunk), CHCNT (2) and CHCNT compressed chunk sizes (2
// each, little-endian); every chunk ends with a full flush, so it inflates alone.
#pragma once
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace dictimport {

// The most bytes a data file may hold once expanded, and what allows that many, as the
// message that refuses a file past it goes on after "the N bytes".
struct SizeBound {
    std::uint64_t bytes = UINT64_MAX;
    std::string why;
};

class DataFile {
public:
    // Opens the file at path. A gzip file is checked whole at once: its CRC-32 and length
    // must match the expanded data. A file that holds or expands to more than bound is
    // refused as soon as it passes it. False with *error naming the file and its fault.
    bool open(const std::string& path, std::string* error, const SizeBound& bound = {});

    // Expanded size in bytes.
    std::uint64_t size() const { return itsSize; }

    // The size bytes at offset, as UTF-8 when the file's character set is given. False with
    // *error when they pass the end or a chunk does not inflate.
    bool read(std::uint64_t offset, std::uint32_t size, std::string* out, std::string* error);

    // The character set (ICU's name) the file's texts are written in, which read turns into
    // UTF-8; "" reads them as they are.
    void read_as(std::string charset) { itsCharset = std::move(charset); }

    // How many dictzip chunks were inflated since the file was opened (its check at open
    // aside): the work a sequence of reads cost.
    std::uint64_t inflations() const { return itsInflations; }

private:
    // A chunk kept expanded, and when it was last read.
    struct CachedChunk {
        std::size_t chunk = 0;
        std::uint64_t used = 0;
        std::string text;
    };
    // The chunks kept: texts read in another order than the file's (an index's) come back
    // to a few chunks in turn.
    static constexpr std::size_t kCachedChunks = 5;

    bool read_bytes(std::uint64_t offset, std::uint32_t size, std::string* out,
                    std::string* error);
    const std::string* read_chunk(std::size_t chunk, std::string* error);
    bool check_whole(std::string* error);
    bool too_large(std::string* error) const;

    std::string itsPath;
    std::string itsCharset; // "": as written
    SizeBound itsBound;
    std::string itsFile;          // the file's bytes (compressed for gzip)
    std::size_t itsDataStart = 0; // where a gzip file's DEFLATE data begins
    bool itIsGzip = false;
    bool itHasChunks = false; // dictzip: read by chunks, else expanded whole at open
    std::string itsExpanded;  // a gzip file without chunks, expanded
    std::uint64_t itsSize = 0;
    std::uint32_t itsChunkLength = 0;
    std::vector<std::uint64_t> itsChunkStart; // offset of each chunk's data in itsFile
    std::vector<std::uint32_t> itsChunkSize;
    std::vector<CachedChunk> itsCache; // at most kCachedChunks
    std::uint64_t itsReads = 0;        // the clock of CachedChunk::used
    std::uint64_t itsInflations = 0;
};

} // namespace dictimport
