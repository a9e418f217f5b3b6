// entry_painter_image.cpp: illustrations and tables. The image comes from the bytes of its
// record; an illustration's caption is laid out and drawn below where the window shows the
// image, and printing puts the image on paper at the printer's scale with its caption under it.
#include "app/display/entry_painter.h"

#include <algorithm>
#include <cstring>

#include "app/display/display_text.h"
#include "app/display/entry_painter_internal.h"
#include "engine/worditem.h"
#include "frm/views/cimage.h"
#include "ruk/static/vkoruk.h"

using namespace entry_paint;

namespace {

// A read stream over a record's bytes.
struct RecordReader {
    const std::string* bytes;
    std::size_t position = 0;
};

std::int32_t ReadRecord(void* context, void* buffer, std::int32_t count) noexcept
{
    auto* reader = static_cast<RecordReader*>(context);
    if (count <= 0)
        return 0;
    const std::size_t left = reader->bytes->size() - reader->position;
    const std::size_t given = std::min(left, static_cast<std::size_t>(count));
    if (buffer != nullptr)
        std::memcpy(buffer, reader->bytes->data() + reader->position, given);
    reader->position += given;
    return static_cast<std::int32_t>(given);
}

std::int32_t SkipRecord(void* context, std::int32_t count) noexcept
{
    return ReadRecord(context, nullptr, count);
}

// The image in a record's bytes (a PNG, BMP, XPM or XBM file's), decoded where the record
// lies in memory: no file is written for it.
std::unique_ptr<FRM_CImage> ImageOf(const std::string& record)
{
    if (record.empty())
        return nullptr;
    RecordReader reader{&record};
    s_vko_iostream* stream = vko_iostr_create_read(&reader, ReadRecord, SkipRecord);
    if (stream == nullptr)
        return nullptr;
    FRM_CImage read;
    const bool decoded = read.ReadIOStream(stream) != 0;
    vko_iostr_destroy(stream);
    if (!decoded)
        return nullptr;
    // The picture alone, without the stream it came from, which goes with this call.
    return std::make_unique<FRM_CImage>(static_cast<IMAGE>(read));
}

} // namespace

bool EntryPainter::IsImageRecord(const std::string& record)
{
    return ImageOf(record) != nullptr;
}

std::unique_ptr<FRM_CImage> EntryPainter::LoadIllustration(const std::string& record,
                                                           const WordItem& artPart)
{
    if (artPart.kind() != 1 && artPart.kind() != 2)
        return nullptr;
    std::unique_ptr<FRM_CImage> image = ImageOf(record);
    if (image == nullptr)
        return nullptr;
    itsImageRecord = record;
    itsCaption.reset();
    StartLayout();
    itIsImageShown = true;
    if (artPart.kind() == 1 && artPart.length() > 0) {
        ShowCaption(artPart);
    } else if (artPart.kind() == 1) {
        ScrollToTop();
    }
    return image;
}

void EntryPainter::PrintIllustration(EntryPrintJob* job)
{
    itsJob = job;
    itIsPrinting = true;
    if (job == nullptr || job->window == nullptr)
        return;
    itsWidthCache.clear();
    const DisplaySettings saved = itsSettings;
    itsSettings.prefs.back_color = kWhite;
    itsSettings.prefs.text_color = kBlack;
    StartLayout();
    float imageBottom = static_cast<float>(itsTop);
    if (std::unique_ptr<FRM_CImage> image = ImageOf(itsImageRecord)) {
        std::int32_t width = 0, height = 0;
        image->GetDimensions(&width, &height);
        // Screen pixels become printer pixels: the picture keeps its size on paper.
        const auto attr = [](std::int32_t id, double fallback) {
            const auto value = static_cast<double>(vko_vobj_get_attr(NULL_WIN, id));
            return value > 0 ? value : fallback;
        };
        const double sx = attr(VKO_ATTR_PRINTER_HRES, 300) / attr(VKO_ATTR_SCREEN_HRES, 96);
        const double sy = attr(VKO_ATTR_PRINTER_VRES, 300) / attr(VKO_ATTR_SCREEN_VRES, 96);
        const s_rct source{0, 0, static_cast<std::int16_t>(height),
                           static_cast<std::int16_t>(width)};
        s_rct dest{};
        dest.left = static_cast<std::int16_t>(itsLeft);
        dest.top = static_cast<std::int16_t>(itsTop);
        dest.right = Clamp16(static_cast<float>(itsLeft + width * sx));
        dest.bottom = Clamp16(static_cast<float>(itsTop + height * sy));
        vko_dwin_draw_image(job->window, static_cast<IMAGE>(*image), &dest, &source);
        imageBottom = dest.bottom;
    }
    if (itsCaption != nullptr) {
        itsPenX = static_cast<float>(itsLeft);
        itsPenY = imageBottom + itsLineHeight + itsAscentOffset;
        std::size_t position = 0;
        LayOutText(*itsCaption, &position, true);
        if (!job->failed)
            DrawRunRange(itsPageFirstRun, itsRuns.size(), 0, &itsPrintState, -1e9f, 1e9f);
    }
    if (!job->failed)
        DrawFooter();
    itsSettings = saved;
}
