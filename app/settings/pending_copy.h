// pending_copy.h: the pending copy of a settings file written in place ("Pref.kq.pending"):
// the whole new text, then a mark written last that gives the text's length and checksum, so
// that a start writes back only a copy that is provably whole. Only a file mounted over its
// name is ever written in place, so only beside such a file is a copy used.
#pragma once
#include <string>

// The mark after the text, 66 bytes of ASCII, a comment line of its own in every settings
// format (so a copy opened by hand reads as the text it holds):
//   "\n;TavlinCD pending copy v1 length=" 16 lower-case hex digits: the text's length in bytes
//   " crc32=" 8 lower-case hex digits: the CRC-32 of the text (as zlib and gzip compute it)
//   "\n"
// A copy whose last line starts ";TavlinCD pending copy v" with another version is another
// version's, and is not used.
std::string PendingCopyOf(const std::string& text);

// What stands at the name of a pending copy.
struct PendingCopy {
    enum class Kind {
        kNothing,   // no name there at all
        kWhole,     // a regular file that holds a whole copy: text is its text
        kNotUsable, // anything else: why says what, in words ("it is empty", "a folder")
    };
    Kind kind = Kind::kNothing;
    std::string text;
    std::string why;
};

// Looks at path, a pending copy's name, without following a link there.
PendingCopy CheckPendingCopy(const std::string& path);

// Reads the whole file fd, from its start whatever its offset, into *text (replacing what it
// held); answers 0 or the error. The settings writer reads the old text with it too.
int ReadWholeFile(int fd, std::string* text);

// Whether the file at path (the file itself, not a link to it) is mounted over its name, as a
// container shares a single file: no rename may replace it, so its saves are written in place.
bool IsMountedOverItsName(const std::string& path);

// Whether the file at path is shared through a mount: mounted over its name, or mounted at a
// name elsewhere, in this mount namespace or another this process may look at (a container
// of the same user that bind-mounts the file). A rename would give the name a new file while
// the mount keeps the old one, so its saves are written in place.
bool IsSharedThroughAMount(const std::string& path);
