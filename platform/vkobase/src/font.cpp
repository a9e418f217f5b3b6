// font.cpp: font objects: their attributes, native description and serialised text, the
// window they are bound and mapped to, and the metrics and text widths the drawing code uses.
// Owns every font record; a record is valid from vkov_font_create until vkov_font_destroy or
// the module's reset. A font never owns its window: the window is asked for liveness each use.
#include "vkobase/font.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include <glib.h>

#include "font_face.h"
#include "font_internal.h"
#include "font_shape.h"
#include "live_registry.h"
#include "vkobase/ipa_charset.h"
#include "vkobase/name_text.h"
#include "vkobase/vobj.h"
#include "vkochar/cp1252.h"
#include "vkochar/utf8.h"
#include "window_internal.h"

struct s_fntid {
    std::string family = vkobase::font::kDefaultFamily;
    std::uint32_t style = 0;
    std::int32_t size_pt = vkobase::font::kDefaultSizePt;
    intptr_t app_data = 0;
    WINDOW win = nullptr; // bound window; read only after win_is_live
    bool mapped = false;
    // The font's description: derived from its attributes (built only when asked for: fonts
    // are made and copied for every control), or a text set that does not parse.
    std::string native_desc;   // the text set, or the derived one once built
    bool desc_derived = true;  // the description follows the attributes
    bool desc_built = false;   // native_desc holds the derived description
    bool desc_valid = true;    // false when native_desc was set to a text that does not parse
    std::string mapped_family; // handed out by vkok_font_get_family_mapped
    // The cairo font last used, borrowed from the face cache: valid while cached_generation
    // is the face generation and the attributes are unchanged (their setters clear it).
    cairo_scaled_font_t *cached_font = nullptr;
    std::int32_t cached_dpi = 0;
    std::uint64_t cached_generation = 0;
};

namespace {

constexpr std::uint32_t kStyleMask = VKO_FS_BOLD | VKO_FS_ITALIC | VKO_FS_UNDERLINE;
constexpr std::int32_t kMaxSizePt = 1000;
constexpr std::size_t kMaxFamilyBytes = 255;
constexpr char kDescVersion[] = "01";

struct FontState {
    std::unordered_map<const s_fntid *, std::unique_ptr<s_fntid>> fonts;
};
FontState g_font;

bool is_font(FONT_OBJ font) {
    return vkobase::live_is(font, vkobase::LiveKind::Font);
}

std::string desc_of(const std::string &family, std::uint32_t style, std::int32_t size_pt) {
    return std::string(kDescVersion) + '\\' + family + '\\' + std::to_string(style) + '\\' +
           std::to_string(size_pt) + '\\';
}

void rederive_desc(s_fntid *font) {
    font->cached_font = nullptr;
    font->desc_derived = true;
    font->desc_built = false;
    font->desc_valid = true;
}

const std::string &native_desc_of(s_fntid *font) {
    if (font->desc_derived && !font->desc_built) {
        font->native_desc = desc_of(font->family, font->style, font->size_pt);
        font->desc_built = true;
    }
    return font->native_desc;
}

bool family_acceptable(const char *family) {
    const std::size_t len = std::strlen(family);
    return len > 0 && len <= kMaxFamilyBytes && std::strchr(family, '\\') == nullptr;
}

// A decimal field of 1 to 4 digits, no sign.
bool parse_number(const std::string &field, std::int32_t *value) {
    if (field.empty() || field.size() > 4)
        return false;
    std::int32_t v = 0;
    for (const char c : field) {
        if (c < '0' || c > '9')
            return false;
        v = v * 10 + (c - '0');
    }
    *value = v;
    return true;
}

// Reads "01\family\style\size\": four fields, each ended by a backslash, nothing after the
// last. The family is 1 to 255 bytes; style holds only the bold, italic and underline bits;
// the size is 1 to 1000 points.
bool parse_desc(const char *text, std::string *family, std::uint32_t *style,
                std::int32_t *size_pt) {
    std::string fields[4];
    const char *p = text;
    for (std::string &field : fields) {
        const char *end = std::strchr(p, '\\');
        if (end == nullptr)
            return false;
        field.assign(p, end);
        p = end + 1;
    }
    std::int32_t style_value = 0;
    std::int32_t size_value = 0;
    if (*p != '\0' || fields[0] != kDescVersion || !family_acceptable(fields[1].c_str()) ||
        !parse_number(fields[2], &style_value) || !parse_number(fields[3], &size_value))
        return false;
    if ((static_cast<std::uint32_t>(style_value) & ~kStyleMask) != 0 || size_value < 1 ||
        size_value > kMaxSizePt)
        return false;
    *family = fields[1];
    *style = static_cast<std::uint32_t>(style_value);
    *size_pt = size_value;
    return true;
}

// Copies text into buf (truncated to buf_size - 1 bytes) or, with a null buf, answers text.
char *text_out(const std::string &text, char *buf, int32_t buf_size) {
    if (buf == nullptr)
        return const_cast<char *>(text.c_str()); // the record's own text, read-only to callers
    if (buf_size < 1)
        return nullptr;
    const std::size_t n = std::min(text.size(), static_cast<std::size_t>(buf_size - 1));
    std::memcpy(buf, text.data(), n);
    buf[n] = '\0';
    return buf;
}

bool window_is_live(WINDOW win) {
    return win != nullptr && vkobase::win_is_live(win);
}

bool font_is_mapped(const s_fntid *font) {
    return font->mapped && window_is_live(font->win);
}

// The attributes used for drawing and measuring: a null or dead font is the default font.
struct Attrs {
    std::string family = vkobase::font::kDefaultFamily;
    std::uint32_t style = 0;
    std::int32_t size_pt = vkobase::font::kDefaultSizePt;
};
Attrs attrs_of(FONT_OBJ font) {
    if (!is_font(font))
        return Attrs{};
    return Attrs{font->family, font->style, font->size_pt};
}

cairo_scaled_font_t *scaled_for(const Attrs &attrs, std::int32_t dpi) {
    return vkobase::font::scaled_font(attrs.family, attrs.style,
                                      vkobase::font::pixel_size(attrs.size_pt, dpi));
}

// The font's cairo font at dpi, through the font's own cache: drawing the same font line after
// line asks the face cache once.
cairo_scaled_font_t *scaled_for(FONT_OBJ font, std::int32_t dpi) {
    if (!is_font(font))
        return scaled_for(Attrs{}, dpi);
    const std::uint64_t generation = vkobase::font::face_generation();
    if (font->cached_font == nullptr || font->cached_dpi != dpi ||
        font->cached_generation != generation) {
        font->cached_font = scaled_for(attrs_of(font), dpi);
        font->cached_dpi = dpi;
        font->cached_generation = generation;
    }
    return font->cached_font;
}

// A text as the font layer draws it: its UTF-8, with each marked stretch between the marks,
// which no character of the program's text becomes. marked: the text holds a stretch.
struct Drawn {
    std::string utf8;
    bool marked = false;
};

using vkobase::font::Shaped;

struct ShapeKey {
    const cairo_scaled_font_t *font;
    std::string utf8;
    bool operator==(const ShapeKey &other) const = default;
};

struct ShapeKeyHash {
    std::size_t operator()(const ShapeKey &key) const noexcept {
        return std::hash<std::string>{}(key.utf8) ^ (std::hash<const void *>{}(key.font) << 1);
    }
};

// A text's glyphs are kept with the font and text as the key. Entries and run labels are
// drawn and measured again and again with the same few fonts: looking their glyphs up once
// saves cairo's character-by-character lookup (and the shaping of marked text) on every
// later use.
struct ShapeCache {
    std::unordered_map<ShapeKey, Shaped, ShapeKeyHash> shapes;
    std::uint64_t generation = 0; // the face generation the fonts of the keys belong to
    std::size_t bytes = 0;        // of the texts and glyphs held
};
ShapeCache g_shapes;

// The last text too long for the cache, kept apart until the next one that long is shaped: a
// field that holds a long text measures and draws that one text for each key typed.
struct LongShape {
    ShapeKey key;
    Shaped shape;
    bool held = false;
};
LongShape g_long_shape;

// Bounded by count and by bytes: a cache that grew this large starts again (the texts of one
// screen are far fewer and far shorter). A field that holds a long text is measured anew at
// each key typed, each time a new text: without the byte bound the cache would keep every one.
constexpr std::size_t kMaxShapes = 8192;

std::size_t shape_bytes(const std::string& utf8, const Shaped& shape)
{
    std::size_t bytes = utf8.size() + shape.glyphs.size() * sizeof(cairo_glyph_t);
    for (const vkobase::font::GlyphPiece& piece : shape.pieces)
        bytes +=
            sizeof piece + piece.utf8.size() + piece.clusters.size() * sizeof(cairo_text_cluster_t);
    return bytes;
}

// The glyphs of a drawn text: the program's text character by character in the font asked
// for, each marked stretch shaped.
Shaped shape_of(const vkobase::font::TextFont& font, const Drawn& drawn)
{
    Shaped shape;
    const std::string& utf8 = drawn.utf8;
    if (!drawn.marked) {
        vkobase::font::add_glyphs(&shape, font.scaled, utf8.data(), utf8.size());
        return shape;
    }
    for (std::size_t i = 0; i < utf8.size();) {
        std::size_t begin = utf8.find(vkobase::name_text::kBegin, i);
        if (begin == std::string::npos)
            begin = utf8.size();
        if (begin > i) {
            vkobase::font::GlyphPiece piece;
            piece.first = shape.glyphs.size();
            piece.font = font.scaled;
            vkobase::font::add_glyphs(&shape, font.scaled, utf8.data() + i, begin - i);
            piece.count = shape.glyphs.size() - piece.first;
            shape.pieces.push_back(std::move(piece));
        }
        if (begin == utf8.size())
            break;
        const std::size_t end = utf8.find(vkobase::name_text::kEnd, begin);
        vkobase::font::add_shaped(&shape, font,
                                  std::string_view(utf8).substr(begin + 1, end - begin - 1));
        i = end + 1;
    }
    return shape;
}

// The text's glyphs in font. Which fonts a text's stretches take follows from the font asked
// for and the text, so the two are the key.
const Shaped& shaped(const vkobase::font::TextFont& font, Drawn&& drawn)
{
    const std::uint64_t generation = vkobase::font::face_generation();
    if (g_shapes.generation != generation)
        g_long_shape.held = false;
    if (g_shapes.generation != generation || g_shapes.shapes.size() >= kMaxShapes) {
        g_shapes.shapes.clear();
        g_shapes.bytes = 0;
        g_shapes.generation = generation;
    }
    ShapeKey key{font.scaled, std::move(drawn.utf8)};
    auto it = g_shapes.shapes.find(key);
    if (it != g_shapes.shapes.end())
        return it->second;
    if (g_long_shape.held && g_long_shape.key == key)
        return g_long_shape.shape;
    drawn.utf8 = std::move(key.utf8);
    Shaped shape = shape_of(font, drawn);
    key.utf8 = std::move(drawn.utf8);
    const std::size_t bytes = shape_bytes(key.utf8, shape);
    if (bytes > vkobase::font::kLongestShapeKept) {
        g_long_shape.key = std::move(key);
        g_long_shape.shape = std::move(shape);
        g_long_shape.held = true;
        return g_long_shape.shape;
    }
    if (g_shapes.bytes + bytes > vkobase::font::kShapeCacheBytes) {
        g_shapes.shapes.clear();
        g_shapes.bytes = 0;
    }
    g_shapes.bytes += bytes;
    return g_shapes.shapes.emplace(std::move(key), std::move(shape)).first->second;
}

} // namespace

// ---- Internal interface for the drawing code ---------------------------------------------

namespace vkobase::font {

// The printer's vertical resolution attribute, 300 when unset or out of range, as the print
// windows take it when they are made.
__attribute__((weak)) std::int32_t print_window_dpi(WINDOW) noexcept {
    const intptr_t res = vkok_vobj_get_attr(NULL_WIN, VKO_ATTR_PRINTER_VRES);
    return res > 0 && res <= 4800 ? static_cast<std::int32_t>(res) : 300;
}

std::int32_t window_dpi(WINDOW win) noexcept {
    if (window_is_live(win) && win->type == W_PRINT)
        return print_window_dpi(win);
    return kScreenDpi;
}

Drawn drawn_text(FONT_OBJ font, const char* text, std::int32_t len);

namespace {

// The font a text is drawn in at dpi; where to look for the characters it lacks only for a
// text with a marked stretch (the others never ask).
TextFont text_font(FONT_OBJ font, std::int32_t dpi, bool marked)
{
    TextFont text_font;
    text_font.scaled = scaled_for(font, dpi);
    if (marked) {
        const Attrs attrs = attrs_of(font);
        text_font.family = attrs.family;
        text_font.style = attrs.style;
        text_font.px = pixel_size(attrs.size_pt, dpi);
    }
    return text_font;
}

} // namespace

void show_text(cairo_t *cr, FONT_OBJ font, std::int32_t dpi, double x, double y, const char *text,
               std::int32_t len) noexcept {
    Drawn drawn = drawn_text(font, text, len);
    const TextFont asked = text_font(font, dpi, drawn.marked);
    cairo_set_scaled_font(cr, asked.scaled);
    const Shaped& shape = shaped(asked, std::move(drawn));
    cairo_new_path(cr);
    if (shape.glyphs.empty())
        return;
    static thread_local std::vector<cairo_glyph_t> placed;
    placed = shape.glyphs;
    for (cairo_glyph_t &glyph : placed) {
        glyph.x += x;
        glyph.y += y;
    }
    if (shape.pieces.empty())
        cairo_show_glyphs(cr, placed.data(), static_cast<int>(placed.size()));
    // Each piece in its font, a shaped one with its characters, which a PDF keeps as its text;
    // the font asked for is left on cr.
    for (const GlyphPiece& piece : shape.pieces) {
        cairo_set_scaled_font(cr, piece.font);
        if (piece.utf8.empty())
            cairo_show_glyphs(cr, placed.data() + piece.first, static_cast<int>(piece.count));
        else
            cairo_show_text_glyphs(cr, piece.utf8.data(), static_cast<int>(piece.utf8.size()),
                                   placed.data() + piece.first, static_cast<int>(piece.count),
                                   piece.clusters.data(), static_cast<int>(piece.clusters.size()),
                                   piece.flags);
    }
    cairo_set_scaled_font(cr, asked.scaled);
    const std::uint32_t style = is_font(font) ? font->style : 0;
    if ((style & VKO_FS_UNDERLINE) == 0)
        return;
    const std::int32_t size_pt = is_font(font) ? font->size_pt : kDefaultSizePt;
    const double px = pixel_size(size_pt, dpi);
    const double offset = std::max(1.0, std::round(px / 10.0));
    const double thickness = std::max(1.0, std::round(px / 16.0));
    cairo_rectangle(cr, x, y + offset, std::round(shape.advance), thickness);
    cairo_fill(cr);
}

std::vector<DirectionRun> direction_runs(FONT_OBJ font, std::int32_t dpi, std::string_view utf8)
{
    return direction_runs(text_font(font, dpi, true), utf8);
}

std::int32_t text_width(FONT_OBJ font, std::int32_t dpi, const char *text,
                        std::int32_t len) noexcept {
    Drawn drawn = drawn_text(font, text, len);
    if (drawn.utf8.empty())
        return 0;
    const TextFont asked = text_font(font, dpi, drawn.marked);
    return static_cast<std::int32_t>(std::lround(shaped(asked, std::move(drawn)).advance));
}

std::size_t shape_cache_bytes() noexcept {
    return g_shapes.bytes;
}

Metrics metrics(FONT_OBJ font, std::int32_t dpi) noexcept {
    cairo_font_extents_t extents;
    cairo_scaled_font_extents(scaled_for(font, dpi), &extents);
    Metrics m;
    m.ascent = static_cast<std::int32_t>(std::lround(extents.ascent));
    m.descent = static_cast<std::int32_t>(std::lround(extents.descent));
    const auto height = static_cast<std::int32_t>(std::lround(extents.height));
    m.leading = std::max(0, height - m.ascent - m.descent);
    return m;
}

namespace {

// Bytes of a text of len bytes (-1: up to the terminator), which ends at a terminator
// within len.
std::size_t text_size(const char *text, std::int32_t len) {
    return len < 0 ? std::strlen(text) : strnlen(text, static_cast<std::size_t>(len));
}

// The UTF-8 of each byte of a single-byte code page, worked out once, so that a text is
// turned into UTF-8 with one look-up a byte. Every character of the code pages here is
// below U+10000: three bytes at most. The names' marks stand for nothing: a mark left alone
// (a text cut inside a name) draws nothing.
struct CodePage {
    char utf8[256][3];
    std::uint8_t size[256];
};

template <typename Decode> CodePage code_page_of(Decode decode)
{
    CodePage page{};
    for (unsigned b = 0; b < 256; ++b) {
        std::string one;
        vkochar::utf8::append(one, decode(static_cast<unsigned char>(b)));
        if (one.size() > sizeof page.utf8[b])
            one = "?";
        std::memcpy(page.utf8[b], one.data(), one.size());
        page.size[b] = static_cast<std::uint8_t>(one.size());
    }
    page.size[static_cast<unsigned char>(vkobase::name_text::kBegin)] = 0;
    page.size[static_cast<unsigned char>(vkobase::name_text::kEnd)] = 0;
    return page;
}

// Appends the UTF-8 of size bytes of the code page.
void append_code_page(std::string* out, const char* text, std::size_t size, const CodePage& page)
{
    const std::size_t start = out->size();
    out->resize(start + size * 3);
    char* to = out->data() + start;
    for (std::size_t i = 0; i < size; ++i) {
        const auto b = static_cast<unsigned char>(text[i]);
        if (b < 0x80 && b > vkobase::name_text::kEnd) {
            *to++ = static_cast<char>(b);
            continue;
        }
        std::memcpy(to, page.utf8[b], 3); // within the room made: 3 bytes a byte
        to += page.size[b];
    }
    out->resize(static_cast<std::size_t>(to - out->data()));
}

// The UTF-8 of a marked stretch's bytes: each valid character as it is, U+FFFD for a byte
// that is none, composed (NFC) so that a letter and its combining accent are the one
// character they are.
void append_composed(std::string* out, std::string_view bytes)
{
    std::string name;
    for (std::size_t at = 0; at < bytes.size();) {
        const std::size_t n = vkochar::utf8::decode(bytes, at).length;
        if (n == 0) {
            vkochar::utf8::append(name, U'\uFFFD');
            ++at;
            continue;
        }
        name.append(bytes.substr(at, n));
        at += n;
    }
    gchar* composed =
        g_utf8_normalize(name.data(), static_cast<gssize>(name.size()), G_NORMALIZE_NFC);
    if (composed != nullptr) {
        out->append(composed);
        g_free(composed);
    }
}

// What becomes of a marked stretch's marks in a text turned into UTF-8.
enum class Marks {
    kKept,     // kept round it, to be shaped on its own
    kDropped,  // left out (the clipboard: the text as it reads)
    kIsolated, // each stretch in a first-strong isolate (U+2068 ... U+2069): a title, which
               // another program orders as one paragraph, so that the direction controls of
               // a name or a word reach no further than it
};

// The text of size bytes as drawn: the code page's characters, but the bytes of a marked
// stretch (vkobase/name_text.h) as the characters they are, its marks as marks says.
Drawn decoded(const char* text, std::size_t size, const CodePage& page, Marks marks)
{
    Drawn drawn;
    drawn.marked = marks == Marks::kKept;
    const std::string_view bytes(text, size);
    for (std::size_t i = 0; i < size;) {
        std::size_t begin = bytes.find(vkobase::name_text::kBegin, i);
        if (begin == std::string_view::npos)
            begin = size;
        append_code_page(&drawn.utf8, text + i, begin - i, page);
        if (begin == size)
            break;
        std::size_t end = bytes.find(vkobase::name_text::kEnd, begin + 1);
        if (end == std::string_view::npos)
            end = size;
        if (marks == Marks::kKept)
            drawn.utf8 += vkobase::name_text::kBegin;
        if (marks == Marks::kIsolated)
            drawn.utf8 += "\u2068";
        append_composed(&drawn.utf8, bytes.substr(begin + 1, end - begin - 1));
        if (marks == Marks::kKept)
            drawn.utf8 += vkobase::name_text::kEnd;
        if (marks == Marks::kIsolated)
            drawn.utf8 += "\u2069";
        i = end + 1;
    }
    return drawn;
}

// The dictionary's phonetic family, compared without regard to case as family names are.
bool is_phonetic_family(const std::string &family) {
    static constexpr char kPhoneticFamily[] = "dorvaneipa";
    return family.size() == std::strlen(kPhoneticFamily) &&
           std::equal(family.begin(), family.end(), kPhoneticFamily, [](char a, char b) {
               return (a >= 'A' && a <= 'Z' ? a - 'A' + 'a' : a) == b;
           });
}

const CodePage& cp1252_page()
{
    static const CodePage page = code_page_of(
        [](unsigned char b) -> char32_t { return vkochar::cp1252::to_unicode(b); });
    return page;
}

const CodePage& ipa_page()
{
    static const CodePage page = code_page_of(vkobase::ipa::ipa_character);
    return page;
}

// The text of len bytes (-1: up to the terminator) of the code page as drawn, its marked
// stretches' marks as marks says. Only a text that holds a mark takes the slower way through
// stretches: the others are turned into UTF-8 byte by byte.
Drawn drawn_of(const char* text, std::int32_t len, const CodePage& page, Marks marks)
{
    Drawn drawn;
    if (text == nullptr)
        return drawn;
    const std::size_t size = text_size(text, len);
    if (std::memchr(text, vkobase::name_text::kBegin, size) == nullptr)
        append_code_page(&drawn.utf8, text, size, page);
    else
        drawn = decoded(text, size, page, marks);
    return drawn;
}

const CodePage& page_of(FONT_OBJ font)
{
    return is_font(font) && is_phonetic_family(font->family) ? ipa_page() : cp1252_page();
}

} // namespace

Drawn drawn_text(FONT_OBJ font, const char* text, std::int32_t len)
{
    return drawn_of(text, len, page_of(font), Marks::kKept);
}

std::string to_utf8(const char *text, std::int32_t len) {
    return drawn_of(text, len, cp1252_page(), Marks::kDropped).utf8;
}

std::string title_to_utf8(const char *text, std::int32_t len) {
    return drawn_of(text, len, cp1252_page(), Marks::kIsolated).utf8;
}

std::string text_to_utf8(FONT_OBJ font, const char *text, std::int32_t len) {
    return drawn_of(text, len, page_of(font), Marks::kDropped).utf8;
}

std::string describe(FONT_OBJ font) {
    const Attrs attrs = attrs_of(font);
    return attrs.family + ' ' + std::to_string(attrs.style) + ' ' + std::to_string(attrs.size_pt);
}

FONT_OBJ duplicate(FONT_OBJ font) noexcept {
    FONT_OBJ copy = vkov_font_create();
    if (copy != nullptr)
        vkov_font_copy(copy, font, VKO_FONT_PART_ALL);
    return copy;
}

bool is_mapped_copy(FONT_OBJ copy, FONT_OBJ font, WINDOW win) noexcept {
    if (!is_font(copy) || !is_font(font) || copy->win != win || !copy->mapped)
        return false;
    return copy->family == font->family && copy->style == font->style &&
           copy->size_pt == font->size_pt && copy->app_data == font->app_data &&
           copy->desc_derived == font->desc_derived &&
           (font->desc_derived ||
            (copy->native_desc == font->native_desc && copy->desc_valid == font->desc_valid));
}

bool replace_owned(FONT_OBJ *owned, FONT_OBJ font) noexcept {
    FONT_OBJ copy = nullptr;
    if (font != nullptr) {
        copy = duplicate(font);
        if (copy == nullptr)
            return false;
    }
    if (*owned != nullptr)
        vkov_font_destroy(*owned);
    *owned = copy;
    return true;
}

} // namespace vkobase::font

// ---- Public interface --------------------------------------------------------------------

extern "C" {

FONT_OBJ vkov_font_create(void) noexcept {
    vkobase::font::prepare_fonts();
    auto font = std::make_unique<s_fntid>();
    rederive_desc(font.get());
    FONT_OBJ handle = font.get();
    g_font.fonts.emplace(handle, std::move(font));
    vkobase::live_add(handle, vkobase::LiveKind::Font);
    return handle;
}

void vkov_font_destroy(FONT_OBJ font) noexcept {
    if (!is_font(font))
        return;
    vkobase::live_remove(font);
    g_font.fonts.erase(font);
}

BOOLEAN vkov_font_is_valid(FONT_OBJ font) noexcept {
    return is_font(font) ? TRUE : FALSE;
}

void vkov_font_copy(FONT_OBJ dst, FONT_OBJ src, int32_t part_mask) noexcept {
    if (!is_font(dst) || !is_font(src) || dst == src)
        return;
    const auto parts = static_cast<std::uint32_t>(part_mask);
    const bool attrs =
        (parts & (VKO_FONT_PART_FAMILY | VKO_FONT_PART_STYLE | VKO_FONT_PART_SIZE)) != 0;
    if ((parts & VKO_FONT_PART_FAMILY) != 0)
        dst->family = src->family;
    if ((parts & VKO_FONT_PART_STYLE) != 0)
        dst->style = src->style;
    if ((parts & VKO_FONT_PART_SIZE) != 0)
        dst->size_pt = src->size_pt;
    if (attrs)
        rederive_desc(dst);
    // The description carries the attributes it names, as setting it would; one derived from
    // the attributes gives them as they are.
    if ((parts & VKO_FONT_PART_NATIVE_DESC) != 0) {
        if (src->desc_derived) {
            dst->family = src->family;
            dst->style = src->style;
            dst->size_pt = src->size_pt;
            rederive_desc(dst);
        } else {
            vkov_font_set_native_desc(dst, src->native_desc.c_str());
        }
    }
    if ((parts & VKO_FONT_PART_APP_DATA) != 0)
        dst->app_data = src->app_data;
    if ((parts & VKO_FONT_PART_WIN) != 0) {
        dst->win = src->win;
        dst->mapped = src->mapped;
    }
}

intptr_t vkov_font_get_app_data(FONT_OBJ font) noexcept {
    return is_font(font) ? font->app_data : 0;
}

void vkov_font_set_app_data(FONT_OBJ font, intptr_t data) noexcept {
    if (is_font(font))
        font->app_data = data;
}

int32_t vkov_font_get_size(FONT_OBJ font) noexcept {
    return is_font(font) ? font->size_pt : 0;
}

void vkov_font_set_size(FONT_OBJ font, int32_t size_pt) noexcept {
    if (!is_font(font) || size_pt < 1 || size_pt > kMaxSizePt)
        return;
    font->size_pt = size_pt;
    rederive_desc(font);
}

uint32_t vkov_font_get_style(FONT_OBJ font) noexcept {
    return is_font(font) ? font->style : 0;
}

// Bits other than bold, italic and underline mean nothing here and are dropped.
void vkov_font_set_style(FONT_OBJ font, uint32_t style) noexcept {
    if (!is_font(font))
        return;
    font->style = style & kStyleMask;
    rederive_desc(font);
}

char *vkov_font_get_family(FONT_OBJ font, char *buf, int32_t buf_size) noexcept {
    return is_font(font) ? text_out(font->family, buf, buf_size) : nullptr;
}

// An empty family, one with a backslash (it could not be described) or one longer than 255
// bytes is ignored.
void vkov_font_set_family(FONT_OBJ font, const char *family) noexcept {
    if (!is_font(font) || family == nullptr || !family_acceptable(family))
        return;
    font->family = family;
    rederive_desc(font);
}

char *vkov_font_get_native_desc(FONT_OBJ font, char *buf, int32_t buf_size) noexcept {
    return is_font(font) ? text_out(native_desc_of(font), buf, buf_size) : nullptr;
}

void vkov_font_set_native_desc(FONT_OBJ font, const char *desc) noexcept {
    if (!is_font(font) || desc == nullptr)
        return;
    std::string family;
    std::uint32_t style = 0;
    std::int32_t size_pt = 0;
    if (parse_desc(desc, &family, &style, &size_pt)) {
        font->family = family;
        font->style = style;
        font->size_pt = size_pt;
        rederive_desc(font);
        return;
    }
    // Kept as given so that the caller can ask whether it was valid; the empty text is a
    // font without a description.
    font->native_desc = desc;
    font->desc_derived = false;
    font->desc_built = false;
    font->desc_valid = desc[0] == '\0';
}

BOOLEAN vkov_font_has_valid_native_desc(FONT_OBJ font) noexcept {
    return is_font(font) && font->desc_valid && (font->desc_derived || !font->native_desc.empty())
               ? TRUE
               : FALSE;
}

WINDOW vkov_font_get_win(FONT_OBJ font) noexcept {
    return is_font(font) && window_is_live(font->win) ? font->win : nullptr;
}

// Binds the font to a window without mapping it; a null or dead window unbinds it.
void vkov_font_set_win(FONT_OBJ font, WINDOW win) noexcept {
    if (!is_font(font))
        return;
    font->win = window_is_live(win) ? win : nullptr;
    if (font->win == nullptr)
        font->mapped = false;
}

BOOLEAN vkov_font_is_mapped(FONT_OBJ font) noexcept {
    return is_font(font) && font_is_mapped(font) ? TRUE : FALSE;
}

void vkov_font_map(FONT_OBJ font, WINDOW win) noexcept {
    if (!is_font(font) || !window_is_live(win) || (win->flags & VKO_WF_DRAWABLE_MASK) == 0)
        return;
    font->win = win;
    font->mapped = true;
}

// Maps the font to the window it is bound to.
void vkov_font_map_using_default(FONT_OBJ font) noexcept {
    if (is_font(font) && window_is_live(font->win))
        font->mapped = true;
}

void vkov_font_unmap(FONT_OBJ font) noexcept {
    if (is_font(font))
        font->mapped = false;
}

// With a null buf: the bytes needed, terminator included. Otherwise the bytes written,
// terminator included, or 0 (and an empty buf) when they do not fit in buf_size.
int32_t vkov_font_serialize(FONT_OBJ font, char *buf, int32_t buf_size) noexcept {
    if (!is_font(font))
        return 0;
    const std::string text = desc_of(font->family, font->style, font->size_pt);
    const auto needed = static_cast<int32_t>(text.size() + 1);
    if (buf == nullptr)
        return needed;
    if (buf_size < needed) {
        if (buf_size > 0)
            buf[0] = '\0';
        return 0;
    }
    std::memcpy(buf, text.c_str(), text.size() + 1);
    return needed;
}

// A text that does not parse leaves the font unchanged.
BOOLEAN vkov_font_deserialize(FONT_OBJ font, const char *text) noexcept {
    if (!is_font(font) || text == nullptr)
        return FALSE;
    std::string family;
    std::uint32_t style = 0;
    std::int32_t size_pt = 0;
    if (!parse_desc(text, &family, &style, &size_pt))
        return FALSE;
    font->family = family;
    font->style = style;
    font->size_pt = size_pt;
    rederive_desc(font);
    return TRUE;
}

int32_t vkok_font_get_size_mapped(FONT_OBJ font) noexcept {
    return is_font(font) && font_is_mapped(font) ? font->size_pt : 0;
}

uint32_t vkok_font_get_style_mapped(FONT_OBJ font) noexcept {
    if (!is_font(font) || !font_is_mapped(font))
        return 0;
    return vkobase::font::mapped_face(font->family, font->style).style;
}

char *vkok_font_get_family_mapped(FONT_OBJ font, char *buf, int32_t buf_size) noexcept {
    if (!is_font(font) || !font_is_mapped(font))
        return nullptr;
    font->mapped_family = vkobase::font::mapped_face(font->family, font->style).family;
    return text_out(font->mapped_family, buf, buf_size);
}

BOOLEAN vkok_font_is_print(FONT_OBJ font) noexcept {
    return is_font(font) && font_is_mapped(font) && font->win->type == W_PRINT ? TRUE : FALSE;
}

// Every face is an outline face.
BOOLEAN vkok_font_is_scalable(FONT_OBJ font) noexcept {
    return is_font(font) && font_is_mapped(font) ? TRUE : FALSE;
}

// Metrics at the resolution of the window the font is bound to (the screen's when it has
// none). Null out-parameters are skipped.
void vkok_font_get_metrics(FONT_OBJ font, int32_t *leading, int32_t *ascent,
                           int32_t *descent) noexcept {
    if (!is_font(font))
        return;
    const vkobase::font::Metrics m =
        vkobase::font::metrics(font, vkobase::font::window_dpi(vkov_font_get_win(font)));
    if (leading != nullptr)
        *leading = m.leading;
    if (ascent != nullptr)
        *ascent = m.ascent;
    if (descent != nullptr)
        *descent = m.descent;
}

BOOLEAN vkov_font_add_family_mapping(const char *family, const char *face_family) noexcept {
    return vkobase::font::add_mapping(family, face_family) ? TRUE : FALSE;
}

} // extern "C"

void vkobase_reset_font() noexcept {
    for (const auto &[handle, font] : g_font.fonts)
        vkobase::live_remove(handle);
    g_font.fonts.clear();
    g_shapes = ShapeCache{};
    g_long_shape = LongShape{};
    vkobase::font::reset_shaping();
    vkobase::font::reset_faces();
}
