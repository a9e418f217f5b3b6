// gcide_source.h: gcide (dict-gcide) as the benchmarks of the converter and of the engine over
// its output read it: where the package puts it, and for a smoke run a slice of its first
// texts written as a dictd database of its own.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <utility>

#include "tools/dictimport/sources.h"
#include "tools/importfixture/fixture_writer.h"

namespace bench_support {

inline constexpr char kGcideIndex[] = "/usr/share/dictd/gcide.index";
inline constexpr char kGcideData[] = "/usr/share/dictd/gcide.dict.dz";

// gcide as the converter loads it; false with *error when it cannot be read.
inline bool load_gcide(dictimport::LoadedDictionary* loaded, std::string* error)
{
    const dictimport::Located located = dictimport::locate_sources(kGcideIndex);
    if (located.found.size() != 1) {
        *error = std::string("gcide is not one dictionary at ") + kGcideIndex;
        return false;
    }
    return dictimport::load_dictionary(located.found[0], loaded, error);
}

// loaded's first texts (at most texts of them), with the index lines that name them, written
// as folder/NAME.index and folder/NAME.dict.dz; *text_bytes gets the size of those texts.
inline bool write_gcide_slice(dictimport::LoadedDictionary* loaded, std::size_t texts,
                              const std::string& folder, std::uint64_t* text_bytes,
                              std::string* error, const std::string& name = "gcide")
{
    importfixture::DictdDatabase db;
    std::map<std::pair<std::uint64_t, std::uint32_t>, int> bodies;
    *text_bytes = 0;
    for (const dictimport::SourceRecord& record : loaded->records) {
        const auto place = std::make_pair(record.offset, record.size);
        auto found = bodies.find(place);
        if (found == bodies.end()) {
            if (bodies.size() >= texts)
                continue;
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
