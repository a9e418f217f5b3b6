// datafiles.cpp: the open file pair, the one-block cache of the index file, the
// descriptor table, the dictionary header and packed numbers.
//
// Index file: block 0 holds the descriptor table (360 bytes, scrambled as one block of
// 360 bytes with seed 0); every other 512-byte block is scrambled with its byte offset as
// seed. Descriptor entry (18 bytes): code (2 letters + 0), then three packed numbers in
// 5-byte slots: start offset, end offset (exclusive), total key length. The table ends at
// the first entry whose first byte is 0, or after 20 entries.
// Data file: 2 bytes big-endian header length L, L bytes of header, then compressed
// blocks (read by the entry text module).
#include "engine/datafiles.h"

#include <setjmp.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "engine/dictionary.h"
#include "engine/dictionary_state.h"
#include "engine/report.h"
#include "engine/scramble.h"
#include "engine/word_order.h"
#include "engine/word_rule.h"
#include "vkocoll/readfile.h"

namespace {

constexpr std::uint32_t kDescriptorEntries = kDescriptorSize / kDescriptorEntrySize;
constexpr int kPackedSlot = 5;

// Why the file at path could not be opened, naming it; kind is what it should have been
// ("a data file", "an index file"). errno is the failed open's.
std::string cannot_open(const std::string& path, ReadRefusal refusal, const char* kind)
{
    const int error = errno;
    if (refusal == ReadRefusal::kFolder || refusal == ReadRefusal::kNotRegular)
        return path + ": " + DescribeReadRefusal(refusal, error) + ", not " + kind;
    return "cannot open \"" + path + "\" (" + std::strerror(error) + ")";
}

// Opens base_name + extension as it stands (in the working folder), else directory +
// base_name + extension; *path gets the one opened. A name in the working folder that is no
// file (a folder, a FIFO, a device) is no copy of the file: the directory's is looked for
// as when the name is missing. When neither opens, *problem says why, naming the path
// tried last, and the working folder's name too when that was there but no file.
std::FILE* open_either(const char* directory, const char* base_name, const char* extension,
                       const char* kind, std::string* path, std::string* problem)
{
    const std::string local = std::string(base_name) + extension;
    const std::string joined = std::string(directory != nullptr ? directory : "") + local;
    ReadRefusal refusal = ReadRefusal::kNone;
    *path = local;
    if (std::FILE* file = OpenFileToRead(local, &refusal))
        return file;
    const std::string local_problem = cannot_open(local, refusal, kind);
    if (joined == local) {
        *problem = local_problem;
        return nullptr;
    }
    const bool passed_over = refusal != ReadRefusal::kCannotOpen;
    *path = joined;
    if (std::FILE* file = OpenFileToRead(joined, &refusal))
        return file;
    *problem =
        (passed_over ? local_problem + "; " : std::string()) + cannot_open(joined, refusal, kind);
    return nullptr;
}

// Reads what the file holds at offset, up to count bytes; the number read.
std::size_t read_some(std::FILE* file, void* buffer, std::uint64_t offset, std::size_t count)
{
    const int fd = fileno(file);
    std::size_t done = 0;
    while (done < count) {
        const ssize_t got = pread(fd, static_cast<char*>(buffer) + done, count - done,
                                  static_cast<off_t>(offset + done));
        if (got <= 0)
            break;
        done += static_cast<std::size_t>(got);
    }
    return done;
}

// Reads the header of a data file being opened; false when it is missing, short or
// too large for the decoder window.
bool read_header(std::FILE* file, std::vector<std::uint8_t>* header, std::uint16_t* length)
{
    std::uint8_t size_bytes[2];
    if (read_some(file, size_bytes, 0, 2) != 2)
        return false;
    const std::uint32_t len = (std::uint32_t{size_bytes[0]} << 8) | size_bytes[1];
    if (len >= kDictionaryHeaderLimit)
        return false;
    header->assign(len + 1, 0);
    if (read_some(file, header->data(), 2, len) != len)
        return false;
    *length = static_cast<std::uint16_t>(len);
    return true;
}

// An index file cut while it is mapped (copied over, a disc taken out) makes a read of its
// pages past the new end raise SIGBUS. A read of the map catches it and fails as a short
// read does, so that damage met after start is told as the dictionary's fault (and the
// dictionary closed) instead of the process dying without a word.
sigjmp_buf map_read_fault;
volatile std::sig_atomic_t map_read_running = 0;
struct sigaction bus_action_before {};
bool bus_handler_installed = false;

void on_bus_error(int, siginfo_t*, void*)
{
    if (map_read_running != 0)
        siglongjmp(map_read_fault, 1);
    // Not a read of the map: the handler before takes the signal.
    sigaction(SIGBUS, &bus_action_before, nullptr);
    raise(SIGBUS);
}

void install_bus_handler()
{
    if (bus_handler_installed)
        return;
    struct sigaction action {};
    action.sa_sigaction = on_bus_error;
    action.sa_flags = SA_SIGINFO | SA_NODEFER; // stays unblocked after the jump out
    sigemptyset(&action.sa_mask);
    bus_handler_installed = sigaction(SIGBUS, &action, &bus_action_before) == 0;
}

void map_index(DataFilesState& state)
{
    struct stat info {};
    if (fstat(fileno(state.index), &info) != 0 || info.st_size <= 0)
        return;
    install_bus_handler();
    void* map = mmap(nullptr, static_cast<std::size_t>(info.st_size), PROT_READ, MAP_SHARED,
                     fileno(state.index), 0);
    if (map == MAP_FAILED)
        return;
    state.index_map = static_cast<const std::uint8_t*>(map);
    state.index_map_size = static_cast<std::size_t>(info.st_size);
}

void unmap_index(DataFilesState& state)
{
    if (state.index_map != nullptr)
        munmap(const_cast<std::uint8_t*>(state.index_map), state.index_map_size);
    state.index_map = nullptr;
    state.index_map_size = 0;
}

// Reads count bytes at offset of the index file into buffer and descrambles them with
// the offset as seed; false on a short read.
bool read_index(const DataFilesState& state, std::uint8_t* buffer, std::uint64_t offset,
                std::uint32_t count)
{
    if (state.index_map == nullptr) {
        if (read_some(state.index, buffer, offset, count) != count)
            return false;
        ScrambleBlock(buffer, static_cast<std::int32_t>(count), static_cast<std::uint32_t>(offset));
        return true;
    }
    if (offset > state.index_map_size || count > state.index_map_size - offset)
        return false;
    map_read_running = 1;
    if (sigsetjmp(map_read_fault, 0) != 0) {
        map_read_running = 0;
        return false; // the file is shorter than when it was mapped
    }
    scramble_copy(buffer, state.index_map + offset, static_cast<std::int32_t>(count),
                  static_cast<std::uint32_t>(offset));
    map_read_running = 0;
    return true;
}

// A file that can be read and holds something; a folder, a FIFO or a device is none. The path
// may be longer than the system takes in one call (OpenFileToRead).
bool file_is_present(const std::string& path)
{
    std::FILE* file = OpenFileToRead(path);
    if (file == nullptr)
        return false;
    struct stat info {};
    const bool present = fstat(fileno(file), &info) == 0 && info.st_size > 0;
    std::fclose(file);
    return present;
}

// The descriptor entry of code, or null.
const std::uint8_t* descriptor_entry(DictionaryState& dictionary, const char* code)
{
    DataFilesState& state = dictionary.files;
    if (!state.descriptor_loaded)
        load_descriptor(dictionary);
    for (std::uint32_t i = 0; i < kDescriptorEntries; ++i) {
        const std::uint8_t* entry = state.descriptor + i * kDescriptorEntrySize;
        if (entry[0] == 0)
            return nullptr;
        const char stored[3] = {static_cast<char>(entry[0]), static_cast<char>(entry[1]), 0};
        if (entry[2] == 0 && std::strcmp(stored, code) == 0)
            return entry;
    }
    return nullptr;
}

// The third number of the descriptor entry code, or 0 when the table has none (or its number
// runs past its slot: damage, which the open's checks tell).
std::uint32_t stored_setting(DictionaryState& dictionary, const char* code)
{
    const std::uint8_t* entry = descriptor_entry(dictionary, code);
    if (entry == nullptr)
        return 0;
    std::uint32_t value = 0;
    for (int i = 0; i < kPackedSlot; ++i) {
        const std::uint8_t byte = entry[13 + i];
        value = (value << 7) | (byte & 0x7Fu);
        if ((byte & 0x80u) == 0)
            return value;
    }
    return 0;
}

// The word rule the descriptor table records; kAscii when it records none (every index
// written before the rule was recorded) or one this engine does not know.
WordRule stored_word_rule(DictionaryState& dictionary)
{
    switch (stored_setting(dictionary, kWordRuleCode)) {
    case static_cast<std::uint32_t>(WordRule::kWestern):
        return WordRule::kWestern;
    case static_cast<std::uint32_t>(WordRule::kUnicode):
        return WordRule::kUnicode;
    default:
        return WordRule::kAscii;
    }
}

// A packed number of an index block that runs to or past the block's end: damage, told as
// met in the block the cache holds.
// Forgets what the dictionary keeps of the pair it had: its decoded words, the entry it
// expanded and the entry its search parsed last.
void forget_pair_data(DictionaryState& dictionary)
{
    dictionary.decoded.clear();
    dictionary.entries.cached_offset = kNoBlock;
    dictionary.entries.cached_length = 0;
    dictionary.entries.measured_offset = kNoBlock;
    dictionary.index.parsed_block = kNoBlock;
    dictionary.index.got_block = kNoBlock;
    dictionary.index.upper_block = kNoBlock;
    dictionary.index.heads.clear();
}

[[noreturn]] void number_past_block(const DictionaryState& dictionary)
{
    const DataFilesState& state = dictionary.files;
    const std::uint64_t offset =
        state.block_number == kNoBlock ? 0 : std::uint64_t{state.block_number} * state.block_size;
    index_fault(dictionary, offset, "a packed number runs past its block");
}

} // namespace

DataFilesState::~DataFilesState()
{
    unmap_index(*this);
    if (data != nullptr)
        std::fclose(data);
    if (index != nullptr)
        std::fclose(index);
}

std::int16_t DataFilesPresent(DictionaryState& dictionary, const char* directory,
                              const char* base_name, std::string* problem)
{
    std::string ignored;
    std::string& why = problem != nullptr ? *problem : ignored;
    why.clear();
    if (base_name == nullptr) {
        why = "no file name";
        return 1;
    }
    std::string data_path;
    std::string index_path;
    std::FILE* data = open_either(directory, base_name, ".cmp", "a data file", &data_path, &why);
    if (data == nullptr)
        return 1;
    std::FILE* index =
        open_either(directory, base_name, ".ndx", "an index file", &index_path, &why);
    if (index == nullptr) {
        std::fclose(data);
        return 1;
    }
    std::vector<std::uint8_t> header;
    std::uint16_t header_length = 0;
    std::uint8_t descriptor[kDescriptorSize];
    if (!read_header(data, &header, &header_length))
        why = data_path + ": its header is missing or damaged";
    else if (read_some(index, descriptor, 0, kDescriptorSize) != kDescriptorSize)
        why = index_path + ": shorter than its descriptor table";
    if (!why.empty()) {
        std::fclose(data);
        std::fclose(index);
        return 1;
    }
    // Everything is in place: only now does the new pair replace the old one.
    close_data_files(dictionary);
    DataFilesState& state = dictionary.files;
    state.data = data;
    state.index = index;
    state.data_path = std::move(data_path);
    state.index_path = std::move(index_path);
    state.header = std::move(header);
    state.header_length = header_length;
    map_index(state);
    load_descriptor(dictionary);
    // The pair's words compare, sort and key by the rule and order they were written by:
    // the dictionary's from now on.
    dictionary.collation = open_collation(stored_setting(dictionary, kWordOrderCode));
    dictionary.rules = WordRules(stored_word_rule(dictionary), dictionary.collation.get());
    return 0;
}

std::int16_t probe_data_files(const char* directory, const char* base_name)
{
    if (base_name == nullptr)
        return 1;
    for (const char* extension : {".cmp", ".ndx"}) {
        const std::string local = std::string(base_name) + extension;
        const std::string joined =
            std::string(directory != nullptr ? directory : "") + base_name + extension;
        if (!file_is_present(local) && !file_is_present(joined))
            return 1;
    }
    return 0;
}

void close_data_files(DictionaryState& dictionary)
{
    DataFilesState& state = dictionary.files;
    forget_pair_data(dictionary);
    unmap_index(state);
    if (state.data != nullptr)
        std::fclose(state.data);
    if (state.index != nullptr)
        std::fclose(state.index);
    state.data = nullptr;
    state.index = nullptr;
    state.data_path.clear();
    state.index_path.clear();
    state.block_number = kNoBlock;
    state.descriptor_loaded = false;
    std::memset(state.descriptor, 0, sizeof state.descriptor);
    state.header.clear();
    state.header_length = 0;
}

bool data_files_open(const DictionaryState& dictionary)
{
    return dictionary.files.data != nullptr && dictionary.files.index != nullptr;
}

std::FILE* index_file(const DictionaryState& dictionary)
{
    return dictionary.files.index;
}

std::FILE* data_file(const DictionaryState& dictionary)
{
    return dictionary.files.data;
}

void load_descriptor(DictionaryState& dictionary)
{
    DataFilesState& state = dictionary.files;
    state.block_number = kNoBlock;
    if (state.index == nullptr) {
        // Nothing open: an empty table, so every lookup finds nothing.
        std::memset(state.descriptor, 0, sizeof state.descriptor);
    } else {
        std::memcpy(state.descriptor, read_block(dictionary, 0, kDescriptorSize), kDescriptorSize);
    }
    state.descriptor_loaded = true;
}

bool find_descriptor(DictionaryState& dictionary, const char* index_code, std::uint32_t* start,
                     std::uint32_t* end, std::uint32_t* total_key_length)
{
    *start = 0;
    *end = 0;
    if (total_key_length != nullptr)
        *total_key_length = 0;
    const std::uint8_t* entry =
        index_code != nullptr ? descriptor_entry(dictionary, index_code) : nullptr;
    if (entry == nullptr) {
        engine_warning(std::string("unable to find descriptor table entry for: ") +
                       (index_code != nullptr ? index_code : ""));
        return false;
    }
    std::uint32_t key_length = 0;
    unpack_number_bounded(dictionary, entry + 3, entry + 3 + kPackedSlot, start);
    unpack_number_bounded(dictionary, entry + 8, entry + 8 + kPackedSlot, end);
    unpack_number_bounded(dictionary, entry + 13, entry + 13 + kPackedSlot, &key_length);
    if (total_key_length != nullptr)
        *total_key_length = key_length;
    return true;
}

bool index_block_range(DictionaryState& dictionary, const char* index_code,
                       std::uint32_t block_size, std::uint32_t* first, std::uint32_t* last)
{
    *first = 1;
    *last = 0;
    std::uint32_t start = 0;
    std::uint32_t end = 0;
    if (!find_descriptor(dictionary, index_code, &start, &end))
        return false;
    const std::uint32_t first_block = start / block_size;
    const std::uint32_t end_block = end / block_size;
    // Block 0 is the descriptor table: an index that claims it is damaged, and is empty.
    if (first_block == 0 || end_block <= first_block)
        return false;
    *first = first_block;
    *last = end_block - 1;
    return true;
}

const std::uint8_t* read_block_prefix(DictionaryState& dictionary, std::uint32_t block_number,
                                      std::uint32_t block_size, std::uint32_t prefix_bytes)
{
    DataFilesState& state = dictionary.files;
    const bool same = block_number == state.block_number && block_size == state.block_size;
    if (same && state.block_valid >= prefix_bytes)
        return state.block.data();
    if (state.block.size() < block_size)
        state.block.resize(block_size);
    // Only a mapped file is read in part; a read through the stdio handle reads it all.
    const std::uint32_t count =
        (state.index_map != nullptr && prefix_bytes < block_size) ? prefix_bytes : block_size;
    const std::uint64_t offset = std::uint64_t{block_number} * block_size;
    state.block_number = kNoBlock;
    if (state.index == nullptr ||
        (state.index_map != nullptr &&
         (offset > state.index_map_size || block_size > state.index_map_size - offset)) ||
        !read_index(state, state.block.data(), offset, count))
        index_fault(dictionary, offset, "the block cannot be read (the file ends before it)");
    state.block_number = block_number;
    state.block_size = block_size;
    state.block_valid = count;
    if (!same)
        ++state.reads; // completing a block read in part is the same read
    return state.block.data();
}

bool read_index_bytes(const DictionaryState& dictionary, std::uint8_t* buffer, std::uint64_t offset,
                      std::uint32_t count)
{
    const DataFilesState& state = dictionary.files;
    return state.index != nullptr && read_index(state, buffer, offset, count);
}

const std::uint8_t* read_block(DictionaryState& dictionary, std::uint32_t block_number,
                               std::uint32_t block_size)
{
    return read_block_prefix(dictionary, block_number, block_size, block_size);
}

const std::uint8_t* block_buffer(const DictionaryState& dictionary)
{
    return dictionary.files.block.data();
}

std::uint32_t cached_block_number(const DictionaryState& dictionary)
{
    return dictionary.files.block_number;
}

std::uint32_t cached_block_size(const DictionaryState& dictionary)
{
    return dictionary.files.block_size;
}

void release_index_pages(const DictionaryState& dictionary, std::uint64_t start, std::uint64_t end)
{
    const DataFilesState& state = dictionary.files;
    if (state.index_map == nullptr)
        return;
    const auto page = static_cast<std::uint64_t>(sysconf(_SC_PAGESIZE));
    const std::uint64_t first = (start + page - 1) / page * page;
    const std::uint64_t last = std::min<std::uint64_t>(end, state.index_map_size) / page * page;
    if (first < last)
        madvise(const_cast<std::uint8_t*>(state.index_map) + first, last - first, MADV_DONTNEED);
}

std::uint64_t block_read_count(const DictionaryState& dictionary)
{
    return dictionary.files.reads;
}

void read_at(const DictionaryState& dictionary, std::FILE* file, void* buffer, std::uint64_t offset,
             std::size_t count)
{
    const DataFilesState& state = dictionary.files;
    const bool is_data = file != nullptr && file == state.data;
    if (file == nullptr || read_some(file, buffer, offset, count) != count) {
        const std::string what =
            "cannot read " + std::to_string(count) + " bytes there (the file ends before them)";
        if (is_data)
            data_fault(dictionary, offset, what);
        index_fault(dictionary, offset, what);
    }
}

std::size_t read_up_to(std::FILE* file, void* buffer, std::uint64_t offset, std::size_t count)
{
    return file != nullptr ? read_some(file, buffer, offset, count) : 0;
}

void index_fault(const DictionaryState& dictionary, std::uint64_t offset, const std::string& what)
{
    throw DictionaryFault{dictionary.files.index_path, offset, what};
}

void data_fault(const DictionaryState& dictionary, std::uint64_t offset, const std::string& what)
{
    throw DictionaryFault{dictionary.files.data_path, offset, what};
}

const std::string& data_file_path(const DictionaryState& dictionary)
{
    return dictionary.files.data_path;
}

const std::string& index_file_path(const DictionaryState& dictionary)
{
    return dictionary.files.index_path;
}

const std::uint8_t* dictionary_header(const DictionaryState& dictionary)
{
    const DataFilesState& state = dictionary.files;
    return state.header.empty() ? nullptr : state.header.data();
}

std::uint16_t dictionary_header_length(const DictionaryState& dictionary)
{
    return dictionary.files.header_length;
}

const std::uint8_t* unpack_number(const std::uint8_t* source, std::uint32_t* value)
{
    std::uint32_t result = *source & 0x7Fu;
    while ((*source++ & 0x80u) != 0)
        result = (result << 7) + (*source & 0x7Fu);
    *value = result;
    return source;
}

const std::uint8_t* unpack_number_bounded(const DictionaryState& dictionary,
                                          const std::uint8_t* source, const std::uint8_t* end,
                                          std::uint32_t* value)
{
    if (source >= end)
        number_past_block(dictionary);
    std::uint32_t result = *source & 0x7Fu;
    while ((*source++ & 0x80u) != 0) {
        if (source >= end)
            number_past_block(dictionary);
        result = (result << 7) + (*source & 0x7Fu);
    }
    *value = result;
    return source;
}

const std::uint8_t* skip_numbers(const std::uint8_t* position, int count)
{
    std::uint32_t ignored = 0;
    for (int i = 0; i < count; ++i)
        position = unpack_number(position, &ignored);
    return position;
}

std::uint8_t* store_in_two(std::uint8_t* destination, std::uint32_t value)
{
    if (value >= 0x10000u)
        return nullptr;
    destination[0] = static_cast<std::uint8_t>(value >> 8);
    destination[1] = static_cast<std::uint8_t>(value);
    return destination + 2;
}

std::uint8_t* store_in_three(std::uint8_t* destination, std::uint32_t value)
{
    if (value >= 0x1000000u)
        return nullptr;
    destination[0] = static_cast<std::uint8_t>(value >> 16);
    destination[1] = static_cast<std::uint8_t>(value >> 8);
    destination[2] = static_cast<std::uint8_t>(value);
    return destination + 3;
}

void dump_descriptor(DictionaryState& dictionary, const char* index_code)
{
    std::uint32_t start = 0;
    std::uint32_t end = 0;
    std::uint32_t key_length = 0;
    find_descriptor(dictionary, index_code, &start, &end, &key_length);
    std::printf("%s: start = %lu, end = %lu, bytes used = %ld, total key length = %lu\n",
                index_code, static_cast<unsigned long>(start), static_cast<unsigned long>(end),
                static_cast<long>(end) - static_cast<long>(start),
                static_cast<unsigned long>(key_length));
}
