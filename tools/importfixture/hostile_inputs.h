// hostile_inputs.h: inputs of dictionaries that try the converter's bounds, written at test
// time for the tests, the benchmarks and the fuzzers' seeds: a picture small on disk but huge
// decoded, and the like. Each is made the same at every call.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "tools/importfixture/fixture_writer.h"

namespace importfixture {

// A PNG file of width x height pixels, one bit each, all black: a few hundred bytes per
// thousand rows on disk, width x height x 3 bytes once decoded.
std::string blank_png(std::uint32_t width, std::uint32_t height);

// A Russian-English dictd database of a few dozen entries, its head words and texts in
// Cyrillic, written in the character set named (ICU's name: "windows-1251", "KOI8-R") and
// naming none, as older databases were.
DictdDatabase russian_dictd(const std::string& charset);

// The Cyrillic head words of russian_dictd, as UTF-8.
std::vector<std::string> russian_words();

} // namespace importfixture
