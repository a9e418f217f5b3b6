// import_folder.h: the folder the converted dictionaries go into. Each dictionary NAME is
// built in a temporary DIR/.NAME.partial-XXXXXX and renamed to DIR/NAME only when whole,
// replacing an older DIR/NAME at that moment, never before; so a kill or a full disk
// leaves at most a .NAME.partial-* folder. A converter holds an flock on DIR/.NAME.lock while
// it converts the dictionary NAME, so the half-made folders of NAME it finds then are no other
// converter's: it removes them. Converters working into one folder (the program's, and an
// import beside it) convert different dictionaries at once, and take turns on one.
#pragma once
#include <functional>
#include <string>
#include <vector>

#include "vkobase/unique_fd.h"

namespace dictimport {

class ImportFolder {
public:
    ImportFolder() = default;
    ImportFolder(const ImportFolder&) = delete;
    ImportFolder& operator=(const ImportFolder&) = delete;
    ~ImportFolder();

    // Makes dir when missing, takes the lock of the dictionary name in it (waiting while
    // another converter holds it, after calling waiting when it is set) and removes the
    // half-made folders of name that earlier runs left. False with *error.
    bool open(const std::string& dir, const std::string& name, std::string* error,
              const std::function<void()>& waiting = nullptr);

    // The real path of the folder.
    const std::string& path() const { return itsPath; }

    // Makes a new DIR/.NAME.partial-XXXXXX; *partial gets its path.
    bool make_partial(const std::string& name, std::string* partial, std::string* error);

    // Puts the whole partial folder in place as DIR/NAME, replacing an older one, once its
    // files and the folder are on the disk (fsync); the rename is flushed too.
    bool commit(const std::string& partial, const std::string& name, std::string* error);

    // Removes a partial folder that will not be committed.
    static void discard(const std::string& partial);

private:
    std::string itsPath;
    vkobase::UniqueFd itsLock;
};

// The dictionary NAME whose half-made folder the file .NAME.partial-XXXXXX is, or "".
std::string partial_folder_of(const std::string& file);

// The converter's record of what it converted (source.txt): key=value lines
//   converter=<version>  source=<.index or .ifo>  file=<path>:<size>:<mtime in ns>
// one file line per source file. False when a file cannot be looked at.
bool source_record(int version, const std::string& source, const std::vector<std::string>& files,
                   std::string* text, std::string* error);

} // namespace dictimport
