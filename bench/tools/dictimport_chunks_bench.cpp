// dictimport_chunks_bench.cpp: the dictzip reader over a dictionary whose index lists its
// texts in another order than its data file holds them, as gcide's index does: the data
// keeps a section's capitalised words before the others while the index lists the section
// alphabetically, case aside, and now and then a word of the index names a text far away.
// Read in the index's order, the reader may inflate only a chunk more than in the data's
// order for each of those far texts: inflations_index at most inflations_data + far_reads.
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
constexpr std::size_t kHalf = 130;    // texts of each kind in a section: about two chunks
constexpr std::size_t kFarEvery = 20; // one index line in this many names a far text

using Place = std::pair<std::uint64_t, std::uint32_t>; // offset, size

struct Fixture {
    std::string text;
    std::vector<Place> data_order;
    std::vector<Place> index_order;
    std::size_t far_reads = 0;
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
        // The index: the section's words alphabetically, the two kinds in turn, and now
        // and then a word whose text stands in a section written long before.
        for (std::size_t k = 0; k < kHalf; ++k) {
            fixture.index_order.push_back(fixture.data_order[first + k]);
            fixture.index_order.push_back(fixture.data_order[first + kHalf + k]);
            if (s >= kSections / 2 && k % (kFarEvery / 2) == 0) {
                fixture.index_order.push_back(
                    fixture.data_order[(s - kSections / 2) * 2 * kHalf + k]);
                ++fixture.far_reads;
            }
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
        state.counters["far_reads"] = static_cast<double>(fixture.far_reads);
        if (index < 0 || data < 0) {
            state.SkipWithError("the fixture could not be written or read");
            break;
        }
        if (index > data + static_cast<double>(fixture.far_reads)) {
            state.SkipWithError("reading in the index's order inflated more chunks than the "
                                "data's order and one for each far text: the reader keeps too "
                                "few chunks");
            break;
        }
    }
}
BENCHMARK(BM_Dictzip_IndexOrderInflatesAsDataOrder)->Unit(benchmark::kMillisecond);

} // namespace
