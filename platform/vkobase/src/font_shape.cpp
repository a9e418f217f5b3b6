// font_shape.cpp: glyphs of texts. The program's text is looked up character by character; a
// marked stretch is split into runs of one direction (FriBidi), one script and one font, each
// run shaped by HarfBuzz over the FreeType face of its cairo font, and the runs put in the
// order they are drawn from left to right.
#include "font_shape.h"

#include <cairo-ft.h>
#include <fribidi.h>
#include <glib.h>
#include <hb-ft.h>
#include <hb.h>

#include <algorithm>
#include <cmath>
#include <numeric>
#include <unordered_map>

#include "font_face.h"
#include "vkochar/utf8.h"

namespace vkobase::font {
namespace {

// Whether the cairo font has a glyph of its own for u (cairo gives a missing character the
// font's glyph 0). Asked once per font and character.
bool has_glyph(cairo_scaled_font_t* scaled, char32_t u)
{
    struct Key {
        const cairo_scaled_font_t* font;
        char32_t u;
        bool operator==(const Key& other) const = default;
    };
    struct KeyHash {
        std::size_t operator()(const Key& key) const noexcept
        {
            return std::hash<const void*>{}(key.font) ^ (std::hash<char32_t>{}(key.u) << 1);
        }
    };
    static std::unordered_map<Key, bool, KeyHash> known;
    static std::uint64_t known_generation = 0;
    const std::uint64_t generation = face_generation();
    // A page of Japanese holds a few thousand different characters.
    if (known_generation != generation || known.size() > 65536) {
        known.clear();
        known_generation = generation;
    }
    const Key key{scaled, u};
    if (const auto it = known.find(key); it != known.end())
        return it->second;
    char one[vkochar::utf8::kMaxLength];
    const auto size = static_cast<int>(vkochar::utf8::encode(u, one));
    cairo_glyph_t* glyphs = nullptr;
    int count = 0;
    const bool has =
        cairo_scaled_font_text_to_glyphs(scaled, 0, 0, one, size, &glyphs, &count, nullptr, nullptr,
                                         nullptr) == CAIRO_STATUS_SUCCESS &&
        count == 1 && glyphs[0].index != 0;
    cairo_glyph_free(glyphs);
    known.emplace(key, has);
    return has;
}

// HarfBuzz fonts over the FreeType faces of cairo fonts, made once per cairo font. cairo may
// close a face and open it again: the font is made anew when the face it locks is another.
struct HbFont {
    FT_Face face = nullptr;
    hb_font_t* font = nullptr; // owned
};
struct HbState {
    std::unordered_map<const cairo_scaled_font_t*, HbFont> fonts;
    std::uint64_t generation = 0;  // the face generation the cairo fonts belong to
    hb_buffer_t* buffer = nullptr; // owned, reused for every run
};
HbState g_hb;

void drop_hb_fonts() noexcept
{
    for (auto& [scaled, hb] : g_hb.fonts)
        hb_font_destroy(hb.font);
    g_hb.fonts.clear();
}

// The HarfBuzz font of scaled, whose face cairo has locked (and set to scaled's size).
hb_font_t* hb_font_of(cairo_scaled_font_t* scaled, FT_Face face)
{
    if (g_hb.generation != face_generation()) {
        drop_hb_fonts(); // the cairo fonts they were made for are gone
        g_hb.generation = face_generation();
    }
    HbFont& hb = g_hb.fonts[scaled];
    if (hb.font == nullptr || hb.face != face) {
        if (hb.font != nullptr)
            hb_font_destroy(hb.font);
        hb.face = face;
        hb.font = hb_ft_font_create_referenced(face);
    }
    return hb.font;
}

bool no_script_of_its_own(hb_script_t script)
{
    return script == HB_SCRIPT_COMMON || script == HB_SCRIPT_INHERITED ||
           script == HB_SCRIPT_UNKNOWN;
}

// A run of characters [from, to) of one level, script and font.
struct Run {
    std::size_t from = 0;
    std::size_t to = 0;
    FriBidiLevel level = 0;
    hb_script_t script = HB_SCRIPT_COMMON;
    cairo_scaled_font_t* font = nullptr;
};

// A stretch's characters, the byte each starts at in its UTF-8, and the font each is drawn in.
struct Stretch {
    std::vector<FriBidiChar> chars;
    std::string utf8;
    std::vector<std::size_t> at; // one more than chars: the end
    std::vector<cairo_scaled_font_t*> fonts;
};

// The replacement for a character no installed face has, in the font asked for.
char32_t replacement(cairo_scaled_font_t* scaled)
{
    for (char32_t r : {U'\uFFFD', U'\u25A1'})
        if (has_glyph(scaled, r))
            return r;
    return U'?';
}

// The font of u, after a character drawn in before (null at the start). A character without a
// script of its own (a blank, a digit, a combining mark) stays in the font before it, so that
// a phrase in another face is shaped as one run; a letter the font asked for lacks stays in the
// other face before it when that has it too, and is looked for in the installed faces
// otherwise. Null when no face has it.
cairo_scaled_font_t* font_of(const TextFont& font, cairo_scaled_font_t* before, char32_t u)
{
    const bool joins = no_script_of_its_own(hb_unicode_script(hb_unicode_funcs_get_default(), u));
    if (before != nullptr && joins && has_glyph(before, u))
        return before;
    if (has_glyph(font.scaled, u))
        return font.scaled;
    if (before != nullptr && before != font.scaled && has_glyph(before, u))
        return before;
    cairo_scaled_font_t* other = fallback_font(font.family, font.style, font.px, u);
    return other != nullptr && has_glyph(other, u) ? other : nullptr;
}

Stretch stretch_of(const TextFont& font, std::string_view utf8)
{
    Stretch s;
    for (std::size_t at = 0; at < utf8.size(); at += vkochar::utf8::step(utf8, at)) {
        const vkochar::utf8::Char c = vkochar::utf8::decode(utf8, at);
        char32_t u = c.length != 0 ? c.code : U'\uFFFD';
        cairo_scaled_font_t* drawn = font_of(font, s.fonts.empty() ? nullptr : s.fonts.back(), u);
        if (drawn == nullptr) {
            // A format character (a direction mark, a joiner) is drawn as nothing: it needs
            // no glyph.
            if (g_unichar_type(static_cast<gunichar>(u)) != G_UNICODE_FORMAT)
                u = replacement(font.scaled);
            drawn = s.fonts.empty() ? font.scaled : s.fonts.back();
        }
        s.chars.push_back(u);
        s.fonts.push_back(drawn);
        s.at.push_back(s.utf8.size());
        vkochar::utf8::append(s.utf8, u);
    }
    s.at.push_back(s.utf8.size());
    return s;
}

// The resolved levels of the stretch's characters as one line (rules up to L1), in the
// direction of its first strong letter, left to right without one.
std::vector<FriBidiLevel> levels_of(const Stretch& s)
{
    const auto n = static_cast<FriBidiStrIndex>(s.chars.size());
    std::vector<FriBidiLevel> levels(s.chars.size(), 0);
    std::vector<FriBidiCharType> types(s.chars.size());
    std::vector<FriBidiBracketType> brackets(s.chars.size());
    fribidi_get_bidi_types(s.chars.data(), n, types.data());
    fribidi_get_bracket_types(s.chars.data(), n, types.data(), brackets.data());
    FriBidiParType base = FRIBIDI_PAR_WLTR;
    if (fribidi_get_par_embedding_levels_ex(types.data(), brackets.data(), n, &base,
                                            levels.data()) == 0 ||
        fribidi_reorder_line(FRIBIDI_FLAGS_DEFAULT, types.data(), n, 0, base, levels.data(),
                             nullptr, nullptr) == 0)
        std::fill(levels.begin(), levels.end(), 0);
    return levels;
}

// The stretch's runs in reading order. A character without a script of its own takes the
// script of the letters before it (at the start, of the first letter after it).
std::vector<Run> runs_of(const Stretch& s, const std::vector<FriBidiLevel>& levels)
{
    hb_unicode_funcs_t* unicode = hb_unicode_funcs_get_default();
    hb_script_t now = HB_SCRIPT_COMMON; // the first letter's script, for what comes before it
    for (const FriBidiChar u : s.chars) {
        if (const hb_script_t own = hb_unicode_script(unicode, u); !no_script_of_its_own(own)) {
            now = own;
            break;
        }
    }
    std::vector<Run> runs;
    for (std::size_t i = 0; i < s.chars.size(); ++i) {
        if (const hb_script_t own = hb_unicode_script(unicode, s.chars[i]);
            !no_script_of_its_own(own))
            now = own;
        if (runs.empty() || runs.back().level != levels[i] || runs.back().script != now ||
            runs.back().font != s.fonts[i])
            runs.push_back(Run{i, i, levels[i], now, s.fonts[i]});
        runs.back().to = i + 1;
    }
    return runs;
}

// The runs in the order they are drawn from left to right (rule L2: from the highest level
// down to the lowest odd one, every sequence of runs at that level or higher turned round).
std::vector<Run> in_drawing_order(std::vector<Run> runs)
{
    int highest = 0;
    int lowest = 255;
    for (const Run& run : runs) {
        highest = std::max(highest, static_cast<int>(run.level));
        lowest = std::min(lowest, static_cast<int>(run.level));
    }
    const int lowest_odd = lowest % 2 == 1 ? lowest : lowest + 1;
    for (int level = highest; level >= lowest_odd; --level) {
        for (auto it = runs.begin(); it != runs.end();) {
            if (it->level < level) {
                ++it;
                continue;
            }
            auto end =
                std::find_if(it, runs.end(), [level](const Run& r) { return r.level < level; });
            std::reverse(it, end);
            it = end;
        }
    }
    return runs;
}

// The clusters of a run's glyphs, in reading order, as cairo takes them: bytes of utf8 from
// from to to, and glyphs in drawing order (the other way round for a right-to-left run).
// Answers false when HarfBuzz's clusters do not go one way.
bool clusters_of(const hb_glyph_info_t* infos, std::size_t count, bool backward, std::size_t to,
                 GlyphPiece* piece)
{
    const auto cluster_at = [&](std::size_t k) {
        return static_cast<std::size_t>(infos[backward ? count - 1 - k : k].cluster);
    };
    for (std::size_t k = 0; k < count;) {
        const std::size_t cluster = cluster_at(k);
        std::size_t next = k;
        while (next < count && cluster_at(next) == cluster)
            ++next;
        const std::size_t end = next < count ? cluster_at(next) : to;
        if (end <= cluster)
            return false;
        piece->clusters.push_back(
            cairo_text_cluster_t{static_cast<int>(end - cluster), static_cast<int>(next - k)});
        k = next;
    }
    return true;
}

// Shapes a run with HarfBuzz in the shared buffer, which it returns: the whole stretch is the
// context, so that a letter at the run's edge takes the form it has beside its neighbour.
hb_buffer_t* shape_in_context(const Stretch& s, const Run& run, FT_Face face)
{
    if (g_hb.buffer == nullptr)
        g_hb.buffer = hb_buffer_create();
    hb_buffer_t* buffer = g_hb.buffer;
    hb_buffer_clear_contents(buffer);
    hb_buffer_add_utf8(buffer, s.utf8.data(), static_cast<int>(s.utf8.size()),
                       static_cast<unsigned>(s.at[run.from]),
                       static_cast<int>(s.at[run.to] - s.at[run.from]));
    hb_buffer_set_direction(buffer, run.level % 2 == 1 ? HB_DIRECTION_RTL : HB_DIRECTION_LTR);
    hb_buffer_set_script(buffer, run.script);
    hb_buffer_set_language(buffer, hb_language_get_default());
    hb_shape(hb_font_of(run.font, face), buffer, nullptr, 0);
    return buffer;
}

// Appends the glyphs of a run shaped by HarfBuzz; false when its font has no FreeType face.
bool add_run_shaped(Shaped* shape, const Stretch& s, const Run& run)
{
    if (cairo_scaled_font_get_type(run.font) != CAIRO_FONT_TYPE_FT)
        return false;
    FT_Face face = cairo_ft_scaled_font_lock_face(run.font);
    if (face == nullptr)
        return false;
    hb_buffer_t* buffer = shape_in_context(s, run, face);
    cairo_ft_scaled_font_unlock_face(run.font);
    const bool backward = run.level % 2 == 1;

    unsigned count = 0;
    const hb_glyph_info_t* infos = hb_buffer_get_glyph_infos(buffer, &count);
    const hb_glyph_position_t* positions = hb_buffer_get_glyph_positions(buffer, nullptr);
    if (count == 0)
        return true;
    GlyphPiece piece;
    piece.first = shape->glyphs.size();
    piece.count = count;
    piece.font = run.font;
    double x = shape->advance;
    for (unsigned i = 0; i < count; ++i) {
        // Positions are in 64ths of a pixel; advances are whole pixels, as cairo's are.
        shape->glyphs.push_back(cairo_glyph_t{infos[i].codepoint, x + positions[i].x_offset / 64.0,
                                              -positions[i].y_offset / 64.0});
        x += std::round(positions[i].x_advance / 64.0);
    }
    shape->advance = x;
    const std::size_t begin = backward ? infos[count - 1].cluster : infos[0].cluster;
    if (clusters_of(infos, count, backward, s.at[run.to], &piece)) {
        piece.utf8 = s.utf8.substr(begin, s.at[run.to] - begin);
        if (backward)
            piece.flags = CAIRO_TEXT_CLUSTER_FLAG_BACKWARD;
    } else {
        piece.clusters.clear();
    }
    shape->pieces.push_back(std::move(piece));
    return true;
}

// The advance of each character of a run, in reading order, as add_shaped draws it: the whole
// pixels of its glyphs, a cluster of several characters (a ligature, a letter and its marks)
// shared out among them.
std::vector<int> advances_of(const Stretch& s, const Run& run)
{
    const std::size_t n = run.to - run.from;
    std::vector<int> advances(n, 0);
    std::vector<bool> starts_cluster(n, false);
    FT_Face face = cairo_scaled_font_get_type(run.font) == CAIRO_FONT_TYPE_FT
                       ? cairo_ft_scaled_font_lock_face(run.font)
                       : nullptr;
    if (face == nullptr) {
        // A font without outlines of its own (the test font): each glyph on its own.
        for (std::size_t i = 0; i < n; ++i) {
            Shaped one;
            const std::size_t k = run.from + i;
            add_glyphs(&one, run.font, s.utf8.data() + s.at[k], s.at[k + 1] - s.at[k]);
            advances[i] = static_cast<int>(std::lround(one.advance));
        }
        return advances;
    }
    hb_buffer_t* buffer = shape_in_context(s, run, face);
    cairo_ft_scaled_font_unlock_face(run.font);
    unsigned count = 0;
    const hb_glyph_info_t* infos = hb_buffer_get_glyph_infos(buffer, &count);
    const hb_glyph_position_t* positions = hb_buffer_get_glyph_positions(buffer, nullptr);
    for (unsigned g = 0; g < count; ++g) {
        const auto first = std::upper_bound(s.at.begin() + static_cast<std::ptrdiff_t>(run.from),
                                            s.at.begin() + static_cast<std::ptrdiff_t>(run.to),
                                            static_cast<std::size_t>(infos[g].cluster)) -
                           s.at.begin() - 1;
        const auto i = static_cast<std::size_t>(first) - run.from;
        advances[i] += static_cast<int>(std::lround(positions[g].x_advance / 64.0));
        starts_cluster[i] = true;
    }
    // A cluster's characters after its first share its advance.
    for (std::size_t i = 0; i < n;) {
        std::size_t j = i + 1;
        while (j < n && !starts_cluster[j])
            ++j;
        const int total = advances[i];
        const auto share = static_cast<int>(j - i);
        for (std::size_t k = i; k < j; ++k)
            advances[k] = total / share + (static_cast<int>(k - i) < total % share ? 1 : 0);
        i = j;
    }
    return advances;
}

} // namespace

void add_glyphs(Shaped* shape, cairo_scaled_font_t* scaled, const char* utf8, std::size_t size)
{
    cairo_glyph_t* glyphs = nullptr;
    int count = 0;
    if (cairo_scaled_font_text_to_glyphs(scaled, shape->advance, 0, utf8, static_cast<int>(size),
                                         &glyphs, &count, nullptr, nullptr,
                                         nullptr) == CAIRO_STATUS_SUCCESS &&
        count > 0) {
        shape->glyphs.insert(shape->glyphs.end(), glyphs, glyphs + count);
        cairo_text_extents_t extents;
        cairo_scaled_font_glyph_extents(scaled, glyphs, count, &extents);
        shape->advance += extents.x_advance;
    }
    cairo_glyph_free(glyphs);
}

void add_shaped(Shaped* shape, const TextFont& font, std::string_view utf8)
{
    const Stretch s = stretch_of(font, utf8);
    for (const Run& run : in_drawing_order(runs_of(s, levels_of(s)))) {
        if (add_run_shaped(shape, s, run))
            continue;
        // A font without outlines of its own (the test font): its glyphs one by one, in the
        // order they are drawn.
        GlyphPiece piece;
        piece.first = shape->glyphs.size();
        piece.font = run.font;
        std::string drawn;
        for (std::size_t i = run.from; i < run.to; ++i) {
            const std::size_t k = run.level % 2 == 1 ? run.to - 1 - (i - run.from) : i;
            drawn.append(s.utf8, s.at[k], s.at[k + 1] - s.at[k]);
        }
        add_glyphs(shape, run.font, drawn.data(), drawn.size());
        piece.count = shape->glyphs.size() - piece.first;
        if (piece.count > 0)
            shape->pieces.push_back(std::move(piece));
    }
}

std::vector<DirectionRun> direction_runs(const TextFont& font, std::string_view utf8)
{
    const Stretch s = stretch_of(font, utf8);
    // Where each character starts in utf8 (the stretch's own UTF-8 may differ: a character no
    // face has is drawn as a replacement).
    std::vector<std::size_t> at;
    for (std::size_t p = 0; p < utf8.size(); p += vkochar::utf8::step(utf8, p))
        at.push_back(p);
    at.push_back(utf8.size());
    const std::vector<FriBidiLevel> levels = levels_of(s);
    // A stretch that reads left to right throughout is measured as a whole by its callers.
    const bool backward = std::any_of(levels.begin(), levels.end(),
                                      [](FriBidiLevel level) { return level % 2 == 1; });
    std::vector<DirectionRun> out;
    for (const Run& run : in_drawing_order(runs_of(s, levels))) {
        DirectionRun d{at[run.from], at[run.to], run.level % 2 == 1, {}};
        int reached = 0;
        for (const int advance : backward ? advances_of(s, run) : std::vector<int>{}) {
            reached += advance;
            d.stops.emplace_back(at[run.from + d.stops.size() + 1], reached);
        }
        out.push_back(std::move(d));
    }
    return out;
}

void reset_shaping() noexcept
{
    drop_hb_fonts();
    if (g_hb.buffer != nullptr)
        hb_buffer_destroy(g_hb.buffer);
    g_hb = HbState{};
}

} // namespace vkobase::font
