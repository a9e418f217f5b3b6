// machine_room.h: what the machine has room for while dictionaries are converted: how many
// passes run at once, the memory they may take together, what one dictionary's conversion
// may take at its peak, and whether a disk has room for a file again.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

#include "tools/dictimport/sources.h"

namespace dictimport {

// How many passes run at once, each in a process of its own: half the cores, the others left
// to espeak-ng's processes and to the program; at least two, so that a small dictionary never
// waits behind a big one, and at most four, each holding a dictionary in memory.
std::size_t passes_at_once();

// The memory a run lets its passes take together: three quarters of what the system has
// free when it begins.
std::uint64_t memory_for_passes();

// What a conversion of the dictionary may take at its peak: a few times its expanded text,
// which a gzip or dictzip file gives in its last four bytes (its size modulo 4 GiB: never less
// than the packed file is taken).
std::uint64_t expected_peak(const SourceDictionary& dictionary);

// Whether the disk of the file at path has as much room left as the file takes.
bool room_beside(const std::string& path);

} // namespace dictimport
