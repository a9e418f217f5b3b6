// font_face.cpp: the faces behind font objects: the table that maps the library's family
// names to installed faces through fontconfig, a cache of cairo fonts keyed by face, style and
// pixel size, the faces that draw the characters of marked text a family's face lacks, and the
// test font, a cairo user font whose every glyph is a box of fixed size.
// Cached cairo objects are owned here and live until reset_faces.
#include "font_face.h"

#include <cairo-ft.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <string>
#include <tuple>
#include <utility>
#include <vector>
#include <new>

#include "font_config.h"
#include "vkobase/font.h"

namespace vkobase::font {
namespace {

// The built-in table: the families the program names, and the dictionary's own families.
// Every other family falls on kFallbackFace. The system font (controls, menus, dialogs) is
// Liberation Sans, which has the widths of the narrow sans-serif faces the program's forms
// were laid out for; DejaVu Sans is a sixth wider and cuts the titles of tight buttons.
struct BuiltinMapping {
    const char *family;
    const char *face;
};
// clang-format off
constexpr BuiltinMapping kBuiltinMappings[] = {
    {"courier",               "DejaVu Sans Mono"},
    {"helvetica",             "Liberation Sans"},
    {"system",                "Liberation Sans"},
    {"times",                 "DejaVu Serif"},
    {"DorvaneRegular",        "DejaVu Serif"},
    {"DorvaneExt",            "DejaVu Serif"},
    {"DorvaneIPA",            "DejaVu Sans"},
    {"Dorvane KestleSpecial", "DejaVu Sans"},
};
// clang-format on
constexpr char kFallbackFace[] = "DejaVu Sans";

// Test font geometry in ems: every glyph advances half an em; every glyph but the space is
// a filled box from the baseline up to the ascent, three quarters of the advance wide.
constexpr double kTestAscent = 0.75;
constexpr double kTestDescent = 0.25;
constexpr double kTestAdvance = 0.5;
constexpr double kTestBoxWidth = 0.375;

struct Mapping {
    std::string family; // as the program gave it
    std::string face;   // installed face family, or the test family
};

struct Face {
    cairo_font_face_t *face = nullptr; // owned
    std::string family;                // as installed
    std::uint32_t style = 0;           // the face's own bold and italic bits
};

using FaceKey = std::tuple<std::string, std::uint32_t>;                 // face family, style
using ScaledKey = std::tuple<std::string, std::uint32_t, std::int32_t>; // ... and pixels

// The installed faces in fontconfig's order of nearness to a face family and style, for the
// characters its own face lacks.
struct Sorted {
    FcPattern* pattern = nullptr; // the pattern asked for, owned
    FcFontSet* faces = nullptr;   // owned; null when fontconfig has none
};
using FallbackKey = std::tuple<std::string, std::uint32_t, std::int32_t, char32_t>;

struct FaceState {
    std::map<std::string, Mapping> mappings; // keyed by the lower-case family
    std::vector<std::string> offered;        // rebuilt when the table changes
    std::map<FaceKey, Face> faces;
    std::map<ScaledKey, cairo_scaled_font_t *> scaled; // owned
    std::map<FaceKey, Sorted> sorted;                  // by face family and style
    std::map<std::string, cairo_font_face_t*> fallback_faces; // by file and index, owned
    std::map<std::pair<std::string, std::int32_t>, cairo_scaled_font_t*>
        fallback_scaled;                                     // by file, index and pixels, owned
    std::map<FallbackKey, cairo_scaled_font_t*> fallback_of; // borrowed from fallback_scaled
    bool table_ready = false;
};
FaceState g_faces;
// Kept apart from the state so that it keeps counting up across resets.
std::uint64_t g_generation = 1;

std::string lower(const std::string &text) {
    std::string out = text;
    std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) {
        return static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    });
    return out;
}

void rebuild_offered() {
    g_faces.offered.clear();
    for (const auto &[key, mapping] : g_faces.mappings) {
        if (key != VKO_FONT_TEST_FAMILY)
            g_faces.offered.push_back(mapping.family);
    }
}

void ensure_table() {
    if (g_faces.table_ready)
        return;
    for (const BuiltinMapping &m : kBuiltinMappings)
        g_faces.mappings[lower(m.family)] = Mapping{m.family, m.face};
    g_faces.mappings[VKO_FONT_TEST_FAMILY] = Mapping{VKO_FONT_TEST_FAMILY, VKO_FONT_TEST_FAMILY};
    rebuild_offered();
    g_faces.table_ready = true;
}

const std::string &face_family_of(const std::string &family) {
    static const std::string fallback = kFallbackFace;
    ensure_table();
    const auto it = g_faces.mappings.find(lower(family));
    return it == g_faces.mappings.end() ? fallback : it->second.face;
}

cairo_status_t test_font_init(cairo_scaled_font_t *, cairo_t *, cairo_font_extents_t *extents) {
    extents->ascent = kTestAscent;
    extents->descent = kTestDescent;
    extents->height = kTestAscent + kTestDescent;
    extents->max_x_advance = kTestAdvance;
    extents->max_y_advance = 0.0;
    return CAIRO_STATUS_SUCCESS;
}

// Glyph indices are the Unicode characters (the user font has no mapping callback).
cairo_status_t test_font_render(cairo_scaled_font_t *, unsigned long glyph, cairo_t *cr,
                                cairo_text_extents_t *extents) {
    extents->x_advance = kTestAdvance;
    if (glyph != ' ') {
        cairo_rectangle(cr, 0.0, -kTestAscent, kTestBoxWidth, kTestAscent);
        cairo_fill(cr);
    }
    return CAIRO_STATUS_SUCCESS;
}

Face make_test_face(std::uint32_t style) {
    Face face;
    face.face = cairo_user_font_face_create();
    cairo_user_font_face_set_init_func(face.face, test_font_init);
    cairo_user_font_face_set_render_glyph_func(face.face, test_font_render);
    face.family = VKO_FONT_TEST_FAMILY;
    face.style = style;
    return face;
}

// Asks fontconfig for the installed face nearest to the family and style.
Face make_installed_face(const std::string &face_family, std::uint32_t style) {
    Face face;
    FcPattern *pattern = FcPatternCreate();
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8 *>(face_family.c_str()));
    FcPatternAddInteger(pattern, FC_WEIGHT,
                        (style & VKO_FS_BOLD) != 0 ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
    FcPatternAddInteger(pattern, FC_SLANT,
                        (style & VKO_FS_ITALIC) != 0 ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
    FcConfigSubstitute(font_config(), pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcPattern *match = FcFontMatch(font_config(), pattern, &result);
    FcPatternDestroy(pattern);
    if (match == nullptr) {
        // No font configuration at all: cairo's own choice still draws something.
        face.face = cairo_toy_font_face_create(
            "sans",
            (style & VKO_FS_ITALIC) != 0 ? CAIRO_FONT_SLANT_ITALIC : CAIRO_FONT_SLANT_NORMAL,
            (style & VKO_FS_BOLD) != 0 ? CAIRO_FONT_WEIGHT_BOLD : CAIRO_FONT_WEIGHT_NORMAL);
        face.family = face_family;
        face.style = style;
        return face;
    }
    FcChar8 *name = nullptr;
    face.family = FcPatternGetString(match, FC_FAMILY, 0, &name) == FcResultMatch
                      ? reinterpret_cast<const char *>(name)
                      : face_family;
    int weight = FC_WEIGHT_REGULAR;
    int slant = FC_SLANT_ROMAN;
    FcPatternGetInteger(match, FC_WEIGHT, 0, &weight);
    FcPatternGetInteger(match, FC_SLANT, 0, &slant);
    constexpr auto kBold = static_cast<std::uint32_t>(VKO_FS_BOLD);
    constexpr auto kItalic = static_cast<std::uint32_t>(VKO_FS_ITALIC);
    face.style = (weight >= FC_WEIGHT_BOLD ? kBold : 0u) | (slant != FC_SLANT_ROMAN ? kItalic : 0u);
    face.face = cairo_ft_font_face_create_for_pattern(match); // takes its own reference
    FcPatternDestroy(match);
    return face;
}

const Face &face_for(const std::string &family, std::uint32_t style) {
    const std::string &face_family = face_family_of(family);
    const FaceKey key{face_family, style & kFaceStyleMask};
    auto it = g_faces.faces.find(key);
    if (it != g_faces.faces.end())
        return it->second;
    Face face = face_family == VKO_FONT_TEST_FAMILY
                    ? make_test_face(style & kFaceStyleMask)
                    : make_installed_face(face_family, style & kFaceStyleMask);
    return g_faces.faces.emplace(key, std::move(face)).first->second;
}

} // namespace

void prepare_fonts() noexcept {
    font_config();
}

std::int32_t pixel_size(std::int32_t size_pt, std::int32_t dpi) noexcept {
    const long px = std::lround(static_cast<double>(size_pt) * dpi / 72.0);
    return static_cast<std::int32_t>(std::clamp(px, 1L, 4096L));
}

namespace {

// The last few fonts asked for by the family name as given: text drawn run by run switches
// among a handful of fonts, and each switch would otherwise map the family name and search
// two tables. Valid for one face generation.
struct RecentScaled {
    std::string family;
    std::uint32_t style = 0;
    std::int32_t px = 0;
    std::uint64_t generation = 0;
    cairo_scaled_font_t *scaled = nullptr; // borrowed from the face state
};
std::array<RecentScaled, 8> g_recent_scaled;
std::size_t g_recent_next = 0;

cairo_scaled_font_t *recent_scaled(const std::string &family, std::uint32_t style,
                                   std::int32_t px) noexcept {
    for (const RecentScaled &r : g_recent_scaled)
        if (r.scaled != nullptr && r.generation == g_generation && r.px == px &&
            r.style == style && r.family == family)
            return r.scaled;
    return nullptr;
}

void remember_scaled(const std::string &family, std::uint32_t style, std::int32_t px,
                     cairo_scaled_font_t *scaled) {
    RecentScaled &slot = g_recent_scaled[g_recent_next];
    g_recent_next = (g_recent_next + 1) % g_recent_scaled.size();
    slot = RecentScaled{family, style, px, g_generation, scaled};
}

// A new cairo font of the face at px pixels, with the options every font here has.
cairo_scaled_font_t* new_scaled(cairo_font_face_t* face, std::int32_t px) noexcept
{
    cairo_matrix_t font_matrix;
    cairo_matrix_init_scale(&font_matrix, px, px);
    cairo_matrix_t ctm;
    cairo_matrix_init_identity(&ctm);
    // Every option is fixed, so the font measured here is exactly the font drawn on any
    // surface: advances are whole pixels and hinting never moves glyphs sideways.
    cairo_font_options_t *options = cairo_font_options_create();
    cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_ON);
    cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_SLIGHT);
    cairo_font_options_set_antialias(options, CAIRO_ANTIALIAS_GRAY);
    cairo_scaled_font_t* scaled = cairo_scaled_font_create(face, &font_matrix, &ctm, options);
    cairo_font_options_destroy(options);
    return scaled;
}

cairo_scaled_font_t* scaled_font_of(const std::string& family, std::uint32_t style,
                                    std::int32_t px) noexcept
{
    const Face& face = face_for(family, style);
    const ScaledKey key{face_family_of(family), style & kFaceStyleMask, px};
    auto it = g_faces.scaled.find(key);
    if (it != g_faces.scaled.end())
        return it->second;
    cairo_scaled_font_t* scaled = new_scaled(face.face, px);
    g_faces.scaled.emplace(key, scaled);
    return scaled;
}

// The installed faces sorted by nearness to a face family and style, made once.
const Sorted& sorted_faces(const std::string& face_family, std::uint32_t style)
{
    const FaceKey key{face_family, style};
    auto it = g_faces.sorted.find(key);
    if (it != g_faces.sorted.end())
        return it->second;
    Sorted sorted;
    sorted.pattern = FcPatternCreate();
    FcPatternAddString(sorted.pattern, FC_FAMILY,
                       reinterpret_cast<const FcChar8*>(face_family.c_str()));
    FcPatternAddInteger(sorted.pattern, FC_WEIGHT,
                        (style & VKO_FS_BOLD) != 0 ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
    FcPatternAddInteger(sorted.pattern, FC_SLANT,
                        (style & VKO_FS_ITALIC) != 0 ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
    FcConfigSubstitute(font_config(), sorted.pattern, FcMatchPattern);
    FcDefaultSubstitute(sorted.pattern);
    FcResult result = FcResultNoMatch;
    sorted.faces = FcFontSort(font_config(), sorted.pattern, FcFalse, nullptr, &result);
    return g_faces.sorted.emplace(key, sorted).first->second;
}

// The cairo font at px of the first face in sorted that has u, null when none has it.
cairo_scaled_font_t* first_with(const Sorted& sorted, std::int32_t px, char32_t u)
{
    for (int i = 0; sorted.faces != nullptr && i < sorted.faces->nfont; ++i) {
        FcPattern* candidate = sorted.faces->fonts[i];
        FcCharSet* charset = nullptr;
        FcChar8* file = nullptr;
        int index = 0;
        if (FcPatternGetCharSet(candidate, FC_CHARSET, 0, &charset) != FcResultMatch ||
            FcCharSetHasChar(charset, u) == FcFalse ||
            FcPatternGetString(candidate, FC_FILE, 0, &file) != FcResultMatch)
            continue;
        FcPatternGetInteger(candidate, FC_INDEX, 0, &index);
        const std::string face_key =
            reinterpret_cast<const char*>(file) + ('#' + std::to_string(index));
        const auto scaled_key = std::make_pair(face_key, px);
        if (const auto known = g_faces.fallback_scaled.find(scaled_key);
            known != g_faces.fallback_scaled.end())
            return known->second;
        cairo_font_face_t*& face = g_faces.fallback_faces[face_key];
        if (face == nullptr) {
            FcPattern* prepared = FcFontRenderPrepare(font_config(), sorted.pattern, candidate);
            if (prepared == nullptr)
                continue;
            face = cairo_ft_font_face_create_for_pattern(prepared); // takes its own reference
            FcPatternDestroy(prepared);
        }
        cairo_scaled_font_t* scaled = new_scaled(face, px);
        g_faces.fallback_scaled.emplace(scaled_key, scaled);
        return scaled;
    }
    return nullptr;
}

} // namespace

cairo_scaled_font_t *scaled_font(const std::string &family, std::uint32_t style,
                                 std::int32_t px) noexcept {
    if (cairo_scaled_font_t *known = recent_scaled(family, style, px))
        return known;
    cairo_scaled_font_t *scaled = scaled_font_of(family, style, px);
    try {
        remember_scaled(family, style, px, scaled);
    } catch (const std::bad_alloc&) {
        // Out of memory: the font is not cached, and is made again when next asked for.
    }
    return scaled;
}

cairo_scaled_font_t* fallback_font(const std::string& family, std::uint32_t style, std::int32_t px,
                                   char32_t u) noexcept
{
    const std::string& face_family = face_family_of(family);
    if (face_family == VKO_FONT_TEST_FAMILY || font_config() == nullptr)
        return nullptr;
    try {
        // A page of Japanese asks for a few thousand characters; more than a screen holds
        // start again.
        if (g_faces.fallback_of.size() > 16384)
            g_faces.fallback_of.clear();
        const FallbackKey key{face_family, style & kFaceStyleMask, px, u};
        if (const auto known = g_faces.fallback_of.find(key); known != g_faces.fallback_of.end())
            return known->second;
        cairo_scaled_font_t* scaled =
            first_with(sorted_faces(face_family, style & kFaceStyleMask), px, u);
        g_faces.fallback_of.emplace(key, scaled);
        return scaled;
    } catch (...) {
        return nullptr;
    }
}

std::uint64_t face_generation() noexcept {
    return g_generation;
}

MappedFace mapped_face(const std::string &family, std::uint32_t style) noexcept {
    const Face &face = face_for(family, style);
    return MappedFace{face.family, face.style | (style & VKO_FS_UNDERLINE)};
}

const std::vector<std::string> &offered_families() noexcept {
    ensure_table();
    return g_faces.offered;
}

bool is_offered(const char *family) noexcept {
    if (family == nullptr)
        return false;
    ensure_table();
    const std::string key = lower(family);
    return key != VKO_FONT_TEST_FAMILY && g_faces.mappings.count(key) != 0;
}

bool add_mapping(const char *family, const char *face_family) noexcept {
    if (family == nullptr || face_family == nullptr || family[0] == '\0' || face_family[0] == '\0')
        return false;
    ensure_table();
    const std::string key = lower(family);
    const std::string face = lower(face_family) == VKO_FONT_TEST_FAMILY
                                 ? std::string(VKO_FONT_TEST_FAMILY)
                                 : std::string(face_family);
    g_faces.mappings[key] = Mapping{family, face};
    rebuild_offered();
    ++g_generation;
    return true;
}

void reset_faces() noexcept {
    for (auto &[key, scaled] : g_faces.scaled)
        cairo_scaled_font_destroy(scaled);
    for (auto& [key, scaled] : g_faces.fallback_scaled)
        cairo_scaled_font_destroy(scaled);
    for (auto& [key, face] : g_faces.fallback_faces)
        if (face != nullptr)
            cairo_font_face_destroy(face);
    for (auto& [key, sorted] : g_faces.sorted) {
        if (sorted.faces != nullptr)
            FcFontSetDestroy(sorted.faces);
        FcPatternDestroy(sorted.pattern);
    }
    for (auto &[key, face] : g_faces.faces)
        cairo_font_face_destroy(face.face);
    g_faces = FaceState{};
    ++g_generation;
}

} // namespace vkobase::font
