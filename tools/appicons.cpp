// appicons.cpp: writes the program's desktop icons from its own logo, the picture its windows
// show as their icon: the book, centred on a transparent square of each size asked for, as
// <folder>/<size>x<size>/apps/tavlincd.png (the layout of an icon theme's folder). A size that
// holds the logo whole is drawn with each logo pixel a square of whole pixels, so the lines
// of the book stay sharp; a smaller one is the logo scaled down smoothly.
//
//     appicons <folder> <size>...
#include <cairo.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

#include "vkobase/vkobase.h"

namespace {

// The program's logo among its image resources.
constexpr std::int32_t kLogoImage = 1007;

// The logo as an opaque cairo image, or null.
cairo_surface_t* LogoSurface()
{
    IMAGE logo = vkov_res_get_image(kLogoImage);
    if (logo == nullptr)
        return nullptr;
    std::int32_t width = 0, height = 0;
    vkov_image_get_dimensions(logo, &width, &height);
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
    if (cairo_surface_status(surface) == CAIRO_STATUS_SUCCESS) {
        cairo_surface_flush(surface);
        unsigned char* data = cairo_image_surface_get_data(surface);
        const int stride = cairo_image_surface_get_stride(surface);
        for (std::int32_t y = 0; y < height; ++y)
            for (std::int32_t x = 0; x < width; ++x) {
                const std::uint32_t rgb = vkov_image_get_pixel(logo, x, y) & 0x00FFFFFFu;
                *reinterpret_cast<std::uint32_t*>(data + y * stride + 4 * x) = 0xFF000000u | rgb;
            }
        cairo_surface_mark_dirty(surface);
    }
    vkov_image_destroy(logo);
    return surface;
}

bool WriteIcon(cairo_surface_t* logo, int size, const std::filesystem::path& file)
{
    const int width = cairo_image_surface_get_width(logo);
    const int height = cairo_image_surface_get_height(logo);
    const int longer = width > height ? width : height;
    const int whole = size / longer;
    const double scale = whole >= 1 ? whole : static_cast<double>(size) / longer;
    cairo_surface_t* icon = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, size, size);
    cairo_t* cr = cairo_create(icon);
    cairo_translate(cr, (size - width * scale) / 2, (size - height * scale) / 2);
    cairo_scale(cr, scale, scale);
    cairo_set_source_surface(cr, logo, 0, 0);
    cairo_pattern_set_filter(cairo_get_source(cr),
                             whole >= 1 ? CAIRO_FILTER_NEAREST : CAIRO_FILTER_BEST);
    cairo_paint(cr);
    cairo_destroy(cr);
    const bool written = cairo_surface_write_to_png(icon, file.c_str()) == CAIRO_STATUS_SUCCESS;
    cairo_surface_destroy(icon);
    return written;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 3) {
        std::fprintf(stderr, "usage: appicons <folder> <size>...\n");
        return 2;
    }
    cairo_surface_t* logo = LogoSurface();
    if (logo == nullptr || cairo_surface_status(logo) != CAIRO_STATUS_SUCCESS) {
        std::fprintf(stderr, "appicons: the program's logo could not be read\n");
        return 1;
    }
    int failed = 0;
    for (int i = 2; i < argc; ++i) {
        const int size = std::atoi(argv[i]);
        const std::string square = std::to_string(size) + "x" + std::to_string(size);
        const std::filesystem::path folder = std::filesystem::path(argv[1]) / square / "apps";
        std::error_code error;
        std::filesystem::create_directories(folder, error);
        if (size <= 0 || error || !WriteIcon(logo, size, folder / "tavlincd.png")) {
            std::fprintf(stderr, "appicons: could not write the %s icon in %s\n", square.c_str(),
                         folder.c_str());
            failed = 1;
        }
    }
    cairo_surface_destroy(logo);
    return failed;
}
