// file_replace.cpp: the temporary-file-and-rename writer shared by the settings files, its
// write in place through a pending copy for a file mounted over its name, the lock (flock) that
// keeps writers apart and readers from a write half done, and the finishing of a cut write.
#include "app/settings/file_replace.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <utility>
#include <vector>

#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include "app/settings/pending_copy.h"
#include "app/settings/shown_text.h"
#include "vkocoll/readfile.h"

namespace {
namespace fs = std::filesystem;

constexpr std::size_t kRandomPart = 6; // the characters mkstemp fills in

bool IsRandomPart(const std::string& text)
{
    if (text.size() != kRandomPart)
        return false;
    for (const char c : text)
        if (!std::isalnum(static_cast<unsigned char>(c)))
            return false;
    return true;
}

bool IsDigits(const std::string& text)
{
    if (text.empty() || text.size() > 10)
        return false;
    for (const char c : text)
        if (c < '0' || c > '9')
            return false;
    return true;
}

// Whether the file named suffix after "<file>." is a temporary file that nobody writes.
bool IsStaleTemporary(const fs::path& file, const std::string& suffix)
{
    const std::size_t dot = suffix.find('.');
    if (dot == std::string::npos) {
        // The earlier naming tells no process: a file left alone for a minute is stale.
        std::error_code code;
        const auto changed = fs::last_write_time(file, code);
        return !code && IsRandomPart(suffix) &&
               fs::file_time_type::clock::now() - changed > std::chrono::minutes(1);
    }
    const std::string process = suffix.substr(0, dot);
    if (!IsDigits(process) || !IsRandomPart(suffix.substr(dot + 1)))
        return false;
    const long pid = std::strtol(process.c_str(), nullptr, 10);
    return pid == getpid() || (kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH);
}

// The file a save of a settings file writes: the name itself, or the file its link leads
// to, with what is there now.
struct SaveTarget {
    std::string path;       // where the temporary goes beside and the rename lands
    std::string linkText;   // what the link says, when the name is one
    bool exists = false;    // a regular file is there (else the name is free)
    mode_t mode = 0;        // its permissions
    uid_t owner = 0;        // its owner and group
    gid_t group = 0;
    nlink_t names = 0;      // how many names (hard links) it has
    std::string refusal;    // why no save may replace it; then the rest means nothing
};

std::string link_text(const std::string& path)
{
    std::error_code code;
    const fs::path to = fs::read_symlink(path, code);
    return code ? std::string("?") : to.string();
}

SaveTarget save_target_of(const std::string& path)
{
    SaveTarget target;
    target.path = path;
    struct stat info {};
    if (lstat(path.c_str(), &info) != 0) {
        if (errno != ENOENT)
            target.refusal = std::strerror(errno);
        return target;
    }
    std::string as;  // how the message begins for a link: "a link to x, "
    if (S_ISLNK(info.st_mode)) {
        target.linkText = link_text(path);
        // realpath follows every link, so the temporary lands in the real folder of the
        // file and the rename replaces that file, not the link.
        char* real = realpath(path.c_str(), nullptr);
        if (real == nullptr) {
            const int error = errno;
            const std::string to = "a link to " + ShownName(target.linkText);
            target.refusal = error == ENOENT  ? to + ", which is not there"
                             : error == ELOOP ? to + ", which leads round in a loop"
                                              : to + ": " + std::strerror(error);
            return target;
        }
        target.path = real;
        std::free(real);
        if (stat(target.path.c_str(), &info) != 0) {
            target.refusal = std::strerror(errno);
            return target;
        }
        as = "a link to " + ShownName(target.linkText) + ", ";
    }
    if (S_ISDIR(info.st_mode))
        target.refusal = as + "a folder, not a file";
    else if (!S_ISREG(info.st_mode))
        target.refusal = as + "a device, a pipe or a socket, not a file";
    target.exists = true;
    target.mode = info.st_mode & 07777;
    target.owner = info.st_uid;
    target.group = info.st_gid;
    target.names = info.st_nlink;
    return target;
}

// The process's umask, read without changing it (another thread may be making a file).
mode_t current_umask()
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("Umask:", 0) == 0)
            return static_cast<mode_t>(std::strtoul(line.c_str() + 6, nullptr, 8));
    const mode_t mask = umask(022);
    umask(mask);
    return mask;
}

// Gives the new file fd the old one's owner and group, so that a file shared with a group
// stays readable to it, or failing that its group alone. Answers whether either was kept;
// where neither may be set (another user's file, a group the user is not in) the save goes
// on with the writer's.
bool keep_owner_and_group(int fd, const SaveTarget& target)
{
    return fchown(fd, target.owner, target.group) == 0 ||
           fchown(fd, static_cast<uid_t>(-1), target.group) == 0;
}

// The extended attribute that holds a file's access list (ACL).
constexpr char kAccessList[] = "system.posix_acl_access";
// What a name takes after it for the whole new contents of a write in place.
constexpr char kPendingSuffix[] = ".pending";

// The names of path's extended attributes; none when it has none or they cannot be listed.
std::vector<std::string> attribute_names(const std::string& path)
{
    std::vector<char> list(256);
    ssize_t size = 0;
    while ((size = listxattr(path.c_str(), list.data(), list.size())) < 0) {
        const ssize_t needed = errno == ERANGE ? listxattr(path.c_str(), nullptr, 0) : -1;
        if (needed < 0)
            return {};
        list.resize(static_cast<std::size_t>(needed) + 1);
    }
    std::vector<std::string> names;
    for (std::size_t at = 0; at < static_cast<std::size_t>(size); at += names.back().size() + 1)
        names.emplace_back(list.data() + at);
    return names;
}

// Copies the extended attribute name of the file at path to the file fd; answers 0 or the error.
int copy_attribute(const std::string& path, int fd, const std::string& name)
{
    std::vector<char> value(256);
    ssize_t size = 0;
    while ((size = getxattr(path.c_str(), name.c_str(), value.data(), value.size())) < 0) {
        const ssize_t needed =
            errno == ERANGE ? getxattr(path.c_str(), name.c_str(), nullptr, 0) : -1;
        if (needed < 0)
            return errno;
        value.resize(static_cast<std::size_t>(needed) + 1);
    }
    const auto length = static_cast<std::size_t>(size);
    return fsetxattr(fd, name.c_str(), value.data(), length, 0) == 0 ? 0 : errno;
}

// "a", "a and b", "a, b and c".
std::string listed(const std::vector<std::string>& names)
{
    std::string out;
    for (std::size_t i = 0; i < names.size(); ++i)
        out += (i == 0 ? "" : i + 1 == names.size() ? " and " : ", ") + ShownName(names[i]);
    return out;
}

// Gives the new file fd the old file's extended attributes: its access list (ACL), which
// names users and groups besides the owner, and the attributes programs keep on it. The list
// the new file took from its folder's default one goes first: it would hold room that the old
// file's attributes need (they filled it there), and the old list, set next, is the one to keep.
// An access list that cannot be copied is not replaced by the mode alone, whose group bits then
// hold the list's mask, open to the whole group: the group bits of *mode are cleared instead.
// Answers what could not be kept, each attribute by name, in words for a message that names
// the file, or "".
std::string keep_attributes(const SaveTarget& target, int fd, mode_t* mode)
{
    const std::vector<std::string> names = attribute_names(target.path);
    fremovexattr(fd, kAccessList);
    std::string told;
    if (std::find(names.begin(), names.end(), kAccessList) != names.end()) {
        if (const int error = copy_attribute(target.path, fd, kAccessList); error != 0) {
            *mode &= ~static_cast<mode_t>(070);
            told = "its access list (ACL) could not be kept (" + std::string(std::strerror(error)) +
                   "): the users and groups it named, and the file's group, may no longer open it";
        }
    }
    // The others, grouped by the reason each could not be set (another program's security
    // label, which only root may set, or no room left).
    std::map<int, std::vector<std::string>> failed;
    for (const std::string& name : names)
        if (name != kAccessList)
            if (const int error = copy_attribute(target.path, fd, name); error != 0)
                failed[error].push_back(name);
    for (const auto& [error, which] : failed)
        told += (told.empty() ? "" : "; ") +
                std::string(which.size() == 1 ? "its extended attribute "
                                              : "its extended attributes ") +
                listed(which) + " could not be kept (" + std::strerror(error) + ")";
    return told;
}

// Writes text into the file fd at offset, whole; answers 0 or the error.
int write_at(int fd, const std::string& text, off_t offset)
{
    for (std::size_t done = 0; done < text.size();) {
        const ssize_t wrote =
            pwrite(fd, text.data() + done, text.size() - done, offset + static_cast<off_t>(done));
        if (wrote < 0 && errno == EINTR)
            continue;
        if (wrote < 0)
            return errno;
        done += static_cast<std::size_t>(wrote);
    }
    return 0;
}

// Writes text over the file fd from its start, cuts it there and flushes it to disk;
// answers 0 or the error.
int write_over(int fd, const std::string& text)
{
    if (const int error = write_at(fd, text, 0); error != 0)
        return error;
    return ftruncate(fd, static_cast<off_t>(text.size())) == 0 && fsync(fd) == 0 ? 0 : errno;
}

// The folder of path, as a name to open.
std::string folder_of(const std::string& path)
{
    const fs::path parent = fs::path(path).parent_path();
    return parent.empty() ? std::string(".") : parent.string();
}

// Flushes the folder of path to disk, so that a name made or replaced there outlasts a crash.
void sync_folder_of(const std::string& path)
{
    const int folder = open(folder_of(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folder >= 0) {
        fsync(folder);
        close(folder);
    }
}

// Waits for the lock (flock) operation on fd; answers 0 or the error.
int lock_waiting(int fd, int operation)
{
    while (flock(fd, operation) != 0)
        if (errno != EINTR)
            return errno;
    return 0;
}

// The lock that writers of a settings file take, exclusive, and its readers, shared: a lock
// (flock) on the file itself, or on its folder while there is no file yet, held through a
// descriptor of its own and released when the object goes, on every path.
class FileLock {
public:
    FileLock() = default;
    ~FileLock() { Release(); }
    FileLock(const FileLock&) = delete;
    FileLock& operator=(const FileLock&) = delete;

    // Takes the lock of what path names, waiting while another process holds it; answers 0 or
    // the error. Some file systems (NFS) lock only what is open for writing, which is tried
    // next: what cannot be (a folder) gets no lock there (ENOLCK).
    int Take(const std::string& path, int operation)
    {
        Release();
        itsFd = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
        if (itsFd < 0)
            return errno;
        int error = lock_waiting(itsFd, operation);
        if (error == EBADF) {
            Release();
            itsFd = open(path.c_str(), O_RDWR | O_CLOEXEC | O_NONBLOCK);
            error = itsFd < 0 ? ENOLCK : lock_waiting(itsFd, operation);
        }
        if (error != 0)
            Release();
        return error;
    }
    void Release()
    {
        if (itsFd >= 0)
            close(itsFd);
        itsFd = -1;
    }
    int Fd() const { return itsFd; }

private:
    int itsFd = -1;
};

// Why a whole copy beside a file that is not mounted over its name is not used.
constexpr char kNotMounted[] =
    "the file is not mounted over its name, and only such a file is written through a pending copy";

std::string pending_of(const SaveTarget& target)
{
    return target.path + kPendingSuffix;
}

// What the note of a pending copy that is not used says: which it is, and why.
std::string left_note(const SaveTarget& target, const std::string& why)
{
    return ShownName(pending_of(target)) + " was left as it is, not written into " +
           ShownName(fs::path(target.path).filename().string()) + ": " + why +
           "; remove it once you no longer need it";
}

// Finishes a write in place of target cut short, under the lock: a whole pending copy beside a
// file mounted over its name (mounted) is written back and removed. Anything else there is
// left as it is, and *notUsed says why in words. Answers "", or why a copy could not be written
// back, in words for a message that names the file; the copy then stays.
std::string finish_cut_write(const SaveTarget& target, bool mounted, std::string* notUsed)
{
    const std::string pending = pending_of(target);
    const PendingCopy copy = CheckPendingCopy(pending);
    if (copy.kind == PendingCopy::Kind::kNothing)
        return std::string();
    if (copy.kind == PendingCopy::Kind::kNotUsable || !mounted) {
        *notUsed = copy.kind == PendingCopy::Kind::kNotUsable ? copy.why : kNotMounted;
        return std::string();
    }
    const int fd = open(target.path.c_str(), O_RDWR | O_CLOEXEC);
    const int error = fd < 0 ? errno : write_over(fd, copy.text);
    if (fd >= 0)
        close(fd);
    if (error == 0) {
        unlink(pending.c_str());
        return std::string();
    }
    return "a save cut short left its new contents in " + ShownName(pending) +
           ", which could not be written back: " + std::strerror(error);
}

// A failure of the system while writing target, in words: its reason, and for a file
// reached through a link the file that was written.
std::string write_failure(const SaveTarget& target, int error)
{
    std::string why = std::strerror(error);
    if (!target.linkText.empty())
        why += " (writing " + ShownName(target.path) + ", which it links to)";
    return why;
}

// Writes text into the file of target in place, for a file that no rename may replace (one
// mounted over its name, as a container shares a single file), under the lock (held, or
// taken here). A write cut short earlier is finished first. The new text, written whole to
// temporary, gets the pending copy's mark, is flushed and then becomes the pending copy beside
// the file; a write cut short from then on is finished from it at the next start, and a kill
// before leaves the old file untouched. Answers "" when written, else why not, in words for a
// message that names the file, with the old contents written back, or when even that failed,
// saying where the new ones wait. Something at the copy's name that is no whole copy is never
// written over: the save is refused, naming it.
std::string write_in_place(const SaveTarget& target, const std::string& temporary,
                           const std::string& text, const FileLock* held)
{
    FileLock taken;
    if (held == nullptr)
        if (const int error = taken.Take(target.path, LOCK_EX); error != 0)
            return write_failure(target, error);
    std::string notUsed;
    if (std::string failed = finish_cut_write(target, true, &notUsed); !failed.empty())
        return failed;
    const std::string pending = pending_of(target);
    if (!notUsed.empty())
        return ShownName(pending) + " is in the way (" + notUsed + "): move it away and save again";
    // The mark, written last and flushed, says that the copy is whole.
    const int copy = open(temporary.c_str(), O_WRONLY | O_CLOEXEC);
    int error = copy < 0 ? errno
                         : write_at(copy, PendingCopyOf(text).substr(text.size()),
                                    static_cast<off_t>(text.size()));
    if (error == 0 && fsync(copy) != 0)
        error = errno;
    if (copy >= 0)
        close(copy);
    const int fd = error != 0 ? -1 : open(target.path.c_str(), O_RDWR | O_CLOEXEC);
    if (error == 0 && fd < 0)
        error = errno;
    std::string old;
    if (error == 0)
        error = ReadWholeFile(fd, &old);
    if (error == 0 && std::rename(temporary.c_str(), pending.c_str()) != 0)
        error = errno;
    if (error != 0) {
        if (fd >= 0)
            close(fd);
        return write_failure(target, error);
    }
    sync_folder_of(pending);
    error = write_over(fd, text);
    // A disk too full for the new text: the old one goes back where it was.
    std::string kept;
    if (error == 0 || write_over(fd, old) == 0)
        unlink(pending.c_str());
    else
        kept = "; the new contents wait in " + ShownName(pending) +
               " and are written at the next start";
    close(fd);
    return error == 0 ? std::string() : write_failure(target, error) + kept;
}

// Replaces the file of target with text (see ReplaceFileContents), under the lock when held is
// given; a write in place takes it otherwise.
int replace_contents(const SaveTarget& target, const std::string& text, const FileLock* held,
                     std::string& reason, std::string* note)
{
    std::string temporary = target.path + "." + std::to_string(getpid()) + ".XXXXXX";
    const int fd = mkstemp(temporary.data());
    if (fd < 0) {
        reason = write_failure(target, errno);
        return 0;
    }
    // Before the mode: a change of owner clears the set-id bits.
    if (target.exists)
        keep_owner_and_group(fd, target);
    // The new file takes the old one's permissions (a new one: the default ones under the
    // umask), not the owner-only ones of a temporary file, and its access list (which sets
    // the group bits to its mask, as the old mode has them) with its other attributes.
    mode_t mode = target.exists ? target.mode : (0666 & ~current_umask());
    const std::string notKept = target.exists ? keep_attributes(target, fd, &mode) : std::string();
    fchmod(fd, mode);
    std::FILE* out = fdopen(fd, "wb");
    if (out == nullptr) {
        reason = write_failure(target, errno);
        close(fd);
        std::remove(temporary.c_str());
        return 0;
    }
    errno = 0;
    bool done = std::fwrite(text.data(), 1, text.size(), out) == text.size() &&
                std::fflush(out) == 0 && fsync(fileno(out)) == 0;
    int error = errno;
    if (std::fclose(out) != 0 && done) {
        done = false;
        error = errno;
    }
    if (!done) {
        reason = write_failure(target, error != 0 ? error : EIO);
        std::remove(temporary.c_str());
        return 0;
    }
    // A file that a mount shows elsewhere (a container's bind mount) would keep the old
    // contents there after a rename: it is written in place as a file mounted over its name.
    const bool shared = target.exists && IsSharedThroughAMount(target.path);
    const bool replaced = !shared && std::rename(temporary.c_str(), target.path.c_str()) == 0;
    if (replaced) {
        sync_folder_of(target.path);
    } else {
        error = shared ? EBUSY : errno;
        // A file mounted over its name is no name that a rename may replace: its contents
        // are written in place instead.
        reason = target.exists && (error == EBUSY || error == EXDEV)
                     ? write_in_place(target, temporary, text, held)
                     : write_failure(target, error);
        if (!reason.empty()) {
            std::remove(temporary.c_str());
            return 0;
        }
    }
    RemoveStaleTemporaries(target.path);
    if (note == nullptr)
        return 1;
    // The rename gave this name a file of its own; the file's other names keep the old one.
    if (replaced && target.names > 1)
        *note = target.names == 2
                    ? "it had another name (a hard link), which keeps the old contents and no "
                      "longer follows this one"
                    : "it had " + std::to_string(target.names - 1) +
                          " other names (hard links), which keep the old contents and no "
                          "longer follow this one";
    if (replaced && !notKept.empty())
        *note += (note->empty() ? "" : "; ") + notKept;
    return 1;
}

// Finishes a write in place of path cut short, under the lock (see finish_cut_write).
std::string recover_cut_write(const std::string& path, std::string* notUsed)
{
    const SaveTarget target = save_target_of(path);
    if (!target.refusal.empty() || !target.exists)
        return std::string();
    FileLock lock;
    if (const int error = lock.Take(target.path, LOCK_EX); error != 0)
        return "its write in place could not be finished: " + std::string(std::strerror(error));
    return finish_cut_write(target, IsSharedThroughAMount(target.path), notUsed);
}
} // namespace

std::string ReplaceRefusal(const std::string& path) { return save_target_of(path).refusal; }

bool NothingNamed(const std::string& path)
{
    struct stat info {};
    return lstat(path.c_str(), &info) != 0 && errno == ENOENT;
}

std::string DescribeUnreadable(const std::string& path, int error)
{
    const std::string refusal = ReplaceRefusal(path);
    return refusal.empty() ? std::strerror(error) : refusal;
}

std::string WhyLine(const std::string& file, const std::string& why)
{
    return why.empty() ? std::string() : "\n" + file + ": " + why + ".";
}

void RemoveStaleTemporaries(const std::string& path)
{
    // A save through a link wrote beside the file the link leads to.
    const fs::path target(save_target_of(path).path);
    const std::string prefix = target.filename().string() + ".";
    const fs::path folder = target.has_parent_path() ? target.parent_path() : fs::path(".");
    std::error_code code;
    for (fs::directory_iterator it(folder, code), end; !code && it != end; it.increment(code)) {
        const std::string name = it->path().filename().string();
        if (name.size() > prefix.size() && name.compare(0, prefix.size(), prefix) == 0 &&
            it->is_regular_file(code) && IsStaleTemporary(it->path(), name.substr(prefix.size())))
            fs::remove(it->path(), code);
        code.clear();
    }
}

std::FILE* OpenSettingsToRead(const std::string& path, std::string* why, std::string* left)
{
    // A copy written back is looked for again under the shared lock: another program may have
    // cut a write short meanwhile. Each round finishes one; a few are plenty.
    constexpr int kRounds = 4;
    for (int round = 0; round < kRounds; ++round) {
        std::FILE* file = OpenFileToRead(path);
        if (file == nullptr) {
            *why = DescribeUnreadable(path, errno);
            return nullptr;
        }
        // Where no lock may be had, no writer writes in place either.
        lock_waiting(fileno(file), LOCK_SH);
        const SaveTarget target = save_target_of(path);
        if (!target.refusal.empty() || !target.exists)
            return file;
        const PendingCopy copy = CheckPendingCopy(pending_of(target));
        if (copy.kind == PendingCopy::Kind::kNothing)
            return file;
        if (copy.kind == PendingCopy::Kind::kWhole && IsSharedThroughAMount(target.path)) {
            // The file may be half written: it is read once the copy is written back.
            std::fclose(file);
            std::string notUsed;
            if (std::string failed = recover_cut_write(path, &notUsed); !failed.empty()) {
                *why = std::move(failed);
                return nullptr;
            }
            continue;
        }
        *left =
            left_note(target, copy.kind == PendingCopy::Kind::kNotUsable ? copy.why : kNotMounted);
        return file;
    }
    *why = "its writes in place keep being cut short, so it is not read";
    return nullptr;
}

int ReplaceFileContents(const std::string& path, const std::string& text, std::string* why,
                        std::string* note)
{
    std::string ignored;
    std::string& reason = why != nullptr ? *why : ignored;
    reason.clear();
    if (note != nullptr)
        note->clear();
    const SaveTarget target = save_target_of(path);
    if (!target.refusal.empty()) {
        reason = target.refusal;
        return 0;
    }
    return replace_contents(target, text, nullptr, reason, note);
}

int UpdateFileContents(const std::string& path, const ComposeText& compose, std::string* why,
                       std::string* note)
{
    std::string ignored;
    std::string& reason = why != nullptr ? *why : ignored;
    reason.clear();
    if (note != nullptr)
        note->clear();
    // The lock of the file the name stands for when it is taken: a writer that held it before
    // may have renamed a new file over the name meanwhile, whose lock is then taken instead.
    // While there is no file, the folder's lock keeps two first saves apart.
    // A file system that keeps no locks at all gets the save a rename makes without them.
    SaveTarget target;
    FileLock lock;
    for (;;) {
        target = save_target_of(path);
        if (!target.refusal.empty()) {
            reason = target.refusal;
            return 0;
        }
        const std::string locked = target.exists ? target.path : folder_of(target.path);
        if (const int error = lock.Take(locked, LOCK_EX); error != 0) {
            if (error == ENOLCK || error == EOPNOTSUPP)
                break;
            reason = write_failure(target, error);
            return 0;
        }
        struct stat held {};
        struct stat named {};
        const bool there = stat(target.path.c_str(), &named) == 0;
        if (!target.exists ? !there
                           : there && fstat(lock.Fd(), &held) == 0 && held.st_dev == named.st_dev &&
                                 held.st_ino == named.st_ino)
            break;
    }
    // A write in place cut short is finished before the file is read, or the file is not read;
    // anything else at the copy's name stops a write in place (write_in_place).
    std::string notUsed;
    if (target.exists && IsSharedThroughAMount(target.path))
        if (std::string failed = finish_cut_write(target, true, &notUsed); !failed.empty()) {
            reason = std::move(failed);
            return 0;
        }
    std::FILE* current = nullptr;
    if (target.exists) {
        const int copy =
            lock.Fd() >= 0 ? dup(lock.Fd()) : open(target.path.c_str(), O_RDONLY | O_CLOEXEC);
        current = copy < 0 ? nullptr : fdopen(copy, "rb");
        if (current == nullptr) {
            reason = write_failure(target, errno);
            if (copy >= 0)
                close(copy);
            return 0;
        }
    }
    std::string text;
    const bool composed = compose(current, &text, &reason);
    if (current != nullptr)
        std::fclose(current);
    return composed ? replace_contents(target, text, lock.Fd() >= 0 ? &lock : nullptr, reason, note)
                    : 0;
}
