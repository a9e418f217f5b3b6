// image.cpp: in-memory images: their records, colour tables, pixels, scan lines, fills and
// transfers, and the cairo surface the drawing families paint an image with. Every image is
// registered as a live record; a handle is checked there before its record is read.
#include "vkobase/image.h"

#include <cairo.h>

#include <algorithm>
#include <cstring>
#include <new>
#include <unordered_map>
#include <unordered_set>

#include "image_internal.h"
#include "live_registry.h"
#include "surface_internal.h"
#include "window_internal.h"

namespace {

// Keeps the low 24 bits, which hold red at bits 16-23, green at 8-15 and blue at 0-7. The top byte
// is dropped wherever a stored colour is turned into a 24-bit value.
constexpr std::uint32_t kRgbMask = 0x00FFFFFFu;

// Holds every image made by image_make and not yet destroyed, so that vkobase_reset_image can free
// them all. It is a function-local static, built on first use.
struct ImageState {
    std::unordered_set<IMAGE> images;
};
ImageState &state() {
    static ImageState s;
    return s;
}

// Answers the handle itself only when the live registry knows it as an image, else null. Every
// public entry below checks a handle this way before it reads the record.
s_image *live_image(IMAGE image) noexcept {
    return vkobase::image_is_live(image) ? image : nullptr;
}

// Sums the squared differences of the three 8-bit channels at shifts 0, 8 and 16. Any top byte is
// ignored. For example, 0x000000 and 0x0A0000 differ by 10 in red, giving 100. The largest sum is
// 3 * 255 * 255 = 195075, which fits in an int.
int channel_distance(std::uint32_t a, std::uint32_t b) noexcept {
    int sum = 0;
    for (int shift = 0; shift <= 16; shift += 8) {
        const int d = static_cast<int>((a >> shift) & 0xFF) - static_cast<int>((b >> shift) & 0xFF);
        sum += d * d;
    }
    return sum;
}

// Clips a rectangle to an image; false when nothing of it is left.
bool clip_to(const s_image &image, const s_rct &in, s_rct *out) noexcept {
    // Works on half-open rectangles, where right and bottom are exclusive, as the fill loops
    // expect. Left and top are raised to 0, and right and bottom are lowered to the image size.
    // For example, {-5, 2, 10, 8} on an 8 by 8 image becomes {0, 2, 8, 8}. A rectangle lying
    // wholly outside the image ends with left >= right or top >= bottom, so the function answers
    // false.
    out->left = static_cast<std::int16_t>(std::max<int>(in.left, 0));
    out->top = static_cast<std::int16_t>(std::max<int>(in.top, 0));
    out->right = static_cast<std::int16_t>(std::min<int>(in.right, image.width));
    out->bottom = static_cast<std::int16_t>(std::min<int>(in.bottom, image.height));
    return out->left < out->right && out->top < out->bottom;
}

// Copies src (a rectangle of a pixel source) into dst of an image, scaling by the nearest
// pixel. The source answers 24-bit colours; pixels that fall outside either side are skipped.
template <typename SourceRgb>
void scale_into(s_image &dst_image, const s_rct &dst, const s_rct &src, SourceRgb &&source_rgb) {
    // An empty or inverted rectangle on either side draws nothing. This also keeps the divisions
    // below from dividing by zero.
    const int dst_w = dst.right - dst.left;
    const int dst_h = dst.bottom - dst.top;
    const int src_w = src.right - src.left;
    const int src_h = src.bottom - src.top;
    if (dst_w <= 0 || dst_h <= 0 || src_w <= 0 || src_h <= 0)
        return;
    // Lives for one call and maps each colour met to its nearest table index. That way the linear
    // table search runs once per distinct colour rather than once per pixel.
    std::unordered_map<std::uint32_t, std::uint8_t> index_cache;
    for (int y = 0; y < dst_h; ++y) {
        const int dy = dst.top + y;
        if (dy < 0 || dy >= dst_image.height)
            continue;
        // Picks the nearest source row by integer division. The product is widened to long long so
        // y * src_h cannot overflow an int. For example, with src_h 4 and dst_h 8, rows y = 0..7
        // read source rows 0,0,1,1,2,2,3,3. Columns are mapped the same way.
        const int sy = src.top + static_cast<int>(static_cast<long long>(y) * src_h / dst_h);
        for (int x = 0; x < dst_w; ++x) {
            const int dx = dst.left + x;
            if (dx < 0 || dx >= dst_image.width)
                continue;
            const int sx = src.left + static_cast<int>(static_cast<long long>(x) * src_w / dst_w);
            std::uint32_t rgb = 0;
            // The source answers false for positions it cannot supply. In that case the
            // destination pixel keeps what it held.
            if (!source_rgb(sx, sy, &rgb))
                continue;
            // An indexed destination stores a table index directly. This gives the same result as
            // image_put_rgb, but goes through the cache.
            if (dst_image.format == VKO_IMAGE_INDEXED) {
                auto it = index_cache.find(rgb);
                if (it == index_cache.end())
                    it = index_cache.emplace(rgb, vkobase::image_nearest_index(dst_image, rgb))
                             .first;
                dst_image.pixels[static_cast<std::size_t>(dy) * dst_image.width + dx] = it->second;
            } else {
                vkobase::image_put_rgb(dst_image, dx, dy, rgb);
            }
        }
    }
}

} // namespace

// Unregisters and deletes every image still in the set, then empties the set. Any handle kept
// elsewhere then fails live_image.
void vkobase_reset_image() noexcept {
    for (IMAGE image : state().images) {
        vkobase::live_remove(image);
        delete image;
    }
    state().images.clear();
}

namespace vkobase {

bool image_is_live(IMAGE image) noexcept {
    // Asks for the Image kind, so a pointer registered as another kind is refused here.
    return live_is(image, LiveKind::Image);
}

IMAGE image_make(std::int32_t format, std::int32_t width, std::int32_t height) noexcept {
    if (format != VKO_IMAGE_INDEXED && format != VKO_IMAGE_RGB)
        return nullptr;
    // The pixel count is multiplied in 64 bits, so width * height cannot overflow before it is
    // compared with the limit.
    if (width <= 0 || height <= 0 || width > kImageMaxSide || height > kImageMaxSide ||
        static_cast<std::int64_t>(width) * height > kImageMaxPixels)
        return nullptr;
    // The nothrow form turns a failed allocation into a null answer, as this noexcept function
    // needs.
    auto *image = new (std::nothrow) s_image{};
    if (image == nullptr)
        return nullptr;
    image->format = format;
    image->width = width;
    image->height = height;
    try {
        // Pixels start at zero. An indexed image therefore shows index 0 everywhere, and a colour
        // image starts black.
        image->pixels.assign(static_cast<std::size_t>(image->row_bytes()) * height, 0);
        // Both the assignment and the insert can throw. The record is then deleted before it is
        // ever registered, so no stale registry entry is left behind.
        state().images.insert(image);
    } catch (...) {
        delete image;
        return nullptr;
    }
    // Registration comes last, so a handle becomes live only once its record is fully built.
    live_add(image, LiveKind::Image);
    return image;
}

// Checks no bounds, so callers must pass a position inside the image. An indexed pixel whose index
// lies past the table answers 0, which is black. A colour pixel is a native 32-bit word, read
// through memcpy so the byte buffer needs no alignment.
std::uint32_t image_rgb_at(const s_image &image, std::int32_t x, std::int32_t y) noexcept {
    if (image.format == VKO_IMAGE_INDEXED) {
        const std::uint8_t index = image.pixels[static_cast<std::size_t>(y) * image.width + x];
        return index < image.clut.size() ? image.clut[index] & kRgbMask : 0;
    }
    std::uint32_t word = 0;
    std::memcpy(&word, &image.pixels[(static_cast<std::size_t>(y) * image.width + x) * 4], 4);
    return word & kRgbMask;
}

// Also checks no bounds. An indexed image stores the nearest table index, which is 0 when the
// table is empty. A colour image stores the word with its top byte cleared.
void image_put_rgb(s_image &image, std::int32_t x, std::int32_t y, std::uint32_t rgb) noexcept {
    if (image.format == VKO_IMAGE_INDEXED) {
        image.pixels[static_cast<std::size_t>(y) * image.width + x] =
            image_nearest_index(image, rgb);
        return;
    }
    const std::uint32_t word = rgb & kRgbMask;
    std::memcpy(&image.pixels[(static_cast<std::size_t>(y) * image.width + x) * 4], &word, 4);
}

// Searches the table in order for the smallest channel_distance. Only a strictly smaller distance
// replaces the best, so among equal entries the earliest wins, and an exact match stops the
// search. For example, with the table {black, white, black}, black maps to 0, never to 2. An empty
// table answers 0.
std::uint8_t image_nearest_index(const s_image &image, std::uint32_t rgb) noexcept {
    std::size_t best = 0;
    int best_distance = -1;
    for (std::size_t i = 0; i < image.clut.size(); ++i) {
        const int d = channel_distance(image.clut[i] & kRgbMask, rgb & kRgbMask);
        if (best_distance < 0 || d < best_distance) {
            best = i;
            best_distance = d;
            if (d == 0)
                break;
        }
    }
    return static_cast<std::uint8_t>(best);
}

// Makes a new RGB24 surface, which the caller owns and must destroy. Cairo's RGB24 pixel is a
// native 32-bit word with red, green and blue in its low 24 bits, matching a colour image's words,
// so those rows are copied as they stand. Indexed rows are resolved through the table pixel by
// pixel. Rows are copied one at a time because cairo's stride may be wider than the image row.
cairo_surface_t *image_to_surface(IMAGE image) noexcept {
    const s_image *img = live_image(image);
    if (img == nullptr)
        return nullptr;
    cairo_surface_t *surface =
        cairo_image_surface_create(CAIRO_FORMAT_RGB24, img->width, img->height);
    if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(surface);
        return nullptr;
    }
    // Cairo requires a flush before its pixel data is written directly, and mark_dirty afterwards
    // so it drops anything it cached from the old contents.
    cairo_surface_flush(surface);
    unsigned char *data = cairo_image_surface_get_data(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    for (int y = 0; y < img->height; ++y) {
        unsigned char *row = data + static_cast<std::ptrdiff_t>(y) * stride;
        if (img->format == VKO_IMAGE_RGB) {
            std::memcpy(row, &img->pixels[static_cast<std::size_t>(y) * img->width * 4],
                        static_cast<std::size_t>(img->width) * 4);
            continue;
        }
        for (int x = 0; x < img->width; ++x) {
            const std::uint32_t word = image_rgb_at(*img, x, y);
            std::memcpy(row + static_cast<std::ptrdiff_t>(x) * 4, &word, 4);
        }
    }
    cairo_surface_mark_dirty(surface);
    return surface;
}

} // namespace vkobase

extern "C" {

// The fourth parameter is ignored. Only indexed images get the starting table, and a colour image
// has none.
IMAGE vkov_image_create(int32_t format, int32_t width, int32_t height, int32_t) noexcept {
    s_image *image = vkobase::image_make(format, width, height);
    if (image != nullptr && format == VKO_IMAGE_INDEXED) {
        try {
            // Two entries to start with, so that a new indexed image can be drawn in black
            // and white before the program sets its table.
            image->clut = {VKO_COLOR_BLACK, VKO_COLOR_WHITE};
        } catch (const std::bad_alloc&) {
            // Out of memory: the image starts with no colour table, as one made by the program.
        }
    }
    return image;
}

void vkov_image_destroy(IMAGE image) noexcept {
    // After the first destroy the handle is no longer live, so a second call with it does nothing.
    if (live_image(image) == nullptr)
        return;
    vkobase::live_remove(image);
    // Erasing from the set as well keeps vkobase_reset_image from deleting this record a second
    // time.
    state().images.erase(image);
    delete image;
}

BOOLEAN vkov_image_is_valid(IMAGE image) noexcept {
    return live_image(image) != nullptr ? TRUE : FALSE;
}

IMAGE vkov_image_duplicate(IMAGE image) noexcept {
    const s_image *src = live_image(image);
    if (src == nullptr)
        return nullptr;
    // The copy starts with an empty table and zeroed pixels of the same size. The table copy is
    // the only step here that can fail.
    s_image *copy = vkobase::image_make(src->format, src->width, src->height);
    if (copy == nullptr)
        return nullptr;
    try {
        copy->clut = src->clut;
    } catch (...) {
        // The failed copy is destroyed through the public path, so it is both unregistered and
        // removed from the set.
        vkov_image_destroy(copy);
        return nullptr;
    }
    copy->pixels = src->pixels; // same size: no allocation
    copy->horz_dpi = src->horz_dpi;
    copy->vert_dpi = src->vert_dpi;
    return copy;
}

int32_t vkov_image_get_format(IMAGE image) noexcept {
    const s_image *img = live_image(image);
    // A dead handle answers 0.
    return img != nullptr ? img->format : 0;
}

void vkov_image_get_dimensions(IMAGE image, int32_t *width, int32_t *height) noexcept {
    // When the handle is dead, the outputs are left as the caller set them.
    const s_image *img = live_image(image);
    if (img == nullptr)
        return;
    if (width != nullptr)
        *width = img->width;
    if (height != nullptr)
        *height = img->height;
}

void vkov_image_get_resolution(IMAGE image, int32_t *horz_dpi, int32_t *vert_dpi) noexcept {
    const s_image *img = live_image(image);
    if (img == nullptr)
        return;
    if (horz_dpi != nullptr)
        *horz_dpi = img->horz_dpi;
    if (vert_dpi != nullptr)
        *vert_dpi = img->vert_dpi;
}

void vkov_image_set_resolution(IMAGE image, int32_t horz_dpi, int32_t vert_dpi) noexcept {
    s_image *img = live_image(image);
    // Zero or negative values are refused and the old resolution is kept.
    if (img == nullptr || horz_dpi <= 0 || vert_dpi <= 0)
        return;
    img->horz_dpi = horz_dpi;
    img->vert_dpi = vert_dpi;
}

uint16_t vkov_image_get_ncolors(IMAGE image) noexcept {
    const s_image *img = live_image(image);
    // A dead handle answers 65535. Otherwise the table size is answered as a 16-bit count.
    if (img == nullptr)
        return 65535;
    return static_cast<uint16_t>(img->clut.size());
}

void vkov_image_set_ncolors(IMAGE image, int32_t count) noexcept {
    s_image *img = live_image(image);
    // Only indexed images have a table to size. Any out-of-range count is ignored.
    if (img == nullptr || img->format != VKO_IMAGE_INDEXED || count < 0 ||
        count > vkobase::kImageMaxColors)
        return;
    try {
        // New entries are black. After shrinking, pixels whose index lies past the end read back
        // black through image_rgb_at and unset through vkov_image_get_pixel.
        img->clut.resize(static_cast<std::size_t>(count), VKO_COLOR_BLACK);
    } catch (const std::bad_alloc&) {
        // Out of memory: the colour table keeps its size.
    }
}

uint32_t vkov_image_get_clut(IMAGE image, int32_t index) noexcept {
    const s_image *img = live_image(image);
    // Answers the entry exactly as stored, top byte included. A dead handle or an out-of-range
    // index answers VKO_COLOR_UNSET.
    if (img == nullptr || index < 0 || static_cast<std::size_t>(index) >= img->clut.size())
        return VKO_COLOR_UNSET;
    return img->clut[static_cast<std::size_t>(index)];
}

void vkov_image_set_clut(IMAGE image, int32_t index, COLOR color) noexcept {
    s_image *img = live_image(image);
    // This call cannot grow the table. Pixels keep their indices, so every pixel using this entry
    // takes the new colour.
    if (img == nullptr || index < 0 || static_cast<std::size_t>(index) >= img->clut.size())
        return;
    img->clut[static_cast<std::size_t>(index)] = color;
}

BOOLEAN vkov_image_is_valid_pos(IMAGE image, int32_t x, int32_t y) noexcept {
    const s_image *img = live_image(image);
    if (img == nullptr)
        return FALSE;
    // Positions are zero-based, and width and height themselves lie outside.
    return x >= 0 && y >= 0 && x < img->width && y < img->height ? TRUE : FALSE;
}

uint32_t vkov_image_get_pixel(IMAGE image, int32_t x, int32_t y) noexcept {
    // The validity check covers liveness and bounds, so the record can be read directly below.
    if (vkov_image_is_valid_pos(image, x, y) == FALSE)
        return VKO_COLOR_UNSET;
    if (image->format == VKO_IMAGE_INDEXED) {
        // The colour as the table holds it, standard-colour number included.
        const std::uint8_t index = image->pixels[static_cast<std::size_t>(y) * image->width + x];
        return index < image->clut.size() ? image->clut[index] : VKO_COLOR_UNSET;
    }
    return vkobase::image_rgb_at(*image, x, y);
}

void vkov_image_set_pixel(IMAGE image, int32_t x, int32_t y, COLOR color) noexcept {
    // An unset colour leaves the pixel as it was. An indexed image stores the nearest table entry,
    // not the colour itself.
    if (vkov_image_is_valid_pos(image, x, y) == FALSE || color == VKO_COLOR_UNSET)
        return;
    vkobase::image_put_rgb(*image, x, y, color);
}

uint8_t *vkov_image_get_scanline(IMAGE image, int32_t row) noexcept {
    s_image *img = live_image(image);
    if (img == nullptr || row < 0 || row >= img->height)
        return nullptr;
    // Points at the start of the row in the image's own pixel buffer, so writes through it change
    // the image. Rows are row_bytes() apart.
    return &img->pixels[static_cast<std::size_t>(row) * img->row_bytes()];
}

void vkov_image_fill_rect(IMAGE image, uint32_t color, const s_rct *rct) noexcept {
    s_image *img = live_image(image);
    s_rct area{};
    if (img == nullptr || rct == nullptr || color == VKO_COLOR_UNSET || !clip_to(*img, *rct, &area))
        return;
    // The nearest index is found once, not per pixel. Only indexed images use it, and colour
    // images store the colour itself.
    const std::uint8_t index = vkobase::image_nearest_index(*img, color);
    for (int y = area.top; y < area.bottom; ++y) {
        for (int x = area.left; x < area.right; ++x) {
            if (img->format == VKO_IMAGE_INDEXED)
                img->pixels[static_cast<std::size_t>(y) * img->width + x] = index;
            else
                vkobase::image_put_rgb(*img, x, y, color);
        }
    }
}

void vkov_image_transfer(IMAGE dst_image, IMAGE src_image, const s_rct *dst,
                         const s_rct *src) noexcept {
    s_image *to = live_image(dst_image);
    const s_image *from = live_image(src_image);
    // dst and src are rectangles of the destination and source images, and scale_into scales one
    // onto the other.
    if (to == nullptr || from == nullptr || dst == nullptr || src == nullptr)
        return;
    // A copy first when both are the same image, so that overlapping areas read old pixels.
    s_image scratch;
    if (to == from) {
        try {
            scratch = *from;
        } catch (...) {
            return;
        }
        from = &scratch;
    }
    // Compares whole tables, including any top bytes of their entries.
    const bool same_table = to->format == VKO_IMAGE_INDEXED && from->format == VKO_IMAGE_INDEXED &&
                            to->clut == from->clut;
    try {
        // The first pass goes through colours. Source pixels outside the source image are skipped,
        // and each colour is matched to the destination's table or stored as is.
        scale_into(*to, *dst, *src, [&](int x, int y, std::uint32_t *rgb) {
            if (x < 0 || y < 0 || x >= from->width || y >= from->height)
                return false;
            *rgb = vkobase::image_rgb_at(*from, x, y);
            return true;
        });
    } catch (...) {
        return;
    }
    // The second pass runs only between indexed images with equal tables. It overwrites the mapped
    // pixels with their raw indices. For example, with the table {black, white, black}, a pixel of
    // index 2 becomes index 0 after the first pass and is restored to 2 here. A pixel whose index
    // lies past the table is also copied as it was.
    if (!same_table)
        return;
    // Same colour table: indices copy as they are, so duplicate entries stay what they were.
    const int dst_w = dst->right - dst->left;
    const int dst_h = dst->bottom - dst->top;
    const int src_w = src->right - src->left;
    const int src_h = src->bottom - src->top;
    if (dst_w <= 0 || dst_h <= 0 || src_w <= 0 || src_h <= 0)
        return;
    // Repeats the row and column mapping of scale_into so the same pixels are touched. The source
    // bounds are checked here because there is no source callback.
    for (int y = 0; y < dst_h; ++y) {
        const int dy = dst->top + y;
        const int sy = src->top + static_cast<int>(static_cast<long long>(y) * src_h / dst_h);
        if (dy < 0 || dy >= to->height || sy < 0 || sy >= from->height)
            continue;
        for (int x = 0; x < dst_w; ++x) {
            const int dx = dst->left + x;
            const int sx = src->left + static_cast<int>(static_cast<long long>(x) * src_w / dst_w);
            if (dx < 0 || dx >= to->width || sx < 0 || sx >= from->width)
                continue;
            to->pixels[static_cast<std::size_t>(dy) * to->width + dx] =
                from->pixels[static_cast<std::size_t>(sy) * from->width + sx];
        }
    }
}

void vkok_image_get_from_pmap(IMAGE image, WINDOW pmap, const s_rct *dst,
                              const s_rct *src) noexcept {
    s_image *to = live_image(image);
    // src is in the window's coordinates and is clipped to its client rectangle. dst is a
    // rectangle of the image.
    if (to == nullptr || dst == nullptr || src == nullptr || !vkobase::win_is_live(pmap))
        return;
    // Any drawable window can be read: its pixels are those of its owner's surface.
    WINDOW owner = vkobase::surface_owner(pmap);
    cairo_surface_t *surface = vkobase::surface_of(owner);
    if (surface == nullptr || cairo_surface_get_type(surface) != CAIRO_SURFACE_TYPE_IMAGE)
        return;
    cairo_surface_flush(surface);
    const unsigned char *data = cairo_image_surface_get_data(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    const int width = cairo_image_surface_get_width(surface);
    const int height = cairo_image_surface_get_height(surface);
    // The origin offsets window positions into the owner's surface. For example, with origin (10,
    // 20), the window pixel (3, 4) is read at surface pixel (13, 24).
    const s_pnt origin = vkobase::surface_origin(pmap);
    const s_rct client = vkobase::win_client_rect(pmap);
    try {
        scale_into(*to, *dst, *src, [&](int x, int y, std::uint32_t *rgb) {
            if (x < client.left || y < client.top || x >= client.right || y >= client.bottom)
                return false;
            const int sx = x + origin.h;
            const int sy = y + origin.v;
            if (data == nullptr || sx < 0 || sy < 0 || sx >= width || sy >= height)
                return false;
            std::uint32_t word = 0;
            // Each surface pixel is read as a 4-byte native word, and the mask keeps its low 24
            // bits of colour.
            std::memcpy(&word, data + static_cast<std::ptrdiff_t>(sy) * stride + sx * 4, 4);
            *rgb = word & kRgbMask;
            return true;
        });
    } catch (...) {
        // Out of memory: the copy is left undrawn.
    }
}

} // extern "C"
