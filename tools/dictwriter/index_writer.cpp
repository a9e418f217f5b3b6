// index_writer.cpp: the layout of word blocks, long entries and the descriptor table.
#include "tools/dictwriter/index_writer.h"

#include <algorithm>
#include <array>
#include <utility>

#include "engine/datafiles.h"
#include "engine/scramble.h"
#include "engine/word_rule.h"
#include "engine/wordindex.h"

namespace dictwriter {
namespace {

constexpr std::uint32_t kBlock = kBlockSize;
constexpr std::size_t kMaxIndexes = kDescriptorSize / kDescriptorEntrySize;
constexpr std::size_t kEndMark = 2;
// A file written as it is laid out is written out a megabyte at a time.
constexpr std::size_t kWrittenBytes = 1 << 20;
// The most bytes pack_number writes.
constexpr std::size_t kMostPackedBytes = 5;

void put_packed(std::vector<std::uint8_t>* out, std::uint32_t value)
{
    std::uint8_t bytes[5];
    const std::uint8_t* end = pack_number(bytes, value);
    out->insert(out->end(), static_cast<const std::uint8_t*>(bytes), end);
}

std::size_t common_prefix(const std::string& a, const std::string& b)
{
    std::size_t n = 0;
    while (n < a.size() && n < b.size() && a[n] == b[n] && n < 255)
        ++n;
    return n;
}

// The postings as packed numbers: the first as it is, each later one as a difference.
std::vector<std::uint32_t> differences(const std::vector<std::uint32_t>& postings)
{
    std::vector<std::uint32_t> numbers;
    numbers.reserve(postings.size());
    for (std::size_t i = 0; i < postings.size(); ++i)
        numbers.push_back(i == 0 ? postings[0] : postings[i] - postings[i - 1]);
    return numbers;
}

// The numbers packed one after another.
void pack_all(const std::vector<std::uint32_t>& numbers, std::vector<std::uint8_t>* out)
{
    out->resize(kMostPackedBytes * numbers.size());
    std::uint8_t* at = out->data();
    for (const std::uint32_t n : numbers)
        at = pack_number(at, n);
    out->resize(static_cast<std::size_t>(at - out->data()));
}

// The bytes each number packs into.
std::vector<std::uint8_t> packed_sizes(const std::vector<std::uint32_t>& numbers)
{
    std::vector<std::uint8_t> sizes;
    sizes.reserve(numbers.size());
    for (const std::uint32_t n : numbers)
        sizes.push_back(static_cast<std::uint8_t>(packed_size(n)));
    return sizes;
}

// Splits the numbers of sizes[from..] into blocks of at most capacity bytes each; the end
// index (exclusive) of each block's run.
std::vector<std::size_t> split_runs(const std::vector<std::uint8_t>& sizes, std::size_t from,
                                    std::size_t capacity)
{
    std::vector<std::size_t> ends;
    std::size_t used = 0;
    for (std::size_t i = from; i < sizes.size(); ++i) {
        if (used + sizes[i] > capacity) {
            ends.push_back(i);
            used = 0;
        }
        used += sizes[i];
    }
    ends.push_back(sizes.size());
    return ends;
}

} // namespace

// Lays out one block after another for a word-block index.
class IndexWriter::Layout {
public:
    Layout(std::vector<std::uint8_t>* file, const std::uint64_t* written)
        : itsFile(file), itsWritten(written)
    {
        itsBlock.fill(0);
    }

    std::uint32_t block_number() const
    {
        return static_cast<std::uint32_t>((*itsWritten + itsFile->size()) / kBlock);
    }

    void flush()
    {
        if (itsPos == 0)
            return;
        itsFile->insert(itsFile->end(), itsBlock.begin(), itsBlock.end());
        itsBlock.fill(0);
        itsPos = 0;
        itsPrev.clear();
    }

    // Writes an entry whose data fits in a block, in a new block when the current one
    // is too full; false when it fits in no block (a long entry).
    bool add(const std::string& word, const std::vector<std::uint8_t>& data, std::uint32_t* offset)
    {
        const std::size_t tail =
            1 + packed_size(static_cast<std::uint32_t>(data.size())) + data.size();
        const std::size_t shared = itsPos == 0 ? 0 : common_prefix(itsPrev, word);
        if (itsPos + 1 + (word.size() - shared) + tail + kEndMark > kBlock) {
            if (1 + word.size() + tail + kEndMark > kBlock)
                return false;
            flush();
            return add(word, data, offset);
        }
        *offset = block_number() * kBlock + static_cast<std::uint32_t>(itsPos);
        // Laid out in the block itself: an index writes millions of entries.
        std::uint8_t* at = itsBlock.data() + itsPos;
        *at++ = static_cast<std::uint8_t>(itsPos == 0 ? 0 : shared);
        at = std::copy(word.begin() + static_cast<long>(shared), word.end(), at);
        *at++ = 0;
        at = pack_number(at, static_cast<std::uint32_t>(data.size()));
        at = std::copy(data.begin(), data.end(), at);
        itsPos = static_cast<std::size_t>(at - itsBlock.data());
        itsPrev = word;
        return true;
    }

    // Writes a long entry, its postings as differences (numbers), starting in the current
    // block; false when not even its head and first posting fit there (the caller flushes
    // and tries again). The layouts tried each walk the numbers: their sizes are read once.
    bool add_long(const std::string& word, const std::vector<std::uint32_t>& numbers,
                  std::uint32_t* offset)
    {
        const std::vector<std::uint8_t> sizes = packed_sizes(numbers);
        const std::size_t shared = itsPos == 0 ? 0 : common_prefix(itsPrev, word);
        const std::size_t head = 1 + (word.size() - shared) + 1;
        const std::uint32_t count = static_cast<std::uint32_t>(numbers.size());
        const std::uint32_t b = block_number();
        for (std::size_t lsize = 1; lsize <= 5; ++lsize) {
            const std::size_t fixed = itsPos + head + lsize + packed_size(count) + kEndMark;
            if (fixed + sizes[0] > kBlock)
                return false;
            std::size_t n1 = 0;
            std::size_t used1 = 0;
            while (n1 < sizes.size() && fixed + used1 + sizes[n1] <= kBlock)
                used1 += sizes[n1++];
            for (std::size_t rsize = 1; rsize <= 5; ++rsize) {
                const std::vector<std::size_t> ends =
                    split_runs(sizes, n1, kBlock - rsize - kEndMark);
                const std::uint32_t k = static_cast<std::uint32_t>(ends.size());
                const std::uint32_t resume = (b + k + 1) * kBlock;
                if (packed_size(resume) > rsize)
                    continue;
                const std::uint32_t data_len =
                    static_cast<std::uint32_t>(packed_size(count) + used1) + k * kBlock;
                if (packed_size(data_len) > lsize)
                    break;
                write_long(word, shared, numbers, n1, data_len, ends, resume);
                *offset = b * kBlock + static_cast<std::uint32_t>(itsPos);
                itsPos = kBlock; // the entry owns the rest of its block
                flush_long();
                return true;
            }
        }
        return false;
    }

private:
    void write_long(const std::string& word, std::size_t shared,
                    const std::vector<std::uint32_t>& numbers, std::size_t n1,
                    std::uint32_t data_len, const std::vector<std::size_t>& ends,
                    std::uint32_t resume)
    {
        std::vector<std::uint8_t> bytes;
        bytes.push_back(static_cast<std::uint8_t>(shared));
        bytes.insert(bytes.end(), word.begin() + static_cast<long>(shared), word.end());
        bytes.push_back(0);
        put_packed(&bytes, data_len);
        put_packed(&bytes, static_cast<std::uint32_t>(numbers.size()));
        for (std::size_t i = 0; i < n1; ++i)
            put_packed(&bytes, numbers[i]);
        std::copy(bytes.begin(), bytes.end(), itsBlock.begin() + static_cast<long>(itsPos));
        itsChain.clear();
        std::size_t from = n1;
        for (const std::size_t end : ends) {
            std::vector<std::uint8_t> block(kBlock, 0);
            std::vector<std::uint8_t> chunk;
            put_packed(&chunk, resume);
            for (std::size_t i = from; i < end; ++i)
                put_packed(&chunk, numbers[i]);
            std::copy(chunk.begin(), chunk.end(), block.begin());
            itsChain.push_back(std::move(block));
            from = end;
        }
    }

    void flush_long()
    {
        itsFile->insert(itsFile->end(), itsBlock.begin(), itsBlock.end());
        for (const auto& block : itsChain)
            itsFile->insert(itsFile->end(), block.begin(), block.end());
        itsChain.clear();
        itsBlock.fill(0);
        itsPos = 0;
        itsPrev.clear();
    }

    std::vector<std::uint8_t>* itsFile;
    const std::uint64_t* itsWritten;
    std::array<std::uint8_t, kBlock> itsBlock{};
    std::size_t itsPos = 0;
    std::string itsPrev;
    std::vector<std::vector<std::uint8_t>> itsChain;
};

IndexWriter::IndexWriter(const WordRules& rules) : itsRules(rules), itsFile(kBlock, 0) {}

IndexWriter::~IndexWriter()
{
    if (itsOut != nullptr)
        std::fclose(itsOut);
}

bool IndexWriter::write_to(const std::string& path, std::string* error)
{
    itsOut = std::fopen(path.c_str(), "wb");
    if (itsOut == nullptr) {
        *error = "cannot write " + path;
        return false;
    }
    itsPath = path;
    return true;
}

bool IndexWriter::is_scrambled(std::uint32_t block) const
{
    for (const Descriptor& d : itsDescriptors)
        if (d.scrambled && block >= d.start / kBlock && block < d.end / kBlock)
            return true;
    // The word index being laid out, not yet among the descriptors.
    if (itsLayout != nullptr && block >= itsStart / kBlock)
        return true;
    return std::find(itsPads.begin(), itsPads.end(), block) != itsPads.end();
}

// The blocks laid out, scrambled as finish() scrambles them, written out once they come to
// at_least bytes; block 0, the descriptor, is written last.
void IndexWriter::write_out(std::size_t at_least)
{
    if (itsOut == nullptr || itsFile.size() < at_least || itsFile.empty())
        return;
    const auto first = static_cast<std::uint32_t>(itsWritten / kBlock);
    for (std::uint32_t b = 0; b < itsFile.size() / kBlock; ++b)
        if (first + b != 0 && is_scrambled(first + b))
            ScrambleBlock(itsFile.data() + std::size_t{b} * kBlock,
                          static_cast<std::int32_t>(kBlock), (first + b) * kBlock);
    if (std::fwrite(itsFile.data(), 1, itsFile.size(), itsOut) != itsFile.size())
        itsWriteFailed = true;
    itsWritten += itsFile.size();
    itsFile.clear();
}

bool IndexWriter::add_descriptor(const std::string& code, std::string* error)
{
    if (code.size() != 2) {
        *error = "index code must be two characters: " + code;
        return false;
    }
    if (itsDescriptors.size() >= kMaxIndexes) {
        *error = "more than 20 indexes";
        return false;
    }
    for (const Descriptor& d : itsDescriptors) {
        if (d.code == code) {
            *error = "index written twice: " + code;
            return false;
        }
    }
    return true;
}

bool IndexWriter::add_word_index(const std::string& code, const std::vector<WordRecord>& words,
                                 std::vector<std::uint32_t>* offsets, std::string* error)
{
    offsets->clear();
    if (!begin_word_index(code, error))
        return false;
    offsets->reserve(words.size());
    for (const WordRecord& record : words) {
        std::uint32_t offset = 0;
        if (!add_word(record, &offset, error))
            return false;
        offsets->push_back(offset);
    }
    end_word_index();
    return true;
}

bool IndexWriter::begin_word_index(const std::string& code, std::string* error)
{
    if (!add_descriptor(code, error))
        return false;
    itsLayout = std::make_unique<Layout>(&itsFile, &itsWritten);
    itsCode = code;
    itsStart = static_cast<std::uint32_t>(size());
    itsKeyLength = 0;
    itsEndsLong = false;
    return true;
}

bool IndexWriter::add_word(const WordRecord& record, std::uint32_t* offset, std::string* error)
{
    if (record.word.empty() || !word_fits(record.word, itsRules)) {
        *error = std::string("word empty or longer than 79 ") +
                 (itsRules.unicode() ? "characters" : "bytes") + " in " + itsCode + ": " +
                 record.word;
        return false;
    }
    for (std::size_t i = 1; i < record.postings.size(); ++i) {
        if (record.postings[i] <= record.postings[i - 1]) {
            *error = "postings not sorted for " + record.word;
            return false;
        }
    }
    itsKeyLength += static_cast<std::uint32_t>(record.word.size());
    std::vector<std::uint8_t> data;
    std::vector<std::uint32_t> numbers;
    // Postings of a block's size or more pack into more than a block: such a word is laid
    // out long, without its postings packed here first.
    bool may_fit = true;
    if (record.postings.empty()) {
        data.assign(record.data.begin(), record.data.end());
    } else {
        numbers = differences(record.postings);
        may_fit = numbers.size() < kBlock;
        if (may_fit)
            pack_all(numbers, &data);
    }
    itsEndsLong = false;
    write_out(kWrittenBytes);
    if (may_fit && itsLayout->add(record.word, data, offset))
        return true;
    if (record.postings.empty()) {
        *error = "entry data does not fit a block: " + record.word;
        return false;
    }
    if (!itsLayout->add_long(record.word, numbers, offset)) {
        itsLayout->flush();
        if (!itsLayout->add_long(record.word, numbers, offset)) {
            *error = "long entry cannot be laid out: " + record.word;
            return false;
        }
    }
    itsEndsLong = true;
    return true;
}

void IndexWriter::end_word_index()
{
    itsLayout->flush();
    itsLayout.reset();
    itsDescriptors.push_back(
        {itsCode, itsStart, static_cast<std::uint32_t>(size()), itsKeyLength, true});
    // A continuation chain ends at the first block that begins with 0. When the index
    // ends with a long entry, the next block would be whatever is written after the
    // index (a raw table, or nothing): an empty block, scrambled like the word blocks,
    // ends the chain there.
    if (itsEndsLong) {
        itsPads.push_back(static_cast<std::uint32_t>(size() / kBlock));
        itsFile.resize(itsFile.size() + kBlock, 0);
    }
    write_out(kWrittenBytes);
}

bool IndexWriter::add_table(const std::string& code, const std::vector<std::uint8_t>& bytes,
                            std::string* error)
{
    if (!add_descriptor(code, error))
        return false;
    const std::uint32_t start = static_cast<std::uint32_t>(size());
    itsFile.insert(itsFile.end(), bytes.begin(), bytes.end());
    const std::uint32_t end = static_cast<std::uint32_t>(size());
    itsFile.resize((itsFile.size() + kBlock - 1) / kBlock * kBlock, 0);
    itsDescriptors.push_back({code, start, end, 0, false});
    write_out(kWrittenBytes);
    return true;
}

bool IndexWriter::add_setting(const std::string& code, std::uint32_t value, std::string* error)
{
    if (!add_descriptor(code, error))
        return false;
    itsDescriptors.push_back({code, 0, 0, value, false});
    return true;
}

// The descriptor entries into block 0, scrambled. The descriptor is read as 360 bytes with
// seed 0; scrambling all of block 0 with seed 0 gives the same first 360 bytes, and block 0
// read whole reads as plain.
void IndexWriter::put_descriptors(std::uint8_t* block) const
{
    for (std::size_t i = 0; i < itsDescriptors.size(); ++i) {
        const Descriptor& d = itsDescriptors[i];
        std::uint8_t* entry = block + i * kDescriptorEntrySize;
        entry[0] = static_cast<std::uint8_t>(d.code[0]);
        entry[1] = static_cast<std::uint8_t>(d.code[1]);
        entry[2] = 0;
        pack_number(entry + 3, d.start);
        pack_number(entry + 8, d.end);
        pack_number(entry + 13, d.key_length);
    }
    ScrambleBlock(block, static_cast<std::int32_t>(kBlock), 0);
}

bool IndexWriter::finish_file(std::string* error)
{
    write_out(0);
    std::array<std::uint8_t, kBlock> block{};
    put_descriptors(block.data());
    const bool written = !itsWriteFailed && std::fseek(itsOut, 0, SEEK_SET) == 0 &&
                         std::fwrite(block.data(), 1, kBlock, itsOut) == kBlock;
    const bool closed = std::fclose(itsOut) == 0;
    itsOut = nullptr;
    if (written && closed)
        return true;
    *error = "cannot write " + itsPath;
    return false;
}

std::vector<std::uint8_t> IndexWriter::finish() &&
{
    std::vector<std::uint8_t> file = std::move(itsFile);
    put_descriptors(file.data());
    const auto scramble = [&file](std::uint32_t b) {
        ScrambleBlock(file.data() + std::size_t{b} * kBlock, static_cast<std::int32_t>(kBlock),
                      b * kBlock);
    };
    for (const Descriptor& d : itsDescriptors) {
        if (!d.scrambled)
            continue;
        for (std::uint32_t b = d.start / kBlock; b < d.end / kBlock; ++b)
            scramble(b);
    }
    for (const std::uint32_t b : itsPads)
        scramble(b);
    return file;
}

std::uint32_t IndexWriter::block_count(const std::string& code) const
{
    for (const Descriptor& d : itsDescriptors) {
        if (d.code == code)
            return (d.end - d.start) / kBlock;
    }
    return 0;
}

} // namespace dictwriter
