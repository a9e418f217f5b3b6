// field_store.cpp: the unnamed file of FieldStore, written and read a buffer at a time.
#include "tools/dictwriter/field_store.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>

namespace dictwriter {
namespace {

constexpr std::size_t kPendingBytes = 1 << 20;
constexpr std::size_t kWindowBytes = 1 << 18;

} // namespace

bool FieldStore::open(const std::string& folder)
{
    itsFd.reset(::open(folder.c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0600));
    if (!itsFd) {
        // A file system without unnamed files: a named one, unlinked at once.
        std::string name = folder + "/.fieldsXXXXXX";
        itsFd.reset(mkostemp(name.data(), O_CLOEXEC));
        if (itsFd)
            unlink(name.c_str());
    }
    itsWritten = 0;
    itsPending.clear();
    return is_open();
}

bool FieldStore::flush()
{
    const char* data = itsPending.data();
    std::size_t left = itsPending.size();
    while (left > 0) {
        const ssize_t done = pwrite(itsFd.get(), data, left, static_cast<off_t>(itsWritten));
        if (done < 0 && errno == EINTR)
            continue;
        if (done <= 0) {
            itsPending.erase(0, itsPending.size() - left);
            return false;
        }
        data += done;
        left -= static_cast<std::size_t>(done);
        itsWritten += static_cast<std::uint64_t>(done);
    }
    itsPending.clear();
    return true;
}

bool FieldStore::add(std::string_view fields, std::uint64_t* offset)
{
    if (!is_open())
        return false;
    if (itsPending.size() + fields.size() > kPendingBytes && !flush())
        return false;
    *offset = itsWritten + itsPending.size();
    itsPending.append(fields);
    return true;
}

bool FieldStore::read_file(std::uint64_t offset, std::size_t size, char* into)
{
    for (std::size_t got = 0; got < size;) {
        const ssize_t done =
            pread(itsFd.get(), into + got, size - got, static_cast<off_t>(offset + got));
        if (done < 0 && errno == EINTR)
            continue;
        if (done <= 0)
            return false;
        got += static_cast<std::size_t>(done);
    }
    return true;
}

// A read that does not lie in the window fills it from there when it goes forward from the
// one before, by less than a window; any other (going back, or far ahead) reads only its own
// bytes, as a window read there would mostly go unused.
bool FieldStore::read_through_window(std::uint64_t offset, std::size_t size, char* into)
{
    const std::uint64_t last = itsLastRead;
    itsLastRead = offset;
    if (offset >= itsWindowAt && offset + size <= itsWindowAt + itsWindow.size()) {
        itsWindow.copy(into, size, static_cast<std::size_t>(offset - itsWindowAt));
        return true;
    }
    if (size >= kWindowBytes || offset < last || offset - last > kWindowBytes)
        return read_file(offset, size, into);
    const auto bytes =
        static_cast<std::size_t>(std::min<std::uint64_t>(kWindowBytes, itsWritten - offset));
    itsWindow.resize(bytes);
    if (!read_file(offset, bytes, itsWindow.data())) {
        itsWindow.clear();
        return false;
    }
    itsWindowAt = offset;
    itsWindow.copy(into, size);
    return true;
}

bool FieldStore::append(std::uint64_t offset, std::uint32_t size, std::string* to)
{
    const std::size_t at = to->size();
    to->resize(at + size);
    char* const into = to->data() + at;
    // What lies in the file is read from it, the rest from what is still pending.
    const std::size_t in_file =
        offset >= itsWritten
            ? 0
            : static_cast<std::size_t>(std::min<std::uint64_t>(size, itsWritten - offset));
    if (in_file != 0 && !read_through_window(offset, in_file, into)) {
        to->resize(at);
        return false;
    }
    if (in_file == size)
        return true;
    const std::uint64_t from = offset + in_file - itsWritten;
    if (from + (size - in_file) > itsPending.size()) {
        to->resize(at);
        return false;
    }
    itsPending.copy(into + in_file, size - in_file, static_cast<std::size_t>(from));
    return true;
}

} // namespace dictwriter
