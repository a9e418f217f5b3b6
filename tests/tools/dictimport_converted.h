// dictimport_converted.h: what the converter's tests share: a temporary folder, a dictionary
// converted and opened in the engine, and the fields of its entries as the engine reads them.
#pragma once
#include <cstdint>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "engine/datafiles.h"
#include "engine/engine.h"
#include "engine/entrytext.h"
#include "tools/dictimport/charset.h"
#include "tools/dictimport/converter.h"

#include "../support/temp_dir.h"
#include "tests/support/asked_dictionary.h"

namespace converted_test {

class TempDir : public test_support::TempDir {
public:
    TempDir() : test_support::TempDir("vko_dictimport_") {}
    std::string file(const std::string& name) const { return path() + "/" + name; }
};

// The fields of the entry at position.
inline std::vector<std::pair<int, std::string>> fields_at(std::uint32_t position)
{
    const auto* text = reinterpret_cast<const std::uint8_t*>(
        entry_text(test_support::asked_state(), position, kBlockSize));
    const std::uint8_t* end =
        text + entry_length(test_support::asked_state(), position, kBlockSize);
    std::vector<std::pair<int, std::string>> fields;
    while (text < end && *text != 0) {
        const int code = *text++;
        std::uint32_t length = 0;
        text = unpack_number(text, &length);
        fields.emplace_back(code, std::string(reinterpret_cast<const char*>(text), length));
        text += length;
    }
    return fields;
}

// UTF-8 text as Windows-1252.
inline std::string cp1252(const std::string& utf8)
{
    std::string out;
    for (const char32_t c : dictimport::decode_text(utf8))
        out.push_back(static_cast<char>(dictimport::to_cp1252(c)));
    return out;
}

// Converts the one dictionary at path into dir/out/NAME and opens it in the engine.
struct Converted {
    dictimport::Conversion conversion;
    dictimport::SourceDictionary source;
    std::string error;
};

inline bool convert(const std::string& path, const std::string& out, Converted* converted,
                    bool speech = false)
{
    const dictimport::Located located = dictimport::locate_sources(path);
    if (located.found.size() != 1)
        return false;
    converted->source = located.found[0];
    dictimport::LoadedDictionary loaded;
    std::filesystem::create_directories(out);
    dictimport::ConvertOptions options;
    options.speech = speech;
    options.work_dir = out;
    const std::string base = out + "/" + converted->source.name;
    return dictimport::load_dictionary(converted->source, &loaded, &converted->error) &&
           dictimport::build_conversion(converted->source, &loaded, options, &converted->conversion,
                                        &converted->error) &&
           dictimport::write_conversion(&converted->conversion, base, &converted->error) &&
           test_support::open_dictionary((out + "/").c_str(), converted->source.name.c_str()) != 0;
}

} // namespace converted_test
