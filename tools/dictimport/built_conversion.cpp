// built_conversion.cpp: the Conversion as a stream of numbers and strings. A number is
// written in as many bytes as it needs, seven bits a byte, the lowest first (a high bit says
// that more follow); a string is its length, then its bytes; a list is its count, then its
// items. The CRC-32 of every byte before it, in four bytes, ends the file: it is checked
// before the file is read, so that a damaged count never asks for memory. Every field of
// the Conversion is written: one added to its structures is added here too, in the same
// place of put_conversion and take_conversion.
#include "tools/dictimport/built_conversion.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <type_traits>

#include <libdeflate.h>

#include "vkobase/unique_fd.h"

namespace dictimport {
namespace {

constexpr char kMagic[] = "TavlinCD built conversion 3\n";
constexpr std::size_t kBufferBytes = 1 << 20;
constexpr std::size_t kChecksumBytes = 4;

// Writes all of data to fd; false with errno when it cannot.
bool write_all(int fd, const char* data, std::size_t size)
{
    while (size > 0) {
        const ssize_t done = ::write(fd, data, size);
        if (done < 0 && errno == EINTR)
            continue;
        if (done <= 0)
            return false;
        data += done;
        size -= static_cast<std::size_t>(done);
    }
    return true;
}

// Reads up to size bytes of fd into data: how many it read (fewer only at the file's end or
// on an error).
std::size_t read_some(int fd, char* data, std::size_t size)
{
    std::size_t got = 0;
    while (got < size) {
        const ssize_t done = ::read(fd, data + got, size - got);
        if (done < 0 && errno == EINTR)
            continue;
        if (done <= 0)
            break;
        got += static_cast<std::size_t>(done);
    }
    return got;
}

// Whether something other than a file is at path (a folder, a link, a FIFO): the kept build's
// name is then not the converter's, and it is neither read, written nor removed.
bool other_than_file_at(const std::string& path)
{
    struct stat info {};
    return lstat(path.c_str(), &info) == 0 && !S_ISREG(info.st_mode);
}

// Opens the file at path to read it: none for anything but a file, which is never waited on
// (a FIFO) nor followed (a link).
vkobase::UniqueFd open_file(const std::string& path)
{
    vkobase::UniqueFd fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOFOLLOW));
    struct stat info {};
    if (fd && (fstat(fd.get(), &info) != 0 || !S_ISREG(info.st_mode)))
        fd.reset();
    return fd;
}

class Output {
public:
    explicit Output(int fd) : itsFd(fd) { itsBuffer.reserve(kBufferBytes); }

    // The entries' field streams are put whole, read back from the source's field store where
    // it keeps them.
    void fields_from(const dictwriter::DictionarySource& source) { itsSource = &source; }

    void bytes(const char* data, std::size_t size)
    {
        if (itsBuffer.size() + size > kBufferBytes)
            flush();
        if (size >= kBufferBytes)
            write_out(data, size);
        else
            itsBuffer.append(data, size);
    }
    void put(std::uint64_t number)
    {
        char coded[10];
        std::size_t size = 0;
        while (number >= 0x80) {
            coded[size++] = static_cast<char>(0x80 | (number & 0x7F));
            number >>= 7;
        }
        coded[size++] = static_cast<char>(number);
        bytes(coded, size);
    }
    void put(const std::string& text)
    {
        put(static_cast<std::uint64_t>(text.size()));
        bytes(text.data(), text.size());
    }
    template <typename T> void put(const std::vector<T>& items)
    {
        put(static_cast<std::uint64_t>(items.size()));
        for (const T& item : items)
            put_item(item);
    }
    template <typename K, typename V> void put(const std::map<K, V>& items)
    {
        put(static_cast<std::uint64_t>(items.size()));
        for (const auto& [key, value] : items) {
            put(key);
            put(static_cast<std::uint64_t>(value));
        }
    }
    // Writes what is put, then its checksum. False, with errno, when not every byte reached
    // the file.
    bool finish()
    {
        flush();
        char checksum[kChecksumBytes];
        for (std::size_t i = 0; i < kChecksumBytes; ++i)
            checksum[i] = static_cast<char>(itsCrc >> (8 * i));
        if (itsWritten)
            itsWritten = write_all(itsFd, checksum, sizeof checksum);
        return itsWritten;
    }

private:
    template <typename T> void put_item(const T& item)
    {
        if constexpr (std::is_integral_v<T>)
            put(static_cast<std::uint64_t>(item));
        else
            put(item);
    }
    void put_item(const std::pair<std::string, std::string>& item)
    {
        put(item.first);
        put(item.second);
    }
    void put_item(const dictwriter::IndexTerm& term)
    {
        put(term.index_code);
        put(term.word);
    }
    void put_item(const dictwriter::SourceEntry& entry)
    {
        put(entry.head_word);
        if (entry.fields.empty() && entry.stored_size != 0) {
            std::string stored, error;
            if (itsSource == nullptr ||
                !dictwriter::append_fields(*itsSource, entry, &stored, &error))
                itsWritten = false;
            put(stored);
        } else {
            put(entry.fields);
        }
        put(entry.terms);
        put(entry.pronunciations);
        put(entry.shared_terms);
    }
    void flush()
    {
        write_out(itsBuffer.data(), itsBuffer.size());
        itsBuffer.clear();
    }
    void write_out(const char* data, std::size_t size)
    {
        itsCrc = libdeflate_crc32(itsCrc, data, size);
        if (itsWritten)
            itsWritten = write_all(itsFd, data, size);
    }

    int itsFd;
    const dictwriter::DictionarySource* itsSource = nullptr;
    std::string itsBuffer;
    bool itsWritten = true;
    std::uint32_t itsCrc = 0; // CRC-32, as zlib and gzip have it
};

// Whether the first size bytes of fd, read from its start, have the checksum that follows them.
bool checksum_holds(int fd, std::uint64_t size)
{
    std::string buffer(kBufferBytes, '\0');
    std::uint32_t crc = 0;
    for (std::uint64_t left = size; left > 0;) {
        const std::size_t want =
            static_cast<std::size_t>(std::min<std::uint64_t>(left, kBufferBytes));
        if (read_some(fd, buffer.data(), want) != want)
            return false;
        crc = libdeflate_crc32(crc, buffer.data(), want);
        left -= want;
    }
    unsigned char kept[kChecksumBytes];
    if (read_some(fd, reinterpret_cast<char*>(kept), sizeof kept) != sizeof kept)
        return false;
    std::uint32_t kept_crc = 0;
    for (std::size_t i = kChecksumBytes; i-- > 0;)
        kept_crc = (kept_crc << 8) | kept[i];
    return kept_crc == crc;
}

// Reads what Output wrote, the size bytes before its checksum. A length or count larger than
// what is left marks the file as not whole.
class Input {
public:
    Input(int fd, std::uint64_t size) : itsFd(fd), itsLeft(size) {}

    bool whole() const { return itsWhole; }
    void refuse() { itsWhole = false; }
    bool at_end() const { return itsLeft == 0 && itsStart == itsBuffer.size(); }

    bool bytes(char* data, std::size_t size)
    {
        while (itsWhole && size > 0) {
            if (itsStart == itsBuffer.size() && !fill())
                return itsWhole = false;
            const std::size_t taken = std::min(size, itsBuffer.size() - itsStart);
            std::memcpy(data, itsBuffer.data() + itsStart, taken);
            itsStart += taken;
            data += taken;
            size -= taken;
        }
        return itsWhole;
    }
    void take(std::uint64_t* number)
    {
        *number = 0;
        for (int shift = 0; itsWhole; shift += 7) {
            char byte = 0;
            if (shift > 63 || !bytes(&byte, 1))
                return refuse();
            *number |= static_cast<std::uint64_t>(byte & 0x7F) << shift;
            if ((byte & 0x80) == 0)
                return;
        }
    }
    template <typename T> void take_number(T* number)
    {
        std::uint64_t value = 0;
        take(&value);
        *number = static_cast<T>(value);
        if (static_cast<std::uint64_t>(*number) != value)
            refuse();
    }
    void take(std::string* text)
    {
        const std::uint64_t size = count(1);
        text->resize(size);
        bytes(text->data(), size);
    }
    // Each item takes one byte at least.
    template <typename T> void take(std::vector<T>* items)
    {
        items->resize(count(1));
        for (T& item : *items)
            take_item(&item);
    }
    template <typename K, typename V> void take(std::map<K, V>* items)
    {
        const std::uint64_t size = count(2);
        for (std::uint64_t i = 0; i < size && itsWhole; ++i) {
            K key;
            take(&key);
            take_number(&(*items)[key]);
        }
    }

private:
    // A length or count that what is left, at least per_item bytes an item, can hold; 0 when
    // none can.
    std::uint64_t count(std::uint64_t per_item)
    {
        std::uint64_t size = 0;
        take(&size);
        const std::uint64_t left = itsLeft + (itsBuffer.size() - itsStart);
        if (!itsWhole || size > left / per_item) {
            refuse();
            return 0;
        }
        return size;
    }
    template <typename T> void take_item(T* item)
    {
        if constexpr (std::is_integral_v<T>)
            take_number(item);
        else
            take(item);
    }
    void take_item(std::pair<std::string, std::string>* item)
    {
        take(&item->first);
        take(&item->second);
    }
    void take_item(dictwriter::IndexTerm* term)
    {
        take(&term->index_code);
        take(&term->word);
    }
    void take_item(dictwriter::SourceEntry* entry)
    {
        take(&entry->head_word);
        take(&entry->fields);
        take(&entry->terms);
        take(&entry->pronunciations);
        take(&entry->shared_terms);
    }
    bool fill()
    {
        itsBuffer.resize(static_cast<std::size_t>(std::min<std::uint64_t>(itsLeft, kBufferBytes)));
        itsStart = 0;
        itsBuffer.resize(read_some(itsFd, itsBuffer.data(), itsBuffer.size()));
        itsLeft -= itsBuffer.size();
        return !itsBuffer.empty();
    }

    int itsFd;
    std::uint64_t itsLeft;
    std::string itsBuffer;
    std::size_t itsStart = 0;
    bool itsWhole = true;
};

// Reads the file's start: its magic line, then the stamp into *stamp. False when it is
// none of these files.
bool take_start(Input& in, std::string* stamp)
{
    char magic[sizeof kMagic - 1];
    if (!in.bytes(magic, sizeof magic) || std::memcmp(magic, kMagic, sizeof magic) != 0)
        return false;
    in.take(stamp);
    return in.whole();
}

void put_conversion(const Conversion& conversion, Output& out)
{
    const dictwriter::DictionarySource& source = conversion.source;
    out.put(source.header);
    out.fields_from(source);
    out.put(source.entries);
    out.put(source.markers);
    out.put(source.key_tables);
    out.put(source.friends);
    out.put(source.shared_terms.codes);
    out.put(source.shared_terms.code);
    out.put(source.shared_terms.text);
    out.put(source.shared_terms.ends);
    out.put(static_cast<std::uint64_t>(source.block_text_bytes));
    out.put(static_cast<std::uint64_t>(source.level));
    out.put(static_cast<std::uint64_t>(source.word_rule));
    out.put(static_cast<std::uint64_t>(source.word_order));
    out.put(conversion.search_types);
    out.put(conversion.about);
    out.put(conversion.pictures);
    const ImportSummary& summary = conversion.summary;
    out.put(summary.reference_name);
    out.put(summary.shown_name);
    out.put(summary.index_words);
    out.put(static_cast<std::uint64_t>(summary.utf8));
    out.put(summary.entries);
    out.put(summary.continued);
    out.put(summary.head_words_left_out);
    out.put(summary.left_out_scripts);
    out.put(summary.left_out_words);
    out.put(summary.characters_replaced);
    out.put(summary.replaced_scripts);
    out.put(summary.long_head_words);
    out.put(summary.long_index_words);
    out.put(summary.parts_left_out);
    out.put(summary.index_lines_without_word);
    out.put(summary.pronunciations_written);
    out.put(summary.pronunciations_spoken);
    out.put(summary.pronunciations_unsearchable);
    out.put(summary.language);
    out.put(summary.speech_language);
    out.put(summary.speech_note);
    out.put(summary.pronunciations_to_come);
    out.put(summary.missing);
}

void take_conversion(Input& in, Conversion* conversion)
{
    dictwriter::DictionarySource& source = conversion->source;
    in.take(&source.header);
    in.take(&source.entries);
    in.take(&source.markers);
    in.take(&source.key_tables);
    in.take(&source.friends);
    in.take(&source.shared_terms.codes);
    in.take(&source.shared_terms.code);
    in.take(&source.shared_terms.text);
    in.take(&source.shared_terms.ends);
    in.take_number(&source.block_text_bytes);
    in.take_number(&source.level);
    std::uint64_t rule = 0;
    in.take(&rule);
    source.word_rule = static_cast<dictwriter::WordRule>(rule);
    in.take_number(&source.word_order);
    in.take(&conversion->search_types);
    in.take(&conversion->about);
    in.take(&conversion->pictures);
    ImportSummary& summary = conversion->summary;
    in.take(&summary.reference_name);
    in.take(&summary.shown_name);
    in.take_number(&summary.index_words);
    in.take_number(&summary.utf8);
    in.take_number(&summary.entries);
    in.take_number(&summary.continued);
    in.take_number(&summary.head_words_left_out);
    in.take(&summary.left_out_scripts);
    in.take(&summary.left_out_words);
    in.take_number(&summary.characters_replaced);
    in.take(&summary.replaced_scripts);
    in.take_number(&summary.long_head_words);
    in.take_number(&summary.long_index_words);
    in.take_number(&summary.parts_left_out);
    in.take_number(&summary.index_lines_without_word);
    in.take_number(&summary.pronunciations_written);
    in.take_number(&summary.pronunciations_spoken);
    in.take_number(&summary.pronunciations_unsearchable);
    in.take(&summary.language);
    in.take(&summary.speech_language);
    in.take(&summary.speech_note);
    in.take_number(&summary.pronunciations_to_come);
    in.take(&summary.missing);
    if (rule > static_cast<std::uint64_t>(dictwriter::WordRule::kUnicode))
        in.refuse(); // no rule the writer knows: the file is damaged
}

} // namespace

bool keep_built_conversion(const Conversion& conversion, const std::string& stamp,
                           const std::string& path, const std::string& temporary,
                           std::string* error)
{
    if (other_than_file_at(path)) {
        *error = path + " is not a file: nothing is kept there";
        return false;
    }
    vkobase::UniqueFd fd(::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644));
    if (!fd) {
        *error = "cannot write " + temporary + ": " + std::strerror(errno);
        return false;
    }
    Output out(fd.get());
    out.bytes(kMagic, sizeof kMagic - 1);
    out.put(stamp);
    put_conversion(conversion, out);
    const bool written = out.finish();
    const int saved = errno;
    if (!fd.close() || !written || std::rename(temporary.c_str(), path.c_str()) != 0) {
        *error = "cannot write " + temporary + ": " + std::strerror(written ? errno : saved);
        std::remove(temporary.c_str());
        return false;
    }
    return true;
}

bool take_built_conversion(const std::string& path, const std::string& stamp,
                           Conversion* conversion)
{
    *conversion = Conversion{};
    const vkobase::UniqueFd file = open_file(path);
    if (!file)
        return false;
    const int fd = file.get();
    struct stat info {};
    bool taken = fstat(fd, &info) == 0 &&
                 static_cast<std::uint64_t>(info.st_size) >= sizeof kMagic - 1 + kChecksumBytes;
    const std::uint64_t size =
        taken ? static_cast<std::uint64_t>(info.st_size) - kChecksumBytes : 0;
    taken = taken && checksum_holds(fd, size) && lseek(fd, 0, SEEK_SET) == 0;
    Input in(fd, size);
    std::string kept_stamp;
    taken = taken && take_start(in, &kept_stamp) && kept_stamp == stamp;
    if (taken) {
        take_conversion(in, conversion);
        taken = in.whole() && in.at_end();
    }
    if (!taken)
        *conversion = Conversion{};
    return taken;
}

std::string built_conversion_stamp(const std::string& path)
{
    const vkobase::UniqueFd fd = open_file(path);
    if (!fd)
        return std::string();
    struct stat info {};
    std::string stamp;
    if (fstat(fd.get(), &info) == 0) {
        Input in(fd.get(), static_cast<std::uint64_t>(info.st_size));
        if (!take_start(in, &stamp))
            stamp.clear();
    }
    return stamp;
}

void forget_built_conversion(const std::string& path)
{
    if (!other_than_file_at(path))
        ::unlink(path.c_str());
}

} // namespace dictimport
