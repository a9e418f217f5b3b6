// hostile_inputs.h: inputs of dictionaries that try the converter's bounds, written at test
// time for the tests, the benchmarks and the fuzzers' seeds: a picture small on disk but huge
// decoded, and the like. Each is made the same at every call.
#pragma once
#include <cstdint>
#include <string>

namespace importfixture {

// A PNG file of width x height pixels, one bit each, all black: a few hundred bytes per
// thousand rows on disk, width x height x 3 bytes once decoded.
std::string blank_png(std::uint32_t width, std::uint32_t height);

} // namespace importfixture
