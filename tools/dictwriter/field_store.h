// field_store.h: FieldStore, entries' field streams kept in an unnamed file rather than in
// memory. A converted dictionary whose texts each show under several head words holds more
// field bytes than its own text (jpn-eng's, three times its 42 MiB): the converter hands them
// here as it builds them, and the writer reads each back once as it lays out the data file.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "vkobase/unique_fd.h"

namespace dictwriter {

class FieldStore {
public:
    // An unnamed file in folder, gone with the store (or the process); false when none can be
    // made there.
    bool open(const std::string& folder);
    bool is_open() const { return static_cast<bool>(itsFd); }

    // Appends fields; *offset gets where they lie. False when they cannot be written (a full
    // disk): the caller keeps them in memory instead.
    bool add(std::string_view fields, std::uint64_t* offset);

    // Appends the size bytes at offset to *to; false, *to as it was, when they cannot be read
    // back.
    bool append(std::uint64_t offset, std::uint32_t size, std::string* to);

private:
    bool flush();
    bool read_file(std::uint64_t offset, std::size_t size, char* into);
    bool read_through_window(std::uint64_t offset, std::size_t size, char* into);

    vkobase::UniqueFd itsFd;
    std::uint64_t itsWritten = 0; // bytes in the file
    std::string itsPending;       // bytes added after them, written a buffer at a time
    // The file's bytes from itsWindowAt, read a buffer at a time while the reads go forward:
    // the entries are read back about in the order they were added, each a few hundred bytes.
    std::string itsWindow;
    std::uint64_t itsWindowAt = 0;
    std::uint64_t itsLastRead = 0; // where the last read from the file began
};

} // namespace dictwriter
