// Tests of the dictzip reader's kept chunks: texts read in another order than the file's,
// coming back to chunks read before, are the file's own bytes.
#include "tools/dictimport/data_file.h"

#include <gtest/gtest.h>

#include <string>

#include "tools/importfixture/fixture_writer.h"

#include "../support/temp_dir.h"

namespace {

TEST(DictimportDataFile, TextsReadOutOfOrderAreTheFilesOwn)
{
    test_support::TempDir dir("vko_dictimport_");
    std::string text;
    for (int i = 0; i < 400; ++i)
        text += "text " + std::to_string(i) + " of the file\n";
    constexpr std::uint32_t kChunk = 256;
    dir.write("packed.dict.dz", importfixture::dictzip(text, kChunk));
    dictimport::DataFile packed;
    std::string error;
    ASSERT_TRUE(packed.open(dir.path() + "/packed.dict.dz", &error)) << error;
    // Two reads in each of several chunks, far apart and back, within a chunk and across
    // its end: more chunks in turn than are kept, then back to each.
    const std::uint64_t chunks = (text.size() - 20) / kChunk;
    for (int round = 0; round < 3; ++round) {
        for (std::uint64_t k = 0; k < chunks; k += 1 + round) {
            const std::uint64_t chunk = (k * 7) % chunks;
            for (const std::uint64_t offset : {chunk * kChunk + 10, chunk * kChunk + kChunk - 5}) {
                SCOPED_TRACE("at " + std::to_string(offset));
                std::string read;
                ASSERT_TRUE(packed.read(offset, 20, &read, &error)) << error;
                EXPECT_EQ(read, text.substr(offset, 20));
            }
        }
    }
}

} // namespace
