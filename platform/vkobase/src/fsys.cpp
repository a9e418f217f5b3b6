// fsys.cpp: the file-system family over POSIX. Owns the start-up directory (taken when the
// library is loaded) and the stack of saved directories; every path it builds is checked
// against its record or buffer before it is written.
#include "vkobase/fsys.h"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <string>
#include <vector>
#include <new>

#include "vkobase/slist.h"
#include "vkobase/str.h"

namespace {

// Starts with a 4096-byte buffer and doubles it each time getcwd answers ERANGE. Any other error
// gives up at once. Growth stops after the 2 MiB attempt: 1 MiB is not above the 1 << 20 limit, so
// it still doubles once more. The empty string is the failure signal that callers test.
std::string current_dir() {
    std::vector<char> buf(4096);
    while (getcwd(buf.data(), buf.size()) == nullptr) {
        if (errno != ERANGE || buf.size() > (1u << 20))
            return std::string();
        buf.resize(buf.size() * 2);
    }
    return std::string(buf.data());
}

// Shared by reset, save/restore and set_dir_startup. startup_dir stays empty when the working
// directory could not be read, and every chdir back to it is then skipped.
struct FsysState {
    std::string startup_dir = current_dir(); // the working directory at load
    std::vector<std::string> saved;          // save_dir / restore_dir stack
};
// The function-local static is built on the first call. g_startup_taken makes that first call
// during static initialisation, which is why the start-up directory reflects the library's load
// time.
FsysState &state() {
    static FsysState s;
    return s;
}
// Take the start-up directory when the library is loaded, before anyone changes it.
[[maybe_unused]] const bool g_startup_taken = (state(), true);

// Copies text into a buffer of size bytes; false (buffer untouched) when it does not fit.
bool put(char *buf, std::size_t size, const std::string &text) noexcept {
    // A terminator must fit too, so text.size() has to be below size. A buffer of 8 bytes takes at
    // most 7 characters, and the copy of size() + 1 bytes includes the terminator.
    if (buf == nullptr || text.size() >= size)
        return false;
    std::memcpy(buf, text.c_str(), text.size() + 1);
    return true;
}

// The full path of a file specification; empty when it names no file.
std::string spec_path(const s_file_spec *spec) {
    // Both arrays may be full without a terminator, so strnlen bounds each read to its array. Dir
    // "/tmp" or "/tmp/" with name "a.txt" both give "/tmp/a.txt". An empty dir leaves the name
    // relative to the working directory.
    if (spec == nullptr || spec->name[0] == '\0')
        return std::string();
    const std::string name(spec->name, strnlen(spec->name, sizeof spec->name));
    const std::string dir(spec->dir.path, strnlen(spec->dir.path, sizeof spec->dir.path));
    if (dir.empty())
        return name;
    return dir.back() == '/' ? dir + name : dir + "/" + name;
}

// Does not check spec for null, so callers must. An empty dir means the working directory, ".".
std::string spec_dir(const s_file_spec *spec) {
    const std::string dir(spec->dir.path, strnlen(spec->dir.path, sizeof spec->dir.path));
    return dir.empty() ? std::string(".") : dir;
}

std::string upper(const std::string &text) {
    std::string out = text;
    // Converts into a copy of the same length, so the result always has the input's size.
    vkok_str_convert_to_upper(out.data(), text.c_str(), static_cast<std::int32_t>(out.size()));
    return out;
}

// Compares without regard to case and requires the dot. "Notes.txt" with type "txt" becomes
// "NOTES.TXT" against ".TXT" and matches. The size test keeps the offset from underflowing when
// the name is shorter than the suffix.
bool ends_with_type(const std::string &name, const std::string &type) {
    const std::string suffix = '.' + upper(type);
    const std::string u = upper(name);
    return u.size() >= suffix.size() &&
           u.compare(u.size() - suffix.size(), suffix.size(), suffix) == 0;
}

// Only the owner's bits. The 0 for any other selector is how set_file_attr rejects it.
mode_t permission_bit(std::int32_t selector) noexcept {
    switch (selector) {
    case VKO_FATTR_READABLE:
        return S_IRUSR;
    case VKO_FATTR_WRITABLE:
        return S_IWUSR;
    case VKO_FATTR_EXECUTABLE:
        return S_IXUSR;
    default:
        return 0;
    }
}

// Unknown selectors fall back to a plain existence test.
int access_mode(std::int32_t selector) noexcept {
    switch (selector) {
    case VKO_FATTR_READABLE:
        return R_OK;
    case VKO_FATTR_WRITABLE:
        return W_OK;
    case VKO_FATTR_EXECUTABLE:
        return X_OK;
    default:
        return F_OK;
    }
}

} // namespace

// Empties the save stack as well as returning to the start-up directory; chdir's result is
// ignored.
void vkobase_reset_fsys() noexcept {
    state().saved.clear();
    if (!state().startup_dir.empty())
        (void)!chdir(state().startup_dir.c_str());
}

extern "C" {

// Same as get_dir with its answer dropped.
void vkok_fsys_get_default_dir(s_dir *dir) noexcept {
    (void)vkok_fsys_get_dir(dir);
}

BOOLEAN vkok_fsys_get_dir(s_dir *dir) noexcept {
    if (dir == nullptr)
        return FALSE;
    try {
        // FALSE when the working directory does not fit the path array, which put then leaves
        // untouched.
        return put(dir->path, sizeof dir->path, current_dir()) ? TRUE : FALSE;
    } catch (...) {
        return FALSE;
    }
}

BOOLEAN vkok_fsys_set_dir(const s_dir *dir) noexcept {
    // A path that fills the whole array has no terminator, and chdir would read past it.
    if (dir == nullptr || strnlen(dir->path, sizeof dir->path) == sizeof dir->path)
        return FALSE;
    return chdir(dir->path) == 0 ? TRUE : FALSE;
}

void vkok_fsys_save_dir(void) noexcept {
    try {
        // Each save is undone by one restore, last saved first.
        state().saved.push_back(current_dir());
    } catch (const std::bad_alloc&) {
        // Out of memory: no folder is saved, and a restore then finds none to go back to.
    }
}

void vkok_fsys_restore_dir(void) noexcept {
    if (state().saved.empty())
        return;
    // Moved out before pop_back destroys the element. The entry is dropped even if the chdir then
    // fails.
    const std::string dir = std::move(state().saved.back());
    state().saved.pop_back();
    (void)!chdir(dir.c_str());
}

void vkok_fsys_set_dir_startup(void) noexcept {
    // Unlike vkobase_reset_fsys, the save stack is kept.
    if (!state().startup_dir.empty())
        (void)!chdir(state().startup_dir.c_str());
}

BOOLEAN vkok_fsys_convert_dir_to_str(const s_dir *dir, char *buf, std::int32_t buf_size) noexcept {
    if (dir == nullptr || buf == nullptr || buf_size <= 0)
        return FALSE;
    const std::size_t len = strnlen(dir->path, sizeof dir->path);
    // The buffer must hold the length plus a terminator: "/home" needs buf_size of at least 6.
    if (len == sizeof dir->path || len >= static_cast<std::size_t>(buf_size))
        return FALSE;
    std::memcpy(buf, dir->path, len);
    buf[len] = '\0';
    return TRUE;
}

BOOLEAN vkok_fsys_convert_str_to_dir(const char *text, s_dir *dir) noexcept {
    if (text == nullptr || dir == nullptr)
        return FALSE;
    try {
        std::string path = text;
        // Relative text is joined to the working directory: "docs" under "/home/u" gives
        // "/home/u/docs", and under "/" gives "/docs". Empty text gives the directory itself. "."
        // and ".." are kept as written.
        if (path.empty() || path[0] != '/') {
            const std::string cwd = current_dir();
            path = path.empty() ? cwd : (cwd == "/" ? cwd : cwd + "/") + path;
        }
        return put(dir->path, sizeof dir->path, path) ? TRUE : FALSE;
    } catch (...) {
        return FALSE;
    }
}

BOOLEAN vkok_fsys_build_pathname(char *path, std::int32_t path_size, const char *volume,
                                 const char *dir, const char *name, const char *ext) noexcept {
    // POSIX paths have no volume, so any non-empty volume fails. Null dir, name or ext count as
    // empty.
    if (path == nullptr || path_size <= 0 || (volume != nullptr && volume[0] != '\0'))
        return FALSE;
    try {
        std::string out = dir != nullptr ? dir : "";
        if (!out.empty() && out.back() != '/')
            out += '/';
        out += name != nullptr ? name : "";
        // A missing dot is supplied: dir "/tmp", name "a" and ext "txt" or ".txt" both give
        // "/tmp/a.txt".
        if (ext != nullptr && ext[0] != '\0') {
            if (ext[0] != '.')
                out += '.';
            out += ext;
        }
        return put(path, static_cast<std::size_t>(path_size), out) ? TRUE : FALSE;
    } catch (...) {
        return FALSE;
    }
}

BOOLEAN vkok_fsys_parse_pathname(const char *path, char *volume, char *dir, char *name, char *ext,
                                 char *leaf) noexcept {
    if (path == nullptr)
        return FALSE;
    try {
        const std::string p = path;
        // Splits at the last slash, and dir keeps that slash. "/a/b.tar.gz" gives dir "/a/", leaf
        // "b.tar.gz", name "b.tar" and ext ".gz". A leading dot is not an extension: ".profile" is
        // all name.
        const std::size_t slash = p.rfind('/');
        const std::string dir_part = slash == std::string::npos ? "" : p.substr(0, slash + 1);
        const std::string leaf_part = slash == std::string::npos ? p : p.substr(slash + 1);
        const std::size_t dot = leaf_part.rfind('.');
        const bool has_ext = dot != std::string::npos && dot != 0;
        const std::string name_part = has_ext ? leaf_part.substr(0, dot) : leaf_part;
        const std::string ext_part = has_ext ? leaf_part.substr(dot) : "";
        const std::string no_volume;
        // Holds references to the strings above, which outlive both loops.
        const struct {
            char *out;
            const std::string &text;
        } parts[] = {{volume, no_volume},
                     {dir, dir_part},
                     {name, name_part},
                     {ext, ext_part},
                     {leaf, leaf_part}};
        // Every requested part is checked before any is written, so a failure leaves all outputs
        // unchanged. Each non-null output must hold VKO_SZ_DIR bytes.
        for (const auto &part : parts)
            if (part.out != nullptr && part.text.size() >= VKO_SZ_DIR)
                return FALSE;
        for (const auto &part : parts)
            if (part.out != nullptr)
                put(part.out, VKO_SZ_DIR, part.text);
        return TRUE;
    } catch (...) {
        return FALSE;
    }
}

BOOLEAN vkok_fsys_file_makepath(const s_file_spec *spec, char *path) noexcept {
    try {
        const std::string full = spec_path(spec);
        // path must hold VKO_FSYS_PATH_SIZE bytes. A null path or a spec with no name gives FALSE.
        return !full.empty() && put(path, VKO_FSYS_PATH_SIZE, full) ? TRUE : FALSE;
    } catch (...) {
        return FALSE;
    }
}

BOOLEAN vkok_fsys_file_exists(const char *path) noexcept {
    struct stat st {};
    // Any kind of entry counts, directories included. stat follows links, so a dangling link
    // reports FALSE.
    return path != nullptr && stat(path, &st) == 0 ? TRUE : FALSE;
}

SLIST vkok_fsys_list_files(const char *type, const char *pattern, BOOLEAN include_dirs) noexcept {
    if (type == nullptr || pattern == nullptr)
        return nullptr;
    try {
        // Always lists the working directory, so callers choose the folder with set_dir first.
        DIR *d = opendir(".");
        if (d == nullptr)
            return nullptr;
        const std::string upper_pattern = upper(pattern);
        std::vector<std::string> names;
        while (const dirent *entry = readdir(d)) {
            const std::string name = entry->d_name;
            if (name == "." || name == "..")
                continue;
            struct stat st {};
            // Names are relative to the working directory and links are followed; entries stat
            // cannot read are skipped.
            if (stat(name.c_str(), &st) != 0)
                continue;
            // Directories are kept only when asked for. Other non-regular entries, such as sockets
            // or FIFOs, are always dropped.
            if (S_ISDIR(st.st_mode) ? !include_dirs : !S_ISREG(st.st_mode))
                continue;
            // Pattern and name are both upper-cased, so matching ignores case.
            if (!vkov_str_match(upper_pattern.c_str(), upper(name).c_str()))
                continue;
            // An empty type turns the extension filter off.
            if (type[0] != '\0' && !ends_with_type(name, type))
                continue;
            names.push_back(name);
        }
        closedir(d);
        // Byte-wise order, so upper-case names come before lower-case ones.
        std::sort(names.begin(), names.end());
        SLIST list = vkov_slist_create();
        if (list == nullptr)
            return nullptr;
        for (const std::string &name : names) {
            // A failed add destroys the partial list, and the caller gets null rather than a short
            // list.
            if (!vkov_slist_add(list, name.c_str(), 0)) {
                vkov_slist_destroy(list);
                return nullptr;
            }
        }
        return list;
    } catch (...) {
        return nullptr;
    }
}

std::int32_t vkov_fsys_get_file_attr(const s_file_spec *spec, std::int32_t selector) noexcept {
    if (spec == nullptr)
        return 0;
    try {
        // These two selectors test the spec's directory ("." when empty), not the file.
        if (selector == VKO_FATTR_DIR_EXISTS || selector == VKO_FATTR_DIR_WRITABLE) {
            struct stat st {};
            const std::string dir = spec_dir(spec);
            if (stat(dir.c_str(), &st) != 0 || !S_ISDIR(st.st_mode))
                return 0;
            // access checks against the real user and group IDs.
            return selector == VKO_FATTR_DIR_EXISTS || access(dir.c_str(), W_OK) == 0 ? 1 : 0;
        }
        const std::string path = spec_path(spec);
        struct stat st {};
        // Returns 0 for a missing file with every selector, so 0 cannot tell "absent" from
        // "attribute off".
        if (path.empty() || stat(path.c_str(), &st) != 0)
            return 0;
        switch (selector) {
        case VKO_FATTR_EXISTS:
            return 1;
        case VKO_FATTR_READABLE:
        case VKO_FATTR_WRITABLE:
        case VKO_FATTR_EXECUTABLE:
            return access(path.c_str(), access_mode(selector)) == 0 ? 1 : 0;
        case VKO_FATTR_DIRECTORY:
            return S_ISDIR(st.st_mode) ? 1 : 0;
        default:
            return 0;
        }
    } catch (...) {
        return 0;
    }
}

BOOLEAN vkov_fsys_set_file_attr(const s_file_spec *spec, std::int32_t selector,
                                std::int32_t value) noexcept {
    const mode_t bit = permission_bit(selector);
    if (bit == 0)
        return FALSE;
    try {
        const std::string path = spec_path(spec);
        struct stat st {};
        if (path.empty() || stat(path.c_str(), &st) != 0)
            return FALSE;
        // Only one owner bit changes: 0644 with WRITABLE and value 0 becomes 0444, and EXECUTABLE
        // with 1 becomes 0744.
        const mode_t mode = value != 0 ? (st.st_mode | bit) : (st.st_mode & ~bit);
        // The mask drops the file-type bits that st_mode carries, leaving permission, set-ID and
        // sticky bits.
        return chmod(path.c_str(), mode & 07777) == 0 ? TRUE : FALSE;
    } catch (...) {
        return FALSE;
    }
}

BOOLEAN vkov_fsys_rem_file(const s_file_spec *spec) noexcept {
    try {
        const std::string path = spec_path(spec);
        // unlink does not remove directories, so a spec naming one gives FALSE.
        return !path.empty() && unlink(path.c_str()) == 0 ? TRUE : FALSE;
    } catch (...) {
        return FALSE;
    }
}

} // extern "C"
