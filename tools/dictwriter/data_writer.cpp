// data_writer.cpp: the data file of a dictionary pair. Entries are grouped into blocks
// in the order given, each block compressed on its own with zlib's raw deflate (16 KiB
// window, the dictionary header as preset), so that the engine can expand any block
// without the others.
#include "tools/dictwriter/data_writer.h"

#include <algorithm>
#include <cstdio>
#include <limits>

#include <zlib.h>

#include "engine/datafiles.h"
#include "tools/dictwriter/parallel.h"

namespace dictwriter {

namespace {

constexpr std::size_t kMaxBlockBytes = 65535;  // both the length word and the entry buffer
constexpr int kWindowBits = 14;                // 16 KiB window; negative for raw data

void append_u16_be(std::string* out, std::size_t value)
{
    out->push_back(static_cast<char>((value >> 8) & 0xFF));
    out->push_back(static_cast<char>(value & 0xFF));
}

} // namespace

std::string encode_field_stream(const std::vector<EntryField>& fields)
{
    // Sized at once: a dictionary's streams are most of what its writer holds.
    std::size_t size = 1;
    for (const EntryField& field : fields)
        size += 1 + packed_size(static_cast<std::uint32_t>(field.text.size())) + field.text.size();
    std::string stream;
    stream.reserve(size);
    for (const EntryField& field : fields) {
        stream.push_back(static_cast<char>(field.code));
        std::uint8_t packed[5];
        const std::uint8_t* end =
            pack_number(packed, static_cast<std::uint32_t>(field.text.size()));
        stream.append(reinterpret_cast<const char*>(packed),
                      static_cast<std::size_t>(end - packed));
        stream += field.text;
    }
    stream.push_back('\0');
    return stream;
}

bool deflate_with_preset(std::string_view preset, std::string_view text, int level,
                         std::string* compressed, std::string* error)
{
    if (preset.size() > kMaxHeaderBytes) {
        *error = "dictionary header longer than " + std::to_string(kMaxHeaderBytes) + " bytes";
        return false;
    }
    z_stream stream{};
    if (deflateInit2(&stream, level, Z_DEFLATED, -kWindowBits, 9, Z_DEFAULT_STRATEGY) != Z_OK) {
        *error = "zlib refused the compression settings";
        return false;
    }
    if (!preset.empty() &&
        deflateSetDictionary(&stream, reinterpret_cast<const Bytef*>(preset.data()),
                             static_cast<uInt>(preset.size())) != Z_OK) {
        deflateEnd(&stream);
        *error = "zlib refused the preset dictionary";
        return false;
    }
    compressed->assign(deflateBound(&stream, static_cast<uLong>(text.size())), '\0');
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(text.data()));  // zlib's API
    stream.avail_in = static_cast<uInt>(text.size());
    stream.next_out = reinterpret_cast<Bytef*>(compressed->data());
    stream.avail_out = static_cast<uInt>(compressed->size());
    const int result = deflate(&stream, Z_FINISH);
    const std::size_t produced = stream.total_out;
    deflateEnd(&stream);
    if (result != Z_STREAM_END) {
        *error = "zlib could not finish the block";
        return false;
    }
    compressed->resize(produced);
    return true;
}

bool build_data_file(std::string_view header, const std::vector<std::string>& entry_texts,
                     const DataFileOptions& options, std::string* file,
                     std::vector<EntryPlace>* places, std::string* error)
{
    const std::vector<std::string_view> views(entry_texts.begin(), entry_texts.end());
    return build_data_file(header, views, options, file, places, error);
}

bool build_data_file(std::string_view header, const std::vector<std::string_view>& entry_texts,
                     const DataFileOptions& options, std::string* file,
                     std::vector<EntryPlace>* places, std::string* error)
{
    EntryTexts texts;
    texts.count = entry_texts.size();
    texts.size = [&entry_texts](std::size_t i) { return entry_texts[i].size(); };
    texts.append = [&entry_texts](std::size_t i, std::string* block, std::string*) {
        block->append(entry_texts[i]);
        return true;
    };
    return build_data_file(header, texts, options, file, places, error);
}

bool build_data_file(std::string_view header, const EntryTexts& entry_texts,
                     const DataFileOptions& options, std::string* file,
                     std::vector<EntryPlace>* places, std::string* error)
{
    if (header.size() > kMaxHeaderBytes) {
        *error = "dictionary header longer than " + std::to_string(kMaxHeaderBytes) + " bytes";
        return false;
    }
    if (options.block_text_bytes == 0 || options.block_text_bytes > kMaxBlockBytes) {
        *error = "block text size must be 1 to 65535 bytes";
        return false;
    }
    for (std::size_t i = 0; i < entry_texts.count; ++i) {
        if (entry_texts.size(i) > kMaxBlockBytes) {
            *error = "entry " + std::to_string(i) + " is longer than 65535 bytes";
            return false;
        }
    }
    file->clear();
    places->clear();
    append_u16_be(file, header.size());
    file->append(header);
    places->resize(entry_texts.count);

    // Which entries share a block depends on their sizes alone: the blocks are laid out
    // first, then a batch of them compressed on several cores and appended in order, so that
    // the file is the same however many cores did the work.
    std::vector<std::size_t> block_starts;
    for (std::size_t i = 0, filled = 0; i < entry_texts.count; ++i) {
        const std::size_t size = entry_texts.size(i);
        if (block_starts.empty() || (filled > 0 && filled + size > options.block_text_bytes)) {
            block_starts.push_back(i);
            filled = 0;
        }
        (*places)[i].text_position = static_cast<std::uint32_t>(filled);
        filled += size;
    }
    block_starts.push_back(entry_texts.count);

    struct Batch {
        std::string_view header;
        int level;
        std::vector<std::string> texts, compressed, errors;
        std::vector<char> done;
    } batch{header, options.level, {}, {}, {}, {}};
    const auto compress = [](std::size_t k, void* context) {
        Batch& b = *static_cast<Batch*>(context);
        b.done[k] =
            deflate_with_preset(b.header, b.texts[k], b.level, &b.compressed[k], &b.errors[k]);
        std::string().swap(b.texts[k]);
    };
    constexpr std::size_t kBatchBlocks = 64; // about 512 KiB of text held at once
    // Four threads halve the step (gcide's, from 1.1 s to 0.55 s); eight save little more, as
    // the copying around the compression stays on one core, and cost processor time that the
    // dictionaries converted beside this one could use.
    constexpr std::size_t kCompressingThreads = 4;
    const std::size_t blocks = block_starts.size() - 1;
    for (std::size_t first = 0; first < blocks; first += kBatchBlocks) {
        const std::size_t count = std::min(kBatchBlocks, blocks - first);
        batch.texts.assign(count, std::string());
        batch.compressed.assign(count, std::string());
        batch.errors.assign(count, std::string());
        batch.done.assign(count, 0);
        for (std::size_t k = 0; k < count; ++k)
            for (std::size_t i = block_starts[first + k]; i < block_starts[first + k + 1]; ++i)
                if (!entry_texts.append(i, &batch.texts[k], error))
                    return false;
        run_parallel(count, compress, &batch, kCompressingThreads);
        for (std::size_t k = 0; k < count; ++k) {
            const std::string& compressed = batch.compressed[k];
            if (!batch.done[k]) {
                *error = batch.errors[k];
                return false;
            }
            if (compressed.size() > kMaxBlockBytes) {
                *error = "a compressed block exceeds 65535 bytes";
                return false;
            }
            if (file->size() > std::numeric_limits<std::uint32_t>::max() - 2 - compressed.size()) {
                *error = "the data file would pass 4 GiB";
                return false;
            }
            const auto block_offset = static_cast<std::uint32_t>(file->size());
            for (std::size_t i = block_starts[first + k]; i < block_starts[first + k + 1]; ++i)
                (*places)[i].block_offset = block_offset;
            append_u16_be(file, compressed.size());
            file->append(compressed);
        }
    }
    file->shrink_to_fit(); // kept while the indexes are built
    return true;
}

bool write_data_file(const std::string& path, std::string_view header,
                     const std::vector<std::string>& entry_texts, const DataFileOptions& options,
                     std::vector<EntryPlace>* places, std::string* error)
{
    std::string bytes;
    if (!build_data_file(header, entry_texts, options, &bytes, places, error))
        return false;
    std::FILE* out = std::fopen(path.c_str(), "wb");
    if (out == nullptr) {
        *error = "cannot create " + path;
        return false;
    }
    const bool written = std::fwrite(bytes.data(), 1, bytes.size(), out) == bytes.size();
    if (std::fclose(out) != 0 || !written) {
        *error = "cannot write " + path;
        return false;
    }
    return true;
}

} // namespace dictwriter
