// built_conversion.h: a dictionary's built conversion kept on the disk until it is written,
// so that a run cut short while the writer works (a kill, a quit, a skip, a full disk) takes
// it up at the next run instead of reading and building the dictionary again. Building takes
// most of a big dictionary's own work: freedict-deu-eng's is about 19 s of its 32.
//
// The file holds the Conversion whole, after a stamp that names what it was built from (the
// source's files as source.txt records them, and how the pass was run): one of other files
// or of another pass is never taken. It is written under a temporary name and renamed into
// place, so that a run cut short while it is written leaves none; a file cut short by a lost
// power, damaged or changed by hand fails its checksum and is refused whole, and the
// dictionary is built again.
#pragma once
#include <string>

#include "tools/dictimport/converter.h"

namespace dictimport {

// Writes conversion to path, replacing an older file there, its stamp first. The file is
// written at temporary (on the same disk), then renamed. False with *error when it cannot be
// written (then nothing is left at either name), or when something other than a file (a
// folder, a link, a FIFO) is at path, which is left as it is.
bool keep_built_conversion(const Conversion& conversion, const std::string& stamp,
                           const std::string& path, const std::string& temporary,
                           std::string* error);

// Reads the conversion kept at path into *conversion when its stamp is stamp and the file is
// whole. False, with *conversion left empty, otherwise: also for anything but a file there.
bool take_built_conversion(const std::string& path, const std::string& stamp,
                           Conversion* conversion);

// The stamp of the conversion kept at path, read from the file's start; "" when the file is
// none. Only a file is read: a link is not followed, a FIFO not waited on.
std::string built_conversion_stamp(const std::string& path);

// Removes the conversion kept at path; anything but a file there is left as it is.
void forget_built_conversion(const std::string& path);

} // namespace dictimport
