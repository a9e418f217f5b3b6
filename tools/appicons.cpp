// appicons.cpp: writes the program's desktop icons: the open book of its logo (the picture its
// windows show as their icon), drawn anew for each size asked for on that size's own pixel
// grid, as <folder>/<size>x<size>/apps/tavlincd.png (the layout of an icon theme's folder).
// Every part is a rectangle of whole pixels, at least one pixel thick, so that the lines stay
// sharp at 16 and 32 px, where a scaled-down picture blurs; at every size the book is as wide
// as the square, two thirds as high, centred on a transparent square. The colours are the
// logo's own, read from the program's compiled resources.
//
//     appicons <folder> <size>...
#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

#include "vkobase/vkobase.h"

namespace {

// The program's logo among its image resources, and where each of its colours lies in it.
constexpr std::int32_t kLogoImage = 1007;
struct LogoColours {
    std::uint32_t outline; // the edge and the spine (logo pixel 0,0)
    std::uint32_t cover;   // the cover around the pages (1,1)
    std::uint32_t page;    // the pages (3,3)
    std::uint32_t line;    // the lines of text (3,4)
};

bool ReadLogoColours(LogoColours* colours)
{
    IMAGE logo = vkov_res_get_image(kLogoImage);
    if (logo == nullptr)
        return false;
    const auto at = [logo](std::int32_t x, std::int32_t y) {
        return static_cast<std::uint32_t>(vkov_image_get_pixel(logo, x, y)) & 0x00FFFFFFu;
    };
    *colours = {at(0, 0), at(1, 1), at(3, 3), at(3, 4)};
    vkov_image_destroy(logo);
    return true;
}

// A length of the 48 px logo at size, in whole pixels, never less than one.
int Scaled(double logoPixels, int size)
{
    return std::max(1, static_cast<int>(std::lround(logoPixels * size / 48.0)));
}

void Fill(cairo_t* cr, std::uint32_t rgb, int x, int y, int width, int height)
{
    if (width <= 0 || height <= 0)
        return;
    cairo_set_source_rgb(cr, ((rgb >> 16) & 0xFF) / 255.0, ((rgb >> 8) & 0xFF) / 255.0,
                         (rgb & 0xFF) / 255.0);
    cairo_rectangle(cr, x, y, width, height);
    cairo_fill(cr);
}

// The open book on a size x size square: an outline, the cover's edge, two pages parted by the
// spine, lines of text across each page.
void DrawBook(cairo_t* cr, int size, const LogoColours& colours)
{
    const int height = std::max(3, static_cast<int>(std::lround(size * 2.0 / 3.0)));
    const int top = (size - height) / 2;
    const int outline = std::max(1, size / 48);
    const int cover = Scaled(2, size);
    const int spacing = std::max(2, Scaled(4, size));
    Fill(cr, colours.outline, 0, top, size, height);
    Fill(cr, colours.cover, outline, top + outline, size - 2 * outline, height - 2 * outline);
    const int pageTop = top + outline + cover;
    const int pageHeight = height - 2 * (outline + cover);
    const int spine = (size - outline) / 2;
    const int pages[2][2] = {{outline + cover, spine}, // each page's left and right edge
                             {spine + outline, size - outline - cover}};
    // The lines of text leave white beside the spine and above and below them, and are centred
    // in the height between.
    const int room = pageHeight - 2 * outline;
    const int lines = room >= outline ? (room - outline) / spacing + 1 : 0;
    const int firstLine = pageTop + outline + (room - ((lines - 1) * spacing + outline)) / 2;
    for (const auto& page : pages) {
        Fill(cr, colours.page, page[0], pageTop, page[1] - page[0], pageHeight);
        const int left = page[0] == outline + cover ? page[0] : page[0] + outline;
        const int right = page[1] == spine ? page[1] - outline : page[1];
        for (int line = 0; line < lines; ++line)
            Fill(cr, colours.line, left, firstLine + line * spacing, right - left, outline);
    }
    Fill(cr, colours.outline, spine, top, outline, height);
}

bool WriteIcon(const LogoColours& colours, int size, const std::filesystem::path& file)
{
    cairo_surface_t* icon = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, size, size);
    cairo_t* cr = cairo_create(icon);
    // Whole pixels only: no edge is blended with the transparent square.
    cairo_set_antialias(cr, CAIRO_ANTIALIAS_NONE);
    DrawBook(cr, size, colours);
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
    LogoColours colours{};
    if (!ReadLogoColours(&colours)) {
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
        if (size < 8 || error || !WriteIcon(colours, size, folder / "tavlincd.png")) {
            std::fprintf(stderr, "appicons: could not write the %s icon in %s\n", square.c_str(),
                         folder.c_str());
            failed = 1;
        }
    }
    return failed;
}
