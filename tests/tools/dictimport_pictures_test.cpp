// Tests of the pictures a StarDict dictionary's HTML shows: each read with its size from its
// header first, so that a picture small on disk but huge decoded is refused before it takes
// the memory, and told with what was wrong.
#include "tools/dictimport/pictures.h"

#include <sys/resource.h>

#include <gtest/gtest.h>

#include <string>

#include "tools/importfixture/hostile_inputs.h"

namespace {

// The most the process's memory ever held, in KiB.
long peak_kib()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

TEST(DictimportPictures, APictureHugeDecodedIsRefusedAtItsHeader)
{
    struct Case {
        const char* why;
        std::string file;
        bool kept;
        const char* told; // part of the reason given, for a picture refused
    };
    const std::string png = importfixture::blank_png(300, 200);
    const Case cases[] = {
        {"a picture of 30000 x 30000 pixels, a few hundred KiB on disk",
         importfixture::blank_png(30000, 30000), false,
         "30000 x 30000 pixels, more than 4096 x 4096"},
        {"one pixel too many beyond the bound", importfixture::blank_png(4097, 4096), false,
         "4097 x 4096"},
        {"a long strip of few pixels is drawn smaller to fit the side",
         importfixture::blank_png(16000, 100), true, ""},
        {"a small picture", png, true, ""},
        {"bytes of no picture", "not a picture at all", false, "no picture that can be read"},
        {"a picture cut short in its header", png.substr(0, 20), false,
         "no picture that can be read"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        const long before = peak_kib();
        std::string why;
        const std::string kept = dictimport::picture_png_of(c.file, &why);
        EXPECT_EQ(!kept.empty(), c.kept) << why;
        if (!c.kept) {
            EXPECT_NE(why.find(c.told), std::string::npos) << why;
        }
        EXPECT_LE(kept.size(), dictimport::kMaxPictureBytes);
        // At most 64 MiB decoded, with room for the sanitizers' own.
        EXPECT_LT(peak_kib() - before, 256 * 1024) << "KiB taken";
    }
}

} // namespace
