// face_text.h: text drawn straight by cairo in an installed face, the reference a test holds
// the library's drawing to: the first file fontconfig matches for family, at the boxes' size
// (13 px: 10 points on a 96 dpi screen) with the hinting the library asks for, black on the
// colour back, from (4, 25) of a 400 x 40 picture.
#pragma once

#include <cairo-ft.h>
#include <cairo.h>
#include <fontconfig/fontconfig.h>

#include <cstdint>
#include <string>

namespace vkotest {

// The picture of utf8; the caller destroys it.
inline cairo_surface_t* face_text_image(const std::string& utf8, const char* family,
                                        std::uint32_t back)
{
    FcInit();
    FcPattern* want = FcNameParse(reinterpret_cast<const FcChar8*>(family));
    FcConfigSubstitute(nullptr, want, FcMatchPattern);
    FcDefaultSubstitute(want);
    FcResult result = FcResultNoMatch;
    FcPattern* match = FcFontMatch(nullptr, want, &result);
    FcPatternDestroy(want);
    FcChar8* file = nullptr;
    FcPatternGetString(match, FC_FILE, 0, &file);
    FcPattern* exact = FcPatternCreate();
    FcPatternAddString(exact, FC_FILE, file);
    FcPatternAddInteger(exact, FC_INDEX, 0);
    FcPatternDestroy(match);
    cairo_font_face_t* face = cairo_ft_font_face_create_for_pattern(exact);
    FcPatternDestroy(exact);
    cairo_surface_t* image = cairo_image_surface_create(CAIRO_FORMAT_RGB24, 400, 40);
    cairo_t* cr = cairo_create(image);
    cairo_set_source_rgb(cr, ((back >> 16) & 0xFF) / 255.0, ((back >> 8) & 0xFF) / 255.0,
                         (back & 0xFF) / 255.0);
    cairo_paint(cr);
    cairo_set_source_rgb(cr, 0, 0, 0);
    cairo_set_font_face(cr, face);
    cairo_set_font_size(cr, 13);
    cairo_font_options_t* options = cairo_font_options_create();
    cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_ON);
    cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_SLIGHT);
    cairo_font_options_set_antialias(options, CAIRO_ANTIALIAS_GRAY);
    cairo_set_font_options(cr, options);
    cairo_font_options_destroy(options);
    cairo_move_to(cr, 4, 25);
    cairo_show_text(cr, utf8.c_str());
    cairo_destroy(cr);
    cairo_font_face_destroy(face);
    cairo_surface_flush(image);
    return image;
}

} // namespace vkotest
