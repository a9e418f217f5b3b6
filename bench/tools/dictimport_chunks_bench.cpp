// dictimport_chunks_bench.cpp: the dictzip reader over a dictionary whose index lists its
// texts in another order than its data file holds them, as a dictd index does when the
// data keeps a section's capitalised words before the others and the index lists the
// section alphabetically, case aside. Read in the index's order, the reader must inflate
// about as many chunks as in the data's order: the counted inflations of the two orders
// (inflations_index, inflations_data) may differ by at most 2 times.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "tests/support/scratch_dir.h"
#include "tools/dictimport/data_file.h"
#include "tools/importfixture/fixture_writer.h"

namespace {

constexpr std::uint32_t kChunkLength = 16384; // dictzip's own
constexpr std::size_t kSections = 40;
constexpr std::size_t kHalf = 130; // texts of each kind in a section: about two chunks
constexpr double kMostRatio = 2.0;

using Place = std::pair<std::uint64_t, std::uint32_t>; // offset, size

struct Fixture {
    std::string text;
    std::vector<Place> data_order;
    std::vector<Place> index_order;
};

// Texts of 150 to 350 bytes; each section's capitalised words, then its others.
Fixture make_fixture()
{
    Fixture fixture;
    for (std::size_t s = 0; s < kSections; ++s) {
        const std::size_t first = fixture.data_order.size();
        for (std::size_t k = 0; k < 2 * kHalf; ++k) {
            std::string body = (k < kHalf ? "Word" : "word") + std::to_string(s * 1000 + k) +
                               "\n   A text of the entry";
            body.append(150 + (s * 37 + k * 53) % 200 - body.size() % 16, '.');
            body += '\n';
            fixture.data_order.emplace_back(fixture.text.size(),
                                            static_cast<std::uint32_t>(body.size()));
            fixture.text += body;
        }
        // The index: the section's words alphabetically, the two kinds in turn.
        for (std::size_t k = 0; k < kHalf; ++k) {
            fixture.index_order.push_back(fixture.data_order[first + k]);
            fixture.index_order.push_back(fixture.data_order[first + kHalf + k]);
        }
    }
    return fixture;
}

// The chunks inflated reading every place in order; -1 when a read fails.
double inflations(const std::string& path, const std::vector<Place>& order)
{
    dictimport::DataFile file;
    std::string error;
    if (!file.open(path, &error))
        return -1;
    std::string read;
    for (const Place& place : order)
        if (!file.read(place.first, place.second, &read, &error))
            return -1;
    return static_cast<double>(file.inflations());
}

void BM_Dictzip_IndexOrderInflatesAsDataOrder(benchmark::State& state)
{
    test_support::ScratchDir dir("dictimport_chunks_bench");
    const Fixture fixture = make_fixture();
    const std::string path = dir.path() + "/fixture.dict.dz";
    std::ofstream(path, std::ios::binary) << importfixture::dictzip(fixture.text, kChunkLength);
    for (auto _ : state) {
        const double index = inflations(path, fixture.index_order);
        const double data = inflations(path, fixture.data_order);
        state.counters["inflations_index"] = index;
        state.counters["inflations_data"] = data;
        if (index < 0 || data < 0) {
            state.SkipWithError("the fixture could not be written or read");
            break;
        }
        if (index > kMostRatio * data) {
            state.SkipWithError("reading in the index's order inflated more than twice the "
                                "chunks of the data's order: the reader keeps too few chunks");
            break;
        }
    }
}
BENCHMARK(BM_Dictzip_IndexOrderInflatesAsDataOrder)->Unit(benchmark::kMillisecond);

} // namespace
