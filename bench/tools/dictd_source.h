// dictd_source.h: the dictd databases the benchmarks of the converter and of the engine over
// its output read (gcide, freedict's eng-rus and jpn-eng): where their packages put them, and
// for a smoke run a slice of one written as a dictd database of its own.
#pragma once

#include <sys/stat.h>

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <utility>

#include "tools/dictimport/sources.h"
#include "tools/importfixture/fixture_writer.h"

namespace bench_support {

inline constexpr char kDictdFolder[] = "/usr/share/dictd/";
inline constexpr char kGcideIndex[] = "/usr/share/dictd/gcide.index";
inline constexpr char kGcideData[] = "/usr/share/dictd/gcide.dict.dz";

// The index of the installed database name ("gcide", "freedict-jpn-eng").
inline std::string dictd_index(const std::string& name)
{
    return kDictdFolder + name + ".index";
}

// Whether the database name is installed, its index and its data file.
inline bool dictd_installed(const std::string& name)
{
    struct stat info {};
    return stat(dictd_index(name).c_str(), &info) == 0 &&
           stat((kDictdFolder + name + ".dict.dz").c_str(), &info) == 0;
}

// The database at index as the converter loads it; false with *error when it cannot be read.
inline bool load_dictd(const std::string& index, dictimport::LoadedDictionary* loaded,
                       std::string* error)
{
    const dictimport::Located located = dictimport::locate_sources(index);
    if (located.found.size() != 1) {
        *error = "not one dictionary at " + index;
        return false;
    }
    return dictimport::load_dictionary(located.found[0], loaded, error);
}

inline bool load_gcide(dictimport::LoadedDictionary* loaded, std::string* error)
{
    return load_dictd(kGcideIndex, loaded, error);
}

// Which texts of a database a slice keeps: at most texts of those named by every stride-th
// line of its index (stride 1: its first texts), with its "00-" entries (its name, its
// charset), which the converter reads first.
struct Slice {
    std::size_t texts = 0;
    std::size_t stride = 1;
};

// The texts of loaded that slice keeps, with every index line that names them, written as
// folder/name.index and folder/name.dict.dz; *text_bytes gets the size of those texts.
inline bool write_dictd_slice(dictimport::LoadedDictionary* loaded, Slice slice,
                              const std::string& folder, const std::string& name,
                              std::uint64_t* text_bytes, std::string* error)
{
    using Place = std::pair<std::uint64_t, std::uint32_t>;
    std::set<Place> kept;
    std::size_t chosen = 0;
    for (std::size_t line = 0; line < loaded->records.size(); ++line) {
        const dictimport::SourceRecord& record = loaded->records[line];
        const Place place(record.offset, record.size);
        if (record.word.rfind("00-", 0) == 0 || record.word.rfind("00database", 0) == 0)
            kept.insert(place);
        else if (line % slice.stride == 0 && chosen < slice.texts && kept.insert(place).second)
            ++chosen;
    }
    importfixture::DictdDatabase db;
    std::map<Place, int> bodies;
    *text_bytes = 0;
    for (const dictimport::SourceRecord& record : loaded->records) {
        const Place place(record.offset, record.size);
        if (kept.count(place) == 0)
            continue;
        auto found = bodies.find(place);
        if (found == bodies.end()) {
            std::string text;
            if (!loaded->data.read(record.offset, record.size, &text, error))
                return false;
            *text_bytes += text.size();
            found = bodies.emplace(place, static_cast<int>(db.bodies.size())).first;
            db.bodies.push_back(std::move(text));
        }
        db.lines.emplace_back(record.word, found->second);
    }
    if (!importfixture::write_dictd(folder, name, db, 16384)) {
        *error = "cannot write the slice of " + name + " into " + folder;
        return false;
    }
    return true;
}

} // namespace bench_support
