// cimage.cpp: images: creating, copying, snapshotting, reading and writing.
#include "frm/views/cimage.h"

#include <cstdio>
#include <algorithm>
#include <cstring>
#include <iterator>
#include <string>

#include "frm/core/frmerror.h"
#include "ruk/static/vkoruk.h"

namespace {

// Wraps one toolkit image handle, made from a format and size, a file, a stream, another handle, a
// resource or a snapshot of a window, and reports each failed construction through FrmError.
// Beside the handle, a CImageIO record keeps where the image came from (a file path or a stream)
// and its image type, and Write and WriteIOStream fall back on it when they are given no target. A
// stream read tries each format reader in turn over a Replay buffer, so every reader sees the
// stream from its start. The accessors and pixel operations answer neutral values or do nothing
// when there is no image.
constexpr char kModule[] = "cimage";
constexpr long kErrNoImage = 6100;
constexpr long kErrFileRead = 6101;
constexpr long kErrStreamRead = 6102;
constexpr long kErrHandleCopy = 6103;
constexpr long kErrNoResource = 6104;
constexpr long kErrSnapshot = 6105;
constexpr long kErrCopy = 6106;
constexpr long kErrAssign = 6107;
// Size of the palette buffer in the window snapshot; at most this many colours are asked for.
constexpr std::uint16_t kMaxColors = 256;

// The file specification of a path: its directory and its name.
bool SpecOf(const FRM_CStringRW& thePath, FILE_SPEC* theSpec)
{
    // Zeroed first, so the bytes after each copied terminator are zero.
    std::memset(theSpec, 0, sizeof *theSpec);
    const std::string path(thePath.data(), thePath.length());
    // Splits at the last slash: "img/a.bmp" gives dir "img" and name "a.bmp"; "a.bmp" gives an
    // empty dir; "/a.bmp" also gives an empty dir.
    const std::size_t slash = path.rfind('/');
    const std::string dir = slash == std::string::npos ? std::string() : path.substr(0, slash);
    const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    // A path ending in a slash has an empty name. A part that could not fit with its terminator
    // also fails the spec.
    if (name.empty() || dir.size() >= sizeof theSpec->dir.path ||
        name.size() >= sizeof theSpec->name)
        return false;
    // The size + 1 copies the terminator too, which the size checks above left room for.
    std::memcpy(theSpec->dir.path, dir.c_str(), dir.size() + 1);
    std::memcpy(theSpec->name, name.c_str(), name.size() + 1);
    return true;
}

// The caller's stream as every format reader sees it: from the same start. Streams go
// forward only, so what the first readers pulled is kept and played again to the next.
struct Replay {
    s_vko_iostream* source;
    std::string bytes;        // pulled from the source so far
    std::size_t position = 0; // of the reader now probing
    bool sourceEnded = false;
};

// Once the buffer reaches this size the source counts as ended. The check comes before each
// append, so the buffer can pass the limit by less than one chunk.
constexpr std::size_t kReplayLimit = 128u << 20;    // larger than any image the readers take
constexpr std::int32_t kPullBytes = 1 << 16;

std::int32_t ReplayRead(void* context, void* buffer, std::int32_t count) noexcept
{
    auto* replay = static_cast<Replay*>(context);
    if (count <= 0)
        return 0;
    // The end of this request in buffered terms. At position 100 with count 50 and 80 bytes held,
    // one 64 KiB chunk is pulled before copying.
    const std::size_t wanted = replay->position + static_cast<std::size_t>(count);
    while (replay->bytes.size() < wanted && !replay->sourceEnded) {
        char chunk[kPullBytes];
        const std::int32_t pulled = vko_iostr_read(replay->source, chunk, kPullBytes);
        // A failed or empty pull ends the source for this reader and for every later one, since
        // the flag lives in the shared Replay.
        if (pulled <= 0 || replay->bytes.size() >= kReplayLimit)
            replay->sourceEnded = true;
        else
            replay->bytes.append(chunk, static_cast<std::size_t>(pulled));
    }
    // The min keeps a position skipped past the buffer's end from underflowing, which makes
    // available 0.
    const std::size_t available =
        replay->bytes.size() - std::min(replay->position, replay->bytes.size());
    const std::size_t given = std::min(available, static_cast<std::size_t>(count));
    // A null buffer is a skip: the position moves on without copying.
    if (buffer != nullptr)
        std::memcpy(buffer, replay->bytes.data() + replay->position, given);
    replay->position += given;
    // Fewer bytes than asked, down to 0, means the buffered data and the source are exhausted.
    return static_cast<std::int32_t>(given);
}

std::int32_t ReplaySkip(void* context, std::int32_t count) noexcept
{
    // Skipped bytes are pulled and kept like read ones, so a later reader still sees them.
    return ReplayRead(context, nullptr, count);
}

} // namespace

// ---------------------------------------------------------------------------------------------
// CImageIO

void CImageIO::SetTypeNone()
{
    // The other setters call this first, so a record holds at most one origin.
    itsFile.reset();
    itsVKOStream = nullptr;
    itsType = kNone;
}

void CImageIO::SetTypeFile(const FRM_CStringRW& theFile)
{
    SetTypeNone();
    itsFile = std::make_unique<FRM_CStringRW>(theFile);
    itsType = kFile;
}

void CImageIO::SetTypeVKOStream(s_vko_iostream* theStream)
{
    SetTypeNone();
    itsVKOStream = theStream;
    itsType = kStream;
}

// ---------------------------------------------------------------------------------------------
// Construction

FRM_CImage::FRM_CImage(std::int32_t theFormat, std::int16_t theWidth, std::int16_t theHeight)
    : itsImageId(vko_image_create(theFormat, theWidth, theHeight, 0))
{
    // The toolkit answers null when it cannot create the image, and the object is then left
    // without a handle.
    if (itsImageId == nullptr)
        FrmError(kErrNoImage, kModule, __LINE__);
}

FRM_CImage::FRM_CImage(const FRM_CStringRW& theFileName)
{
    // Read leaves neither a handle nor an origin record when it fails.
    if (!Read(theFileName))
        FrmError(kErrFileRead, kModule, __LINE__);
}

FRM_CImage::FRM_CImage(s_vko_iostream* theStream)
{
    if (!ReadIOStream(theStream))
        FrmError(kErrStreamRead, kModule, __LINE__);
}

// The caller's handle is deep-copied, not taken, so the caller still owns and must destroy it.
FRM_CImage::FRM_CImage(IMAGE theImage) : itsImageId(DeepCopy(theImage))
{
    if (itsImageId == nullptr) {
        FrmError(kErrHandleCopy, kModule, __LINE__);
        return;
    }
    itsIO = std::make_unique<CImageIO>();
}

FRM_CImage::FRM_CImage(long theResourceId)
    : itsImageId(vko_res_get_image(static_cast<std::int32_t>(theResourceId)))
{
    if (itsImageId == nullptr) {
        FrmError(kErrNoResource, kModule, __LINE__);
        return;
    }
    itsIO = std::make_unique<CImageIO>();
}

FRM_CImage::FRM_CImage(WINDOW theWindow)
{
    s_rct client{};
    vko_vobj_get_client_rect(theWindow, &client);
    // The snapshot's width and height are the client rectangle's right and bottom edges.
    itsImageId = vko_image_create(VKO_IMAGE_INDEXED, client.right, client.bottom, 0);
    if (itsImageId == nullptr) {
        FrmError(kErrSnapshot, kModule, __LINE__);
        return;
    }
    itsIO = std::make_unique<CImageIO>();
    std::uint32_t colors[kMaxColors] = {};
    // The window's palette becomes the indexed image's colour table, so the captured indices keep
    // their colours.
    if (PALETTE palette = vko_vobj_get_palet(theWindow)) {
        const std::uint16_t count = vko_palet_get_colors(palette, colors, kMaxColors);
        // A count of 65535 or of zero leaves the colour table as the image was created.
        if (count != 65535 && count > 0) {
            vko_image_set_ncolors(itsImageId, count);
            for (std::uint16_t i = 0; i < count; ++i)
                vko_image_set_clut(itsImageId, i, colors[i]);
        }
    }
    vko_image_get_from_pmap(itsImageId, theWindow, &client, &client);
}

FRM_CImage::FRM_CImage(const FRM_CImage& other)
{
    // A copy of an empty image stays empty, without an origin record.
    if (other.itsImageId == nullptr)
        return;
    itsImageId = DeepCopy(other.itsImageId);
    if (itsImageId == nullptr) {
        FrmError(kErrCopy, kModule, __LINE__);
        return;
    }
    // The copy gets a fresh, empty origin record, not the source's file or stream.
    itsIO = std::make_unique<CImageIO>();
}

// Hand-written: the toolkit image is deep-copied and the origin record starts empty.
FRM_CImage& FRM_CImage::operator=(const FRM_CImage& other)
{
    // Without this check Destroy would free the very handle about to be copied.
    if (this == &other)
        return *this;
    Destroy();
    if (other.itsImageId == nullptr)
        return *this;
    itsImageId = DeepCopy(other.itsImageId);
    if (itsImageId == nullptr) {
        FrmError(kErrAssign, kModule, __LINE__);
        return *this;
    }
    itsIO = std::make_unique<CImageIO>();
    return *this;
}

// The object takes the handle over: it destroys it later in Destroy.
FRM_CImage& FRM_CImage::operator=(IMAGE theImage)
{
    if (theImage == itsImageId)
        return *this;    // destroying it first would leave a dangling handle
    // A replaced image keeps its record, cleared of its origin. An empty object gets a record only
    // when it is given a handle.
    if (itsImageId != nullptr) {
        vko_image_destroy(itsImageId);
        if (itsIO != nullptr)
            itsIO->SetTypeNone();
    } else if (theImage != nullptr && itsIO == nullptr) {
        itsIO = std::make_unique<CImageIO>();
    }
    itsImageId = theImage;
    return *this;
}

FRM_CImage::~FRM_CImage()
{
    Destroy();
}

// Leaves the object empty; the destructor and copy assignment rely on it.
void FRM_CImage::Destroy()
{
    if (itsImageId != nullptr)
        vko_image_destroy(itsImageId);
    itsImageId = nullptr;
    itsIO.reset();
}

// The copy has the source's format and size, and for an indexed image its colour table too, set
// entry by entry before the pixels are moved.
IMAGE FRM_CImage::DeepCopy(IMAGE theImage)
{
    std::int32_t width = 0;
    std::int32_t height = 0;
    vko_image_get_dimensions(theImage, &width, &height);
    IMAGE copy = vko_image_create(vko_image_get_format(theImage), width, height, 0);
    if (copy == nullptr)
        return nullptr;
    if (vko_image_get_format(theImage) == VKO_IMAGE_INDEXED) {
        const std::uint16_t count = vko_image_get_ncolors(theImage);
        vko_image_set_ncolors(copy, count);
        for (std::uint16_t i = 0; i < count; ++i)
            vko_image_set_clut(copy, i, vko_image_get_clut(theImage, i));
    }
    // One rectangle from (0, 0) to the full height and width serves as both source and
    // destination, so the pixels land unscaled.
    const s_rct whole{0, 0, static_cast<std::int16_t>(height), static_cast<std::int16_t>(width)};
    vko_image_transfer(copy, theImage, &whole, &whole);
    return copy;
}

// ---------------------------------------------------------------------------------------------
// Reading and writing

short FRM_CImage::Read(const FRM_CStringRW& theFileName)
{
    // An old image is destroyed before reading starts, so a failed read loses it as well.
    if (itsImageId == nullptr)
        itsIO = std::make_unique<CImageIO>();
    else
        vko_image_destroy(itsImageId);
    itsImageId = nullptr;
    FILE_SPEC spec;
    // A path that cannot form a spec fails without calling the toolkit.
    if (SpecOf(theFileName, &spec))
        itsImageId = vko_image_read(&spec);
    if (itsImageId == nullptr) {
        itsIO.reset();
        return 0;
    }
    if (itsIO == nullptr)
        itsIO = std::make_unique<CImageIO>();
    itsIO->SetImageType(0);
    itsIO->SetTypeFile(theFileName);
    return 1;
}

short FRM_CImage::ReadIOStream(s_vko_iostream* theStream)
{
    if (itsImageId == nullptr)
        itsIO = std::make_unique<CImageIO>();
    else
        vko_image_destroy(itsImageId);
    itsImageId = nullptr;
    std::int32_t imageType = 0;
    // A null stream is a failed read.
    if (theStream != nullptr) {
        // The formats in order, each reading from where the stream stood.
        using Reader = IMAGE (*)(s_vko_iostream*) noexcept;
        // The first reader to answer an image wins. Only the first, the picture reader, marks it
        // kPictureImage, which both writers refuse.
        const Reader readers[] = {vko_image_read_macpict_from_iostr, vko_image_read_bmp_from_iostr,
                                  vko_image_read_xbm_from_iostr, vko_image_read_xpm_from_iostr,
                                  vko_image_read_png_from_iostr};
        // A single Replay serves all readers, so bytes pulled by earlier ones are replayed to
        // later ones.
        Replay replay{theStream, {}};
        for (std::size_t i = 0; i < std::size(readers) && itsImageId == nullptr; ++i) {
            replay.position = 0;
            // Each reader probes through a fresh stream over the replay, so a failed reader's
            // leftovers do not affect the next.
            s_vko_iostream* probe = vko_iostr_create_read(&replay, ReplayRead, ReplaySkip);
            itsImageId = readers[i](probe);
            vko_iostr_destroy(probe);
            if (itsImageId != nullptr && i == 0)
                imageType = kPictureImage;
        }
    }
    if (itsImageId == nullptr) {
        itsIO.reset();
        return 0;
    }
    if (itsIO == nullptr)
        itsIO = std::make_unique<CImageIO>();
    itsIO->SetImageType(imageType);
    // The caller's stream is recorded, not the probe, so WriteIOStream with no stream writes back
    // to it.
    itsIO->SetTypeVKOStream(theStream);
    return 1;
}

short FRM_CImage::Write(const FRM_CStringRW& theFileName, std::int32_t theImageType)
{
    if (itsImageId == nullptr)
        return 0;
    FRM_CStringRW target = theFileName;
    std::int32_t imageType = theImageType;
    // Without a name the image goes back to the file it was read from, with that file's type. An
    // image not read from a file fails here.
    if (target.isNull()) {
        if (itsIO == nullptr || itsIO->itsType != CImageIO::kFile || itsIO->itsFile == nullptr ||
            itsIO->itsFile->isNull())
            return 0;
        target = *itsIO->itsFile;
        imageType = itsIO->itsImageType;
    }
    // A picture-format image has no writer: refusing it here leaves the file untouched.
    if (imageType == kPictureImage)
        return 0;
    // Opening with "wb" empties an existing file, so every refusal that leaves the file alone must
    // come before this.
    FILE* file = std::fopen(target.data(), "wb");
    if (file == nullptr)
        return 0;
    s_vko_iostream* stream = vko_iostr_create_fwrite(file);
    // The stream is passed explicitly, so WriteIOStream does not consult the origin record again.
    const short written = stream != nullptr ? WriteIOStream(stream, imageType) : 0;
    vko_iostr_destroy(stream);    // before the file it wraps goes
    const bool closed = std::fclose(file) == 0;
    // Success needs both a written image and a clean close.
    return written && closed ? 1 : 0;
}

short FRM_CImage::WriteIOStream(s_vko_iostream* theStream, std::int32_t theImageType)
{
    if (itsImageId == nullptr)
        return 0;
    s_vko_iostream* stream = theStream;
    std::int32_t imageType = theImageType;
    // Without a stream the image goes to the stream it was read from, with that read's type.
    if (stream == nullptr) {
        if (itsIO == nullptr || itsIO->itsType != CImageIO::kStream ||
            itsIO->itsVKOStream == nullptr)
            return 0;
        stream = itsIO->itsVKOStream;
        imageType = itsIO->itsImageType;
    }
    if (imageType == kPictureImage)
        return 0;
    // Every accepted write is BMP. The image type only decides whether a write is refused.
    return vko_image_write_bmp_to_iostr(itsImageId, stream) ? 1 : 0;
}

// ---------------------------------------------------------------------------------------------
// Accessors

std::int32_t FRM_CImage::GetWidth() const
{
    std::int32_t width = 0;
    GetDimensions(&width, nullptr);
    return width;
}

std::int32_t FRM_CImage::GetHeight() const
{
    std::int32_t height = 0;
    GetDimensions(nullptr, &height);
    return height;
}

// An empty image answers 0 for both, and either pointer may be null.
void FRM_CImage::GetDimensions(std::int32_t* theWidth, std::int32_t* theHeight) const
{
    std::int32_t width = 0;
    std::int32_t height = 0;
    if (itsImageId != nullptr)
        vko_image_get_dimensions(itsImageId, &width, &height);
    if (theWidth != nullptr)
        *theWidth = width;
    if (theHeight != nullptr)
        *theHeight = height;
}

std::int32_t FRM_CImage::GetFormat() const
{
    return itsImageId != nullptr ? vko_image_get_format(itsImageId) : 0;
}

std::int32_t FRM_CImage::GetNumColors() const
{
    return itsImageId != nullptr ? vko_image_get_ncolors(itsImageId) : 0;
}

std::uint32_t FRM_CImage::GetCLUTEntry(std::int32_t theIndex) const
{
    // The all-ones value is what an empty image answers; GetPixel answers the same.
    return itsImageId != nullptr ? vko_image_get_clut(itsImageId, theIndex) : 0xFFFFFFFFU;
}

void FRM_CImage::SetCLUTEntry(std::int32_t theIndex, std::uint32_t theColor)
{
    if (itsImageId != nullptr)
        vko_image_set_clut(itsImageId, theIndex, static_cast<COLOR>(theColor));
}

void FRM_CImage::SetNumColors(std::int32_t theCount)
{
    if (itsImageId != nullptr)
        vko_image_set_ncolors(itsImageId, theCount);
}

void FRM_CImage::GetResolution(std::int32_t* theHRes, std::int32_t* theVRes) const
{
    std::int32_t h = 0;
    std::int32_t v = 0;
    if (itsImageId != nullptr)
        vko_image_get_resolution(itsImageId, &h, &v);
    if (theHRes != nullptr)
        *theHRes = h;
    if (theVRes != nullptr)
        *theVRes = v;
}

std::int32_t FRM_CImage::GetHRes() const
{
    std::int32_t h = 0;
    GetResolution(&h, nullptr);
    return h;
}

std::int32_t FRM_CImage::GetVRes() const
{
    std::int32_t v = 0;
    GetResolution(nullptr, &v);
    return v;
}

void FRM_CImage::SetResolution(std::int32_t theHRes, std::int32_t theVRes)
{
    if (itsImageId != nullptr)
        vko_image_set_resolution(itsImageId, theHRes, theVRes);
}

void FRM_CImage::SetHRes(std::int32_t theHRes)
{
    // The other axis is read back first, so only one resolution changes. On an empty image both
    // calls do nothing.
    SetResolution(theHRes, GetVRes());
}

void FRM_CImage::SetVRes(std::int32_t theVRes)
{
    SetResolution(GetHRes(), theVRes);
}

// ---------------------------------------------------------------------------------------------
// Pixels and drawing

void FRM_CImage::FillRect(std::uint32_t theColor, const FRM_CRect& theRect)
{
    if (itsImageId == nullptr)
        return;
    const s_rct rect = theRect;
    vko_image_fill_rect(itsImageId, theColor, &rect);
}

void FRM_CImage::Transfer(const FRM_CRect& theDest, const FRM_CImage& theSource,
                          const FRM_CRect& theSourceRect)
{
    // Both images must exist; otherwise nothing is transferred.
    if (itsImageId == nullptr || theSource.itsImageId == nullptr)
        return;
    const s_rct dest = theDest;
    const s_rct source = theSourceRect;
    vko_image_transfer(itsImageId, theSource.itsImageId, &dest, &source);
}

void FRM_CImage::TransferPixmap(const FRM_CRect& theDest, WINDOW thePixmap,
                                const FRM_CRect& theSourceRect)
{
    if (itsImageId == nullptr)
        return;
    const s_rct dest = theDest;
    const s_rct source = theSourceRect;
    // Copies the pixmap's source rectangle into the image's destination rectangle, the same call
    // the window snapshot uses.
    vko_image_get_from_pmap(itsImageId, thePixmap, &dest, &source);
}

void FRM_CImage::SetPixel(const FRM_CPoint& thePoint, std::uint32_t theColor)
{
    if (itsImageId == nullptr)
        return;
    const s_pnt point = thePoint;
    vko_image_set_pixel(itsImageId, point.h, point.v, static_cast<COLOR>(theColor));
}

std::uint32_t FRM_CImage::GetPixel(const FRM_CPoint& thePoint) const
{
    if (itsImageId == nullptr)
        return 0xFFFFFFFFU;
    const s_pnt point = thePoint;
    return vko_image_get_pixel(itsImageId, point.h, point.v);
}
