// file_replace.h: writing a settings file safely. The new text goes into a temporary file
// in the same directory, which is flushed to disk and then renamed over the old file, so a
// failure (or a kill) at any point leaves either the old file or the new one, never a part.
// A settings file the user keeps as a symbolic link stays one: the save follows the link
// and replaces the file it leads to, in that file's folder. A name that stands for no
// regular file (a FIFO, a device, a socket, a folder, a link that leads nowhere or round in
// a loop) is never replaced.
// A file that no rename may replace, one mounted over its name (as a container shares a single
// file), and one that a mount shows elsewhere (the file of the host that a container
// bind-mounts, which a rename would leave in the container as it was), is written in place
// instead: the new text goes whole to a pending copy beside it
// ("Pref.kq.pending", pending_copy.h) before the file is written over, so that a write cut
// short is finished from the copy when the file is next read. Such a write holds the file's
// lock (flock) exclusive, and its readers hold it shared, so that no reader sees it half done.
// A temporary file is named after the file, the writing process and a random part
// ("BookMark.kq.4711.Xq3bZ1"), so that one a killed process left can be told from one a
// running process is writing.
#pragma once
#include <cstdio>
#include <functional>
#include <string>

// Replaces the file at path (or the one its link leads to) with text. Answers 1 when
// written, 0 when not (the old file, if any, unchanged; no temporary file is left behind),
// with *why, when given, saying why in words for a message that names the file. The new
// file keeps the old one's permissions, access list (ACL) and other extended attributes, and
// its owner and group where the process may set them (never failing the save for that); a
// new one takes the default ones under the umask. An access list that cannot be copied
// leaves the file closed to its group rather than open to it, and *note says so; so it names
// every other attribute that could not be set (a security label only root may set).
// After a good write the stale temporary files of the file written are removed.
// A file with other names (hard links) is parted from them by the rename: they keep the old
// contents. A write stays whole that way (no reader ever sees a file half written, and a
// kill loses nothing); *note, when given, then says so in words for a message that names
// the file, and is "" when there is nothing to tell.
// A write in place is refused while something that is no whole pending copy stands at the
// copy's name ("<name>.pending"): it is never written over.
int ReplaceFileContents(const std::string& path, const std::string& text,
                        std::string* why = nullptr, std::string* note = nullptr);

// Makes the new text of a file from the file as it stands (current: at its start, or null when
// there is none yet). Answers whether to write *text; when not, *why says why, in words for a
// message that names the file.
using ComposeText = std::function<bool(std::FILE* current, std::string* text, std::string* why)>;

// As ReplaceFileContents, for a file that other programs may change meanwhile (one file shared
// by two containers): compose reads the file and makes its text while the writers' lock is
// held, until the new file is in place, so that no other program's save comes in between.
int UpdateFileContents(const std::string& path, const ComposeText& compose,
                       std::string* why = nullptr, std::string* note = nullptr);

// Opens the settings file at path to read it (as OpenFileToRead does), holding its lock shared
// until the stream is closed, so that a write in place is seen before or after, never half
// done. A write in place that was cut short is finished first from its whole pending copy.
// Answers the stream, or null with *why saying why the file is not read: it cannot be opened,
// or a copy could not be written back (the file may be half written; no save may then write
// what was read). Anything else found at the copy's name ("<name>.pending": empty, damaged,
// another version's, beside a file that is not mounted over its name, a link, a folder) is left
// as it is, and *left says so, naming it, for a message of its own; else *left is untouched.
std::FILE* OpenSettingsToRead(const std::string& path, std::string* why, std::string* left);

// Why a save may not replace what path names ("a device, a pipe or a socket, not a file",
// "a link to x, which is not there", ...), or "" when it may: nothing there yet, a regular
// file, or a link that leads to one.
std::string ReplaceRefusal(const std::string& path);

// Whether nothing at all is there by that name (not even a link that leads nowhere).
bool NothingNamed(const std::string& path);

// Why the settings file at path could not be read, after its open failed with error: what
// the name stands for when no save may replace it, else the system's reason.
std::string DescribeUnreadable(const std::string& path, int error);

// The line a message adds to say why a file was not read or written: "\n<file>: <why>."
std::string WhyLine(const std::string& file, const std::string& why);

// Removes the temporary files of path that no running process is writing: those of a
// process that has ended (or of this one, between its writes), and those of the earlier
// naming without a process ("BookMark.kq.bcbd2s") not changed for a minute.
void RemoveStaleTemporaries(const std::string& path);
