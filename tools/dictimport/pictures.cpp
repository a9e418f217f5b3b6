// pictures.cpp: reading pictures with gdk-pixbuf and writing them as PNG images.
#include "tools/dictimport/pictures.h"

#include <gdk-pixbuf/gdk-pixbuf.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string_view>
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

// The size a picture's header gives, and whether it was refused before it was decoded.
struct HeaderSize {
    int width = 0;
    int height = 0;
    bool refused = false;
};

// The loader has read the header: a picture too big decoded is stopped there. A size of 0
// tells the loader to make nothing: it ends with an error before it takes the memory.
void on_size_prepared(GdkPixbufLoader* loader, gint width, gint height, gpointer data) noexcept
{
    auto* size = static_cast<HeaderSize*>(data);
    size->width = width;
    size->height = height;
    if (width < 1 || height < 1 || std::int64_t{width} * height > kMaxDecodedPixels) {
        size->refused = true;
        gdk_pixbuf_loader_set_size(loader, 0, 0);
    }
}

struct LoaderUnref {
    void operator()(GdkPixbufLoader* loader) const { g_object_unref(loader); }
};
using Loader = std::unique_ptr<GdkPixbufLoader, LoaderUnref>;

// The picture of a file's bytes, decoded by whichever gdk-pixbuf loader knows its format, its
// size read from its header before it is decoded; null with *why when it cannot be or is
// refused.
Pixbuf decoded(std::string_view data, std::string* why)
{
    // Fed in pieces, so that a picture refused at its header is read no further.
    constexpr std::size_t kPiece = 64 * 1024;
    Loader loader(gdk_pixbuf_loader_new());
    HeaderSize size;
    g_signal_connect(loader.get(), "size-prepared", G_CALLBACK(on_size_prepared), &size);
    GError* error = nullptr;
    bool written = true;
    for (std::size_t at = 0; at < data.size() && written && !size.refused; at += kPiece) {
        const std::string_view piece = data.substr(at, kPiece);
        written = gdk_pixbuf_loader_write(loader.get(),
                                          reinterpret_cast<const guchar*>(piece.data()),
                                          piece.size(), &error) != FALSE;
    }
    const bool closed = gdk_pixbuf_loader_close(loader.get(), written ? &error : nullptr) != FALSE;
    const std::string message =
        error != nullptr && error->message != nullptr ? error->message : "";
    g_clear_error(&error);
    if (size.refused) {
        *why = "a picture of " + std::to_string(size.width) + " x " +
               std::to_string(size.height) + " pixels, more than " +
               std::to_string(kMaxPictureSide) + " x " + std::to_string(kMaxPictureSide) +
               " decoded: left out";
        return nullptr;
    }
    GdkPixbuf* pixbuf = gdk_pixbuf_loader_get_pixbuf(loader.get());
    if (!written || !closed || pixbuf == nullptr) {
        *why = message.empty() ? "no picture that can be read"
                               : "no picture that can be read (" + message + ")";
        return nullptr;
    }
    // The loader owns its picture: a reference of our own outlives it.
    return Pixbuf(GDK_PIXBUF(g_object_ref(pixbuf)));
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
    std::string why;
    const bool file = inside && fs::is_regular_file(path_of(src), code);
    const bool there = file && !picture_png(path_of(src), &why).empty();
    if (file && !there)
        itsRefused.push_back(relative.string() + ": " + why);
    itsKnown.emplace(src, there);
    return there;
}

std::string picture_png(const std::string& path, std::string* why)
{
    std::string unused;
    std::string& reason = why != nullptr ? *why : unused;
    std::error_code code;
    const std::uintmax_t bytes = fs::file_size(path, code);
    if (code) {
        reason = "cannot be read (" + code.message() + ")";
        return {};
    }
    if (bytes > kMaxPictureFileBytes) {
        reason = "a file of " + std::to_string(bytes) + " bytes, more than a picture's " +
                 std::to_string(kMaxPictureFileBytes) + ": left out";
        return {};
    }
    std::ifstream file(path, std::ios::binary);
    std::string data(static_cast<std::size_t>(bytes), '\0');
    if (!file.read(data.data(), static_cast<std::streamsize>(data.size()))) {
        reason = "cannot be read";
        return {};
    }
    return picture_png_of(data, &reason);
}

std::string picture_png_of(std::string_view data, std::string* why)
{
    std::string unused;
    std::string& reason = why != nullptr ? *why : unused;
    Pixbuf pixbuf = decoded(data, &reason);
    if (pixbuf == nullptr)
        return {};
    const auto too_wide = [&] {
        return gdk_pixbuf_get_width(pixbuf.get()) > kMaxPictureSide ||
               gdk_pixbuf_get_height(pixbuf.get()) > kMaxPictureSide;
    };
    std::string png = too_wide() ? std::string() : png_of(pixbuf.get());
    // Too big: drawn at two thirds of its size until it fits.
    while (png.empty() || png.size() > kMaxPictureBytes) {
        const int width = gdk_pixbuf_get_width(pixbuf.get()) * 2 / 3;
        const int height = gdk_pixbuf_get_height(pixbuf.get()) * 2 / 3;
        if (width < 1 || height < 1) {
            reason = "cannot be drawn small enough";
            return {};
        }
        pixbuf.reset(gdk_pixbuf_scale_simple(pixbuf.get(), width, height, GDK_INTERP_BILINEAR));
        if (pixbuf == nullptr) {
            reason = "cannot be drawn smaller";
            return {};
        }
        png = too_wide() ? std::string() : png_of(pixbuf.get());
    }
    return png;
}

} // namespace dictimport
