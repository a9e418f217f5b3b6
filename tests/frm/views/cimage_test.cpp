// Tests of images and pictures against the real base library: BMP round trips through files
// and streams, a refused picture-format write that leaves its file alone, deep copies,
// adopting handles, failed reads, and how a picture draws its pixmap.
#include "frm/views/cimage.h"

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <utility>

#include <gtest/gtest.h>

#include "frm/views/cpicture.h"
#include "frm/views/cwindow.h"
#include "ruk/static/vkoruk.h"
#include "tests/frm/support/frm_app_fixture.h"
#include "tests/support/temp_dir.h"
#include "vkobase/surface_debug.h"

namespace {

// Reads the whole file in binary mode, so bytes come back unchanged. A file that cannot be opened
// gives an empty string, and the callers' comparisons then fail.
std::string FileBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

void WriteFile(const std::string& path, const std::string& bytes)
{
    // The temporary stream is flushed and closed at the end of this statement, so the file is
    // complete before any later line reopens it.
    std::ofstream(path, std::ios::binary) << bytes;
}

// A 6 x 3 indexed image with four colours in a diagonal pattern.
FRM_CImage Sample()
{
    // Pixel (x, y) takes colour (x + y) % 4. For example (0, 0) is black 0x000000, which later
    // tests rely on, and (5, 2) gets entry 7 % 4 = 3, 0x0000FF.
    FRM_CImage image(VKO_IMAGE_INDEXED, 6, 3);
    vko_image_set_ncolors(image, 4);
    const COLOR colours[] = {0x000000, 0xFF0000, 0x00FF00, 0x0000FF};
    for (int i = 0; i < 4; ++i)
        vko_image_set_clut(image, i, colours[i]);
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 6; ++x)
            vko_image_set_pixel(image, x, y, colours[(x + y) % 4]);
    return image;
}

void ExpectSamePixels(const FRM_CImage& a, const FRM_CImage& b)
{
    // Sizes are asserted first so the loops below never read past the smaller image. Only the low
    // 24 bits of each pixel are compared.
    ASSERT_EQ(a.GetWidth(), b.GetWidth());
    ASSERT_EQ(a.GetHeight(), b.GetHeight());
    for (int y = 0; y < a.GetHeight(); ++y)
        for (int x = 0; x < a.GetWidth(); ++x)
            ASSERT_EQ(vko_image_get_pixel(a, x, y) & 0xFFFFFF, vko_image_get_pixel(b, x, y) & 0xFFFFFF)
                << "pixel " << x << "," << y;
}

// Each test gets a fresh temporary folder. The folder and the files written into it are removed
// when the fixture is destroyed.
class ImageTest : public frmtest::AppFixture {
protected:
    // A file of the test's own folder, removed with it.
    std::string TempPath(const char* name) const { return itsFolder.path() + "/" + name; }

    test_support::TempDir itsFolder;
};

TEST_F(ImageTest, BmpRoundTripThroughAFileAndAStream)
{
    const FRM_CImage original = Sample();
    const std::string path = TempPath("round.bmp");
    // Write is not const, so the const sample is cast. Type 0 writes a BMP, as the "BM" check at
    // the end shows, and 1 means success.
    ASSERT_EQ(const_cast<FRM_CImage&>(original).Write(path.c_str(), 0), 1);

    // Reading through a path records a file origin with image type 0, which lets a later Write
    // with an empty path go back to this file.
    FRM_CImage fromFile(FRM_CStringRW(path.c_str()));
    ExpectSamePixels(original, fromFile);
    ASSERT_NE(fromFile.GetIO(), nullptr);
    EXPECT_EQ(fromFile.GetIO()->itsType, CImageIO::kFile);
    EXPECT_EQ(fromFile.GetIO()->itsImageType, 0);

    // The picture reader finds no picture and leaves the stream to the BMP reader.
    FILE* file = std::fopen(path.c_str(), "rb");
    ASSERT_NE(file, nullptr);
    // The stream reads through the open FILE. It is destroyed before the FILE is closed.
    s_vko_iostream* stream = vko_iostr_create_fread(file);
    FRM_CImage fromStream;
    EXPECT_EQ(fromStream.ReadIOStream(stream), 1);
    ExpectSamePixels(original, fromStream);
    EXPECT_EQ(fromStream.GetIO()->itsType, CImageIO::kStream);
    EXPECT_EQ(fromStream.GetIO()->itsImageType, 0);
    vko_iostr_destroy(stream);
    std::fclose(file);

    // Writing back to the origin file.
    std::remove(path.c_str());
    // The file was removed just above, so a "BM" header afterwards proves that the empty path
    // wrote back to the origin recorded at construction.
    EXPECT_EQ(fromFile.Write(FRM_CStringRW(), 0), 1);
    EXPECT_EQ(FileBytes(path).substr(0, 2), "BM");
}

// Each file holds a 2 x 2 image in a text format. Getting width and height 2 back shows that the
// text reader parsed the header, even though earlier readers had already consumed bytes.
TEST_F(ImageTest, EveryFormatReaderSeesTheStreamFromItsStart)
{
    // Text formats come after the picture and BMP readers, which read and fail first.
    struct Case {
        const char* why;
        const char* bytes;
    };
    // The XPM header "2 2 2 1" means 2 wide, 2 high, 2 colours and 1 character per pixel. The XBM
    // defines give width and height 2.
    const Case cases[] = {
        {"XPM", "/* XPM */\nstatic char * x[] = {\n\"2 2 2 1\",\n\"a c #FF0000\",\n"
                "\"b c #0000FF\",\n\"ab\",\n\"ba\"};\n"},
        {"XBM", "#define x_width 2\n#define x_height 2\nstatic char x_bits[] = {\n0x01, 0x02};\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        // Every case reuses the same path. WriteFile truncates it, so no bytes are left over from
        // the previous case.
        const std::string path = TempPath("probe.img");
        WriteFile(path, c.bytes);
        FILE* file = std::fopen(path.c_str(), "rb");
        ASSERT_NE(file, nullptr);
        s_vko_iostream* stream = vko_iostr_create_fread(file);
        FRM_CImage image;
        EXPECT_EQ(image.ReadIOStream(stream), 1);
        EXPECT_EQ(image.GetWidth(), 2);
        EXPECT_EQ(image.GetHeight(), 2);
        ASSERT_NE(image.GetIO(), nullptr);
        EXPECT_EQ(image.GetIO()->itsType, CImageIO::kStream);
        vko_iostr_destroy(stream);
        std::fclose(file);
    }
}

TEST_F(ImageTest, PictureFormatWriteIsRefusedBeforeTheFileIsTouched)
{
    // The known content lets the test detect any truncation or partial write by the refused call.
    const std::string path = TempPath("kept.bin");
    WriteFile(path, "precious bytes");
    FRM_CImage image = Sample();
    // The picture format cannot be written. The call returns 0 and the comparison below shows the
    // file was never opened for writing.
    EXPECT_EQ(image.Write(path.c_str(), FRM_CImage::kPictureImage), 0);
    EXPECT_EQ(FileBytes(path), "precious bytes");
    // The folders in this path do not exist, so opening the target fails and Write reports 0.
    EXPECT_EQ(image.Write(TempPath("no/such/dir/x.bmp").c_str(), 0), 0);
    // No origin to fall back on.
    EXPECT_EQ(image.Write(FRM_CStringRW(), 0), 0);
    // A null stream is refused with 0 rather than dereferenced.
    EXPECT_EQ(image.WriteIOStream(nullptr, 0), 0);
}

TEST_F(ImageTest, CopiesAreDeepAndCarryNoOrigin)
{
    FRM_CImage original = Sample();
    FRM_CImage copy(original);
    // Constructing from a raw handle copies it as well: the handle check below shows a different
    // image, not an adopted one.
    FRM_CImage fromHandle(static_cast<IMAGE>(original));
    for (const FRM_CImage* image : {&copy, &fromHandle}) {
        EXPECT_NE(static_cast<IMAGE>(*image), static_cast<IMAGE>(original));
        EXPECT_EQ(image->GetNumColors(), 4);
        // Entry 2 of Sample's palette is 0x00FF00.
        EXPECT_EQ(image->GetCLUTEntry(2) & 0xFFFFFF, 0x00FF00u);
        ExpectSamePixels(original, *image);
        ASSERT_NE(image->GetIO(), nullptr);
        // A copy has an IO record, but its type says it has no origin.
        EXPECT_EQ(image->GetIO()->itsType, CImageIO::kNone);
    }
    // Only the original's pixel (0, 0) changes from black to blue. The copy still reads 0, which
    // proves the copy owns separate pixels.
    vko_image_set_pixel(original, 0, 0, 0x0000FF);
    EXPECT_EQ(vko_image_get_pixel(copy, 0, 0) & 0xFFFFFF, 0u);

    // Adopting the handle already held keeps it alive.
    IMAGE held = copy;
    // Assigning the handle the object already owns must not free it first. A width of 6 afterwards
    // shows the image is still alive.
    copy = held;
    EXPECT_EQ(static_cast<IMAGE>(copy), held);
    EXPECT_EQ(copy.GetWidth(), 6);
}

TEST_F(ImageTest, AStreamImageItsFormatAndAssignment)
{
    const FRM_CImage original = Sample();
    EXPECT_EQ(original.GetFormat(), VKO_IMAGE_INDEXED);
    EXPECT_EQ(FRM_CImage(VKO_IMAGE_RGB, 2, 2).GetFormat(), VKO_IMAGE_RGB);
    // A default-constructed image has no image, and its format reads as 0.
    EXPECT_EQ(FRM_CImage().GetFormat(), 0) << "no image";

    const std::string path = TempPath("stream.bmp");
    ASSERT_EQ(const_cast<FRM_CImage&>(original).Write(path.c_str(), 0), 1);
    FILE* file = std::fopen(path.c_str(), "rb");
    ASSERT_NE(file, nullptr);
    s_vko_iostream* stream = vko_iostr_create_fread(file);
    // Construction reads the whole image from the stream, so the stream and file can be released
    // on the next lines while the pixels stay.
    FRM_CImage fromStream(stream);
    vko_iostr_destroy(stream);
    std::fclose(file);
    ExpectSamePixels(original, fromStream);
    ASSERT_NE(fromStream.GetIO(), nullptr);
    EXPECT_EQ(fromStream.GetIO()->itsType, CImageIO::kStream);

    // Assignment: a deep copy without the origin; from an empty image, empty.
    FRM_CImage assigned{FRM_CStringRW(path.c_str())};
    ASSERT_EQ(assigned.GetIO()->itsType, CImageIO::kFile);
    assigned = original;
    EXPECT_NE(static_cast<IMAGE>(assigned), static_cast<IMAGE>(original));
    ExpectSamePixels(original, assigned);
    ASSERT_NE(assigned.GetIO(), nullptr);
    EXPECT_EQ(assigned.GetIO()->itsType, CImageIO::kNone);
    // Changing the source after assignment leaves the assigned copy's black pixel (0, 0)
    // untouched.
    vko_image_set_pixel(const_cast<FRM_CImage&>(original), 0, 0, 0x0000FF);
    EXPECT_EQ(vko_image_get_pixel(assigned, 0, 0) & 0xFFFFFF, 0u);
    const FRM_CImage empty;
    // Assigning an empty image leaves no handle and no IO record at all. This differs from a copy,
    // which keeps a record whose type is kNone.
    assigned = empty;
    EXPECT_EQ(static_cast<IMAGE>(assigned), nullptr);
    EXPECT_EQ(assigned.GetIO(), nullptr);
}

TEST_F(ImageTest, FailedReadLeavesNoImageAndNoOrigin)
{
    const std::string path = TempPath("not_an_image.txt");
    WriteFile(path, "this is text, not an image");
    // The image starts out holding the sample, so the checks below show that a failed Read
    // discards what was there.
    FRM_CImage image = Sample();
    EXPECT_EQ(image.Read(path.c_str()), 0);
    EXPECT_EQ(static_cast<IMAGE>(image), nullptr);
    EXPECT_EQ(image.GetIO(), nullptr);
    // With no image left, Write refuses. The file keeps its text, as the next line checks.
    EXPECT_EQ(image.Write(path.c_str(), 0), 0);
    EXPECT_EQ(FileBytes(path), "this is text, not an image");
}

TEST_F(ImageTest, PixelsRegionsColoursAndResolutionGoToTheImage)
{
    FRM_CImage image(VKO_IMAGE_RGB, 8, 4);
    // A rect is given as left, top, right, bottom with right and bottom excluded. So (2, 1, 5, 3)
    // fills columns 2 to 4 and rows 1 to 2, which the cases below check at both edges.
    image.FillRect(0x000000, FRM_CRect(0, 0, 8, 4));
    image.FillRect(0x112233, FRM_CRect(2, 1, 5, 3));
    image.SetPixel(FRM_CPoint(7.6f, 3.2f), 0xABCDEF);    // lands on pixel (7, 3)
    // Fractional points are truncated: (4.9, 2.9) reads pixel (4, 2), inside the filled block,
    // while (5, 1) and (2, 3) fall just outside it.
    struct Case { float h, v; std::uint32_t colour; } cases[] = {
        {2, 1, 0x112233}, {4.9f, 2.9f, 0x112233}, {1, 1, 0x000000}, {5, 1, 0x000000},
        {2, 3, 0x000000}, {7, 3, 0xABCDEF}, {6, 3, 0x000000},
    };
    for (const Case& c : cases)
        EXPECT_EQ(image.GetPixel(FRM_CPoint(c.h, c.v)) & 0xFFFFFF, c.colour) << c.h << "," << c.v;

    // A region of one image copied into another, at another place.
    FRM_CImage copy(VKO_IMAGE_RGB, 4, 4);
    copy.FillRect(0xFFFFFF, FRM_CRect(0, 0, 4, 4));
    // The 3 x 2 destination (1, 1) to (4, 3) receives source columns 2 to 4 and rows 1 to 2, which
    // are all 0x112233. Pixel (0, 0) of the copy stays white.
    copy.Transfer(FRM_CRect(1, 1, 4, 3), image, FRM_CRect(2, 1, 5, 3));
    EXPECT_EQ(copy.GetPixel(FRM_CPoint(1, 1)) & 0xFFFFFF, 0x112233u);
    EXPECT_EQ(copy.GetPixel(FRM_CPoint(3, 2)) & 0xFFFFFF, 0x112233u);
    EXPECT_EQ(copy.GetPixel(FRM_CPoint(0, 0)) & 0xFFFFFF, 0xFFFFFFu);

    FRM_CImage indexed(VKO_IMAGE_INDEXED, 2, 2);
    // The palette is sized to three entries before entry 2 is set.
    indexed.SetNumColors(3);
    indexed.SetCLUTEntry(2, 0x00FF00);
    EXPECT_EQ(indexed.GetNumColors(), 3);
    EXPECT_EQ(indexed.GetCLUTEntry(2) & 0xFFFFFF, 0x00FF00u);

    // Setting one direction keeps the other.
    image.SetResolution(300, 150);
    // Setting only the horizontal resolution keeps the vertical 150 from SetResolution.
    image.SetHRes(72);
    EXPECT_EQ(image.GetHRes(), 72);
    EXPECT_EQ(image.GetVRes(), 150);
    image.SetVRes(96);
    std::int32_t h = 0;
    std::int32_t v = 0;
    // Both values come back through the out-pointers.
    image.GetResolution(&h, &v);
    EXPECT_EQ(h, 72);
    EXPECT_EQ(v, 96);
}

TEST_F(ImageTest, AnEmptyImageTakesNoToolkitCall)
{
    // The hook is a captureless lambda, so the counter is static to be reachable from it. It is
    // reset here because a static keeps its value between runs of the test.
    static int refusals = 0;
    refusals = 0;
    // The hook counts every error message the toolkit raises. Each call on the empty image below
    // must be skipped before it reaches the toolkit.
    vkov_test_set_errmsg_hook([](WINDOW, int32_t, uint32_t, const char*, int32_t, void*) { ++refusals; },
                              nullptr);
    FRM_CImage empty;
    const FRM_CImage source = Sample();
    empty.FillRect(0x112233, FRM_CRect(0, 0, 2, 2));
    empty.SetPixel(FRM_CPoint(0, 0), 0x112233);
    empty.Transfer(FRM_CRect(0, 0, 2, 2), source, FRM_CRect(0, 0, 2, 2));
    empty.SetResolution(96, 96);
    empty.SetHRes(72);
    empty.SetCLUTEntry(0, 0);
    // With no image, GetPixel returns all bits set and GetHRes returns 0.
    EXPECT_EQ(empty.GetPixel(FRM_CPoint(0, 0)), 0xFFFFFFFFu);
    EXPECT_EQ(empty.GetHRes(), 0);
    EXPECT_EQ(static_cast<IMAGE>(empty), nullptr);
    // The hook is removed before the check, so later tests run without it.
    vkov_test_set_errmsg_hook(nullptr, nullptr);
    EXPECT_EQ(refusals, 0);
}

// Each picture test gets a 200 x 100 window and keeps its toolkit handle for reading the draw log.
class PictureTest : public frmtest::AppFixture {
protected:
    void SetUp() override
    {
        AppFixture::SetUp();
        itsWindow = NewWindow("pictures", 200, 100);
        itsHandle = itsWindow->GetVKOWindow();
    }

    // The "dst;src" arguments of the last draw_pmap since the log was cleared, or "".
    std::string LastPixmapCopy() const
    {
        std::string found;
        // The whole log is scanned and the last match kept, so earlier draws in the same pass are
        // ignored.
        for (const vkov_draw_log_entry& entry : Log(itsHandle))
            if (std::string(entry.op) == "draw_pmap")
                found = entry.args;
        return found;
    }

    FRM_CWindow* itsWindow = nullptr;
    WINDOW itsHandle = nullptr;
};

TEST_F(PictureTest, DrawsUnstretchedOrStretchedToItsFrame)
{
    const FRM_CImage image = Sample();
    struct Case {
        const char* why;
        FRM_CRect frame;
        bool hidden;
        std::string copy;    // top,left,bottom,right of destination;source
    };
    // Own size: destination (top 20, left 10, bottom 23, right 16) takes the whole 3 x 6 source.
    // Frame left at -4: the destination is clipped to left 0, and the source starts at column 4,
    // giving 2 columns unstretched. Frame 12 wide: the destination runs from 10 to 22 for 6 source
    // columns, so it is stretched twice.
    const Case cases[] = {
        {"the image's own size", {10, 20, 16, 23}, false, "20,10,23,16;0,0,3,6"},
        {"partly left of the window: the rest, unstretched", {-4, 20, 2, 23}, false, "20,0,23,2;0,4,3,6"},
        {"twice as wide: stretched", {10, 20, 22, 23}, false, "20,10,23,22;0,0,3,6"},
        {"hidden: nothing at all", {10, 20, 16, 23}, true, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        // A new picture per case starts with a frame of the image's 6 x 3 size at (10, 20), before
        // Size gives it the case's frame.
        auto* picture = new FRM_CPicture(itsWindow, FRM_CPoint(10, 20), image);
        EXPECT_EQ(picture->GetFrame(), FRM_CRect(10, 20, 16, 23));
        picture->Size(c.frame);
        if (c.hidden)
            picture->Hide();
        // Clearing the log leaves only the draws made by this DoDraw.
        vkov_debug_draw_log_clear(itsHandle);
        picture->DoDraw(FRM_CRect(0, 0, 200, 100));
        EXPECT_EQ(LastPixmapCopy(), c.copy);
        delete picture;
    }
}

// The pixels a picture's pixmap holds, as an image of theWidth x theHeight.
FRM_CImage PixmapPixels(WINDOW thePixmap, std::int16_t theWidth, std::int16_t theHeight)
{
    FRM_CImage shown(VKO_IMAGE_RGB, theWidth, theHeight);
    // The rect is ordered top, left, bottom, right, so a 6 x 3 pixmap gives {0, 0, 3, 6}.
    const s_rct whole{0, 0, theHeight, theWidth};
    // The same rect is used as source and destination, so pixels are copied one to one into the
    // image.
    vko_image_get_from_pmap(shown, thePixmap, &whole, &whole);
    return shown;
}

TEST_F(PictureTest, ANewImageSizesThePictureAndCopiesHaveTheirOwnPixmap)
{
    const FRM_CImage image = Sample();
    // A picture built with only a frame has no pixmap until it gets an image.
    auto* picture = new FRM_CPicture(itsWindow, FRM_CRect(10, 20, 50, 60));
    EXPECT_EQ(picture->GetPixmap(), nullptr);
    picture->IPicture(image);
    // The image's size replaces the frame, keeping its top-left corner: (10, 20, 50, 60) becomes
    // (10, 20, 16, 23).
    EXPECT_EQ(picture->GetFrame(), FRM_CRect(10, 20, 16, 23));
    ASSERT_NE(picture->GetPixmap(), nullptr);
    ExpectSamePixels(image, PixmapPixels(picture->GetPixmap(), 6, 3));

    // The copy and the assigned picture must each make their own pixmap from the image, not share
    // the original's handle.
    auto* copy = new FRM_CPicture(*picture);
    auto* assigned = new FRM_CPicture(itsWindow, FRM_CRect(0, 0, 5, 5));
    *assigned = *picture;
    for (const FRM_CPicture* other : {copy, assigned}) {
        SCOPED_TRACE(other == copy ? "copy" : "assigned");
        ASSERT_NE(other->GetPixmap(), nullptr);
        EXPECT_NE(other->GetPixmap(), picture->GetPixmap());
        EXPECT_EQ(other->GetFrame(), FRM_CRect(10, 20, 16, 23));
        ExpectSamePixels(image, PixmapPixels(other->GetPixmap(), 6, 3));
    }

    // Another image replaces the pixmap and the size.
    WINDOW before = picture->GetPixmap();
    // An 8 x 4 image moves the right and bottom edges of the frame to 18 and 24.
    picture->IPicture(FRM_CImage(VKO_IMAGE_RGB, 8, 4));
    EXPECT_EQ(picture->GetFrame(), FRM_CRect(10, 20, 18, 24));
    ASSERT_NE(picture->GetPixmap(), nullptr);
    // The old pixmap is gone; the new one may have been given the same handle.
    if (picture->GetPixmap() != before) {
        EXPECT_EQ(vko_vobj_is_valid(before), FALSE);
    }
    // Replacing the original's image leaves the copy's pixmap and pixels as they were.
    ASSERT_NE(copy->GetPixmap(), nullptr);
    ExpectSamePixels(image, PixmapPixels(copy->GetPixmap(), 6, 3));
}

TEST_F(PictureTest, AnImageOfAWindowTakesTheSizeOfItsClientArea)
{
    // An image built from a window handle has the size of the 200 x 100 client area, indexed
    // pixels and no origin.
    const FRM_CImage snapshot(itsHandle);
    ASSERT_NE(static_cast<IMAGE>(snapshot), nullptr);
    EXPECT_EQ(snapshot.GetWidth(), 200);
    EXPECT_EQ(snapshot.GetHeight(), 100);
    EXPECT_EQ(snapshot.GetFormat(), VKO_IMAGE_INDEXED);
    ASSERT_NE(snapshot.GetIO(), nullptr);
    EXPECT_EQ(snapshot.GetIO()->itsType, CImageIO::kNone);
}

TEST_F(PictureTest, MovingToAnotherWindowKeepsTheImage)
{
    const FRM_CImage image = Sample();
    FRM_CWindow* other = NewWindow("other", 100, 100);
    auto* picture = new FRM_CPicture(itsWindow, FRM_CPoint(0, 0), image);
    WINDOW before = picture->GetPixmap();
    // Moving to another window builds a new pixmap there and destroys the old one. The pixels read
    // back below still match the image.
    picture->SetEnclosure(other);
    ASSERT_NE(picture->GetPixmap(), nullptr);
    EXPECT_NE(picture->GetPixmap(), before);
    EXPECT_EQ(vko_vobj_is_valid(before), FALSE);
    FRM_CImage shown(VKO_IMAGE_RGB, 6, 3);
    const s_rct whole{0, 0, 3, 6};
    vko_image_get_from_pmap(shown, picture->GetPixmap(), &whole, &whole);
    ExpectSamePixels(image, shown);
}

TEST_F(PictureTest, AnImageTakesThePixelsOfItsPixmapBack)
{
    const FRM_CImage image = Sample();
    FRM_CPicture picture(itsWindow, FRM_CPoint(0, 0), image);
    ASSERT_NE(picture.GetPixmap(), nullptr);
    FRM_CImage shown(VKO_IMAGE_RGB, 6, 3);
    // TransferPixmap takes a destination rect, a pixmap and a source rect, and here copies the
    // whole 6 x 3 area back.
    shown.TransferPixmap(FRM_CRect(0, 0, 6, 3), picture.GetPixmap(), FRM_CRect(0, 0, 6, 3));
    ExpectSamePixels(image, shown);
}

TEST_F(PictureTest, APixmapTheToolkitDestroyedFirstIsNotDestroyedAgain)
{
    // When the program ends the toolkit destroys every window, pixmaps among them, before
    // the views that hold them are deleted: the picture must not destroy its pixmap again.
    static int refusals = 0;
    refusals = 0;
    vkov_test_set_errmsg_hook([](WINDOW, int32_t, uint32_t, const char*, int32_t, void*) { ++refusals; },
                              nullptr);
    // The picture draws from its own pixmap, so the temporary image may die after construction.
    auto* picture = new FRM_CPicture(itsWindow, FRM_CPoint(0, 0), Sample());
    ASSERT_NE(picture->GetPixmap(), nullptr);
    // The pixmap is destroyed behind the picture's back. The delete that follows must raise no
    // toolkit error, as the counter checks.
    vkok_vobj_destroy(picture->GetPixmap());
    delete picture;
    vkov_test_set_errmsg_hook(nullptr, nullptr);
    EXPECT_EQ(refusals, 0);
}

TEST_F(PictureTest, EmptyImageMakesNoPixmap)
{
    // An empty image gives no pixmap, and drawing issues no pixmap copy.
    FRM_CPicture picture(itsWindow, FRM_CPoint(1, 1), FRM_CImage());
    EXPECT_EQ(picture.GetPixmap(), nullptr);
    vkov_debug_draw_log_clear(itsHandle);
    picture.DoDraw(FRM_CRect(0, 0, 200, 100));
    EXPECT_EQ(LastPixmapCopy(), "");
}

} // namespace
