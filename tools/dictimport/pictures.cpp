// pictures.cpp: reading pictures with gdk-pixbuf and writing them as PNG images.
#include "tools/dictimport/pictures.h"

#include <gdk-pixbuf/gdk-pixbuf.h>

#include <filesystem>
#include <memory>
#include <utility>

namespace dictimport {
namespace {

namespace fs = std::filesystem;

struct PixbufUnref {
    void operator()(GdkPixbuf* pixbuf) const { g_object_unref(pixbuf); }
};
using Pixbuf = std::unique_ptr<GdkPixbuf, PixbufUnref>;

std::string png_of(GdkPixbuf* pixbuf)
{
    gchar* buffer = nullptr;
    gsize size = 0;
    GError* error = nullptr;
    if (!gdk_pixbuf_save_to_buffer(pixbuf, &buffer, &size, "png", &error, nullptr)) {
        g_clear_error(&error);
        return {};
    }
    std::string png(buffer, size);
    g_free(buffer);
    return png;
}

} // namespace

PictureFolder::PictureFolder(std::string folder) : itsFolder(std::move(folder)) {}

std::string PictureFolder::path_of(const std::string& src) const
{
    return (fs::path(itsFolder) / src).lexically_normal().string();
}

bool PictureFolder::has(const std::string& src)
{
    if (itsFolder.empty() || src.empty())
        return false;
    const auto known = itsKnown.find(src);
    if (known != itsKnown.end())
        return known->second;
    // Only a path inside the folder: no "..", no root, no scheme ("http:", "data:").
    const fs::path relative = fs::path(src).lexically_normal();
    bool inside = !relative.empty() && relative.is_relative() && src.find(':') == std::string::npos;
    for (const fs::path& part : relative)
        inside = inside && part != "..";
    std::error_code code;
    const bool there =
        inside && fs::is_regular_file(path_of(src), code) && !picture_png(path_of(src)).empty();
    itsKnown.emplace(src, there);
    return there;
}

std::string picture_png(const std::string& path)
{
    GError* error = nullptr;
    Pixbuf pixbuf(gdk_pixbuf_new_from_file(path.c_str(), &error));
    if (pixbuf == nullptr) {
        g_clear_error(&error);
        return {};
    }
    const auto too_wide = [&] {
        return gdk_pixbuf_get_width(pixbuf.get()) > kMaxPictureSide ||
               gdk_pixbuf_get_height(pixbuf.get()) > kMaxPictureSide;
    };
    std::string png = too_wide() ? std::string() : png_of(pixbuf.get());
    // Too big: drawn at two thirds of its size until it fits.
    while (png.empty() || png.size() > kMaxPictureBytes) {
        const int width = gdk_pixbuf_get_width(pixbuf.get()) * 2 / 3;
        const int height = gdk_pixbuf_get_height(pixbuf.get()) * 2 / 3;
        if (width < 1 || height < 1)
            return {};
        pixbuf.reset(gdk_pixbuf_scale_simple(pixbuf.get(), width, height, GDK_INTERP_BILINEAR));
        if (pixbuf == nullptr)
            return {};
        png = too_wide() ? std::string() : png_of(pixbuf.get());
    }
    return png;
}

} // namespace dictimport
