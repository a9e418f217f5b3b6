// markup.cpp: tags, attributes, entities and colours of StarDict markup.
#include "tools/dictimport/markup.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "tools/dictimport/charset.h"
#include "tools/dictimport/css_colour.h"
#include "vkochar/utf8.h"

namespace dictimport {
namespace {

// Whether text read so far ends at the start of a line (its marks aside).
bool at_line_start(const std::u32string& text)
{
    for (auto c = text.rbegin(); c != text.rend(); ++c)
        if (*c < kMarkBase)
            return *c == U'\n';
    return true;
}

std::string lower_ascii(std::string text)
{
    for (char& c : text)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

// The longest entity read, '&' and ';' included ("&#x10FFFF;" is ten bytes): a ';' is
// looked for no further, so that a text of many '&' is read in one pass.
constexpr std::size_t kMaxEntityBytes = 10;

// The character of the entity at text[at] ('&' ... ';'); *length gets its length, 0 when
// none stands there.
char32_t entity(std::string_view text, std::size_t at, std::size_t* length)
{
    *length = 0;
    const std::size_t semi = text.substr(at, kMaxEntityBytes).find(';');
    if (semi == std::string_view::npos)
        return 0;
    const std::string_view name = text.substr(at + 1, semi - 1);
    char32_t c = 0;
    if (name == "lt")
        c = U'<';
    else if (name == "gt")
        c = U'>';
    else if (name == "amp")
        c = U'&';
    else if (name == "quot")
        c = U'"';
    else if (name == "apos")
        c = U'\'';
    else if (name == "nbsp")
        c = U' ';
    else if (name.size() > 1 && name[0] == '#') {
        const bool hex = name[1] == 'x' || name[1] == 'X';
        const std::string digits(name.substr(hex ? 2 : 1));
        if (digits.empty() || digits.size() > 6 ||
            digits.find_first_not_of(hex ? "0123456789abcdefABCDEF" : "0123456789") !=
                std::string::npos)
            return 0;
        c = static_cast<char32_t>(std::stoul(digits, nullptr, hex ? 16 : 10));
        // No character: nothing, past Unicode or half of a UTF-16 pair.
        if (c == 0 || !vkochar::utf8::is_scalar(c))
            return 0;
    } else {
        return 0;
    }
    *length = semi + 1;
    return c;
}

// The characters of text with its entities decoded.
std::u32string with_entities(std::string_view text)
{
    std::u32string out;
    for (std::size_t i = 0; i < text.size();) {
        std::size_t length = 0;
        const char32_t decoded = text[i] == '&' ? entity(text, i, &length) : 0;
        if (length != 0) {
            out.push_back(decoded);
            i += length;
            continue;
        }
        std::size_t end = text.find('&', i + 1);
        if (end == std::string_view::npos)
            end = text.size();
        out += decode_text(text.substr(i, end - i));
        i = end;
    }
    return out;
}

// The value of attribute name in a tag's text (lower case), "" when it has none.
std::string attribute(const std::string& tag, std::string_view name)
{
    for (std::size_t at = tag.find(name); at != std::string::npos; at = tag.find(name, at + 1)) {
        const bool starts = at == 0 || tag[at - 1] == ' ' || tag[at - 1] == '\t' ||
                            tag[at - 1] == '\n' || tag[at - 1] == ';';
        std::size_t i = at + name.size();
        while (i < tag.size() && tag[i] == ' ')
            ++i;
        if (!starts || i >= tag.size() || (tag[i] != '=' && tag[i] != ':'))
            continue;
        ++i;
        while (i < tag.size() && tag[i] == ' ')
            ++i;
        if (i < tag.size() && (tag[i] == '"' || tag[i] == '\'')) {
            const std::size_t close = tag.find(tag[i], i + 1);
            return tag.substr(i + 1,
                              close == std::string::npos ? std::string::npos : close - i - 1);
        }
        const std::size_t end = tag.find_first_of(" \t\n;\"'", i);
        return tag.substr(i, end == std::string::npos ? std::string::npos : end - i);
    }
    return {};
}

// The size step of a size as markup writes it, inside text of step outer: Pango's and CSS's
// names, "larger" and "smaller", points ("14pt"; Pango also in 1024ths of a point), pixels
// and per cent; html_font: HTML's <font size> ("1" to "7", 3 the normal size, or "+1", "-1").
int size_step_of(const std::string& size, bool html_font, int outer)
{
    static constexpr std::pair<const char*, int> kNamed[] = {
        {"xx-small", -3}, {"x-small", -2}, {"small", -1}, {"medium", 0},
        {"large", 1},     {"x-large", 2},  {"xx-large", 3}};
    const auto clamped = [](int step) { return std::clamp(step, -kMaxSizeStep, kMaxSizeStep); };
    for (const auto& [name, step] : kNamed)
        if (size == name)
            return clamped(step);
    if (size == "larger" || size == "smaller")
        return clamped(outer + (size == "larger" ? 1 : -1));
    char* end = nullptr;
    const double number = std::strtod(size.c_str(), &end);
    if (end == size.c_str())
        return outer;
    const std::string unit(end);
    if (html_font)
        return clamped(size[0] == '+' || size[0] == '-' ? static_cast<int>(number)
                                                       : static_cast<int>(number) - 3);
    // In points, of a normal size of 12.
    const double points = unit == "pt"   ? number
                          : unit == "px" ? number * 0.75
                          : unit == "%"  ? 12 * number / 100
                          : unit.empty() ? number / 1024
                                         : 0;
    if (points <= 0)
        return outer;
    return clamped(static_cast<int>(std::lround(std::log(points / 12) / std::log(1.2))));
}

struct Style {
    char32_t code = kMarkPlain;
    long colour = -1; // -1: the text colour
    bool underline = false;
    int size = 0;     // the size step
};

struct Open {
    std::string name;
    Style style;
};

// The tags open, innermost last, with a count of each name, so that a closing tag whose name
// is not open (as in "<b></i><b></i>...") is passed over without a walk down the stack.
class OpenTags {
public:
    Style current() const { return itsTags.empty() ? Style{} : itsTags.back().style; }

    void open(std::string name, const Style& style)
    {
        ++itsCounts[name];
        itsTags.push_back(Open{std::move(name), style});
    }

    // Closes the innermost tag of that name with every tag opened inside it; false when no
    // tag of that name is open. Each tag is closed once: the walks add up to the opens.
    bool close(const std::string& name)
    {
        const auto count = itsCounts.find(name);
        if (count == itsCounts.end() || count->second == 0)
            return false;
        while (!itsTags.empty()) {
            const bool found = itsTags.back().name == name;
            --itsCounts[itsTags.back().name];
            itsTags.pop_back();
            if (found)
                break;
        }
        return true;
    }

    void clear()
    {
        itsTags.clear();
        itsCounts.clear();
    }

private:
    std::vector<Open> itsTags;
    std::unordered_map<std::string, std::size_t> itsCounts;
};

// The style inside a tag opened in style outer; *styled: the tag changes anything.
Style style_of(const std::string& name, const std::string& tag, char type, Style outer,
               bool* styled)
{
    Style style = outer;
    *styled = true;
    if (name == "b" || name == "strong" || (type == 'x' && name == "k"))
        style.code = kMarkBold;
    else if (name == "i" || name == "em" || name == "abr" || name == "ex")
        style.code = kMarkItalic;
    else if (name == "sup")
        style.code = kMarkSuperscript;
    else if (name == "sub")
        style.code = kMarkSubscript;
    else if (name == "u" || name == "ins")
        style.underline = true;
    else if (name == "big" || name == "small")
        style.size = std::clamp(outer.size + (name == "big" ? 1 : -1), -kMaxSizeStep, kMaxSizeStep);
    else if (name == "span" || name == "font" || name == "c") {
        // Pango's span attributes, HTML's font colour and CSS, XDXF's colour (red when it
        // names none). Pango's style attribute names a slant; HTML's holds CSS properties.
        const std::string style_attribute = attribute(tag, "style");
        const bool css_given = style_attribute.find(':') != std::string::npos;
        const std::string css = css_given ? style_attribute : std::string();
        std::string colour = attribute(tag, "foreground");
        for (const std::string& other : {attribute(tag, "fgcolor"), attribute(tag, "color"),
                                         attribute(tag, "c"), attribute(css, "color")})
            if (colour.empty())
                colour = other;
        if (name == "c" && colour.empty())
            colour = "red";
        if (const long rgb = colour_rgb(colour); rgb >= 0)
            style.colour = rgb;
        const std::string weight =
            css_given ? attribute(css, "font-weight") : attribute(tag, "weight");
        if (weight == "bold" || weight == "heavy" || weight == "700" || weight == "800")
            style.code = kMarkBold;
        const std::string slant = css_given ? attribute(css, "font-style") : style_attribute;
        if (slant == "italic" || slant == "oblique")
            style.code = kMarkItalic;
        if (attribute(tag, "variant") == "smallcaps" ||
            attribute(css, "font-variant") == "small-caps")
            style.code = kMarkSmallCaps;
        const std::string underline = attribute(tag, "underline");
        if ((!underline.empty() && underline != "none") ||
            attribute(css, "text-decoration").find("underline") != std::string::npos)
            style.underline = true;
        const std::string css_size = attribute(css, "font-size");
        const std::string size = css_size.empty() ? attribute(tag, "size") : css_size;
        if (!size.empty())
            style.size = size_step_of(size, name == "font" && css_size.empty(), outer.size);
    } else {
        *styled = false;
    }
    return style;
}

// A written style's marks: its letters between two kMarkWritten.
void put_written(const std::string& letters, std::u32string* out)
{
    out->push_back(kMarkWritten);
    for (const char c : letters)
        out->push_back(kMarkWrittenText + static_cast<unsigned char>(c));
    out->push_back(kMarkWritten);
}

std::string hex_colour(long rgb)
{
    char digits[24];
    std::snprintf(digits, sizeof digits, "%06lx", rgb);
    return digits;
}

bool is_line_break(const std::string& name, const std::string& tag, char type)
{
    if (name == "br" || name == "p" || tag == "/p" || tag == "/div" || tag == "/li" ||
        tag == "/blockquote" || name == "div" || name == "li")
        return true;
    // XDXF's <tr> is a transcription; HTML's a table row.
    return type != 'x' && tag == "/tr";
}

} // namespace

std::u32string markup_text(std::string_view markup, char type, MarkupPictures* pictures)
{
    std::u32string out;
    out.reserve(markup.size()); // mostly text: made once, not grown by copies
    OpenTags open;
    Style shown;
    bool in_reference = false;
    // Where the next '>' is, looked for once from each tag that needs it: npos when the rest
    // of the markup has none.
    std::size_t next_close = 0;
    // Marks where the style in force is not the one shown.
    const auto show = [&] {
        const Style want = open.current();
        if (want.code != shown.code)
            out.push_back(want.code);
        if (want.colour != shown.colour)
            put_written(std::string("c").append(want.colour < 0 ? "" : hex_colour(want.colour)),
                        &out);
        if (want.underline != shown.underline)
            put_written(want.underline ? "u1" : "u0", &out);
        if (want.size != shown.size)
            put_written(want.size == 0 ? std::string("s0")
                                       : (want.size > 0 ? "s+" : "s-") +
                                             std::to_string(std::abs(want.size)),
                        &out);
        shown = want;
    };
    for (std::size_t i = 0; i < markup.size(); ++i) {
        const char c = markup[i];
        if (c == '&') {
            std::size_t length = 0;
            const char32_t decoded = entity(markup, i, &length);
            if (length != 0) {
                out.push_back(decoded);
                i += length - 1;
                continue;
            }
        }
        if (c != '<') {
            // An '&' that begins no entity is text: the next mark is looked for past it.
            std::size_t end = markup.find_first_of("<&", i + 1);
            if (end == std::string_view::npos)
                end = markup.size();
            for (char32_t t : decode_text(markup.substr(i, end - i))) {
                if (t == U'\r' || (type == 'h' && t == U'\n'))
                    t = U' ';
                // HTML's blanks at the start of a line only lay its source out: no indent.
                if (type == 'h' && (t == U' ' || t == U'\t') && at_line_start(out))
                    continue;
                out.push_back(t);
            }
            i = end - 1;
            continue;
        }
        if (next_close != std::string_view::npos && next_close <= i)
            next_close = markup.find('>', i);
        if (next_close == std::string_view::npos) {
            out.push_back(U'<');
            continue;
        }
        const std::size_t close = next_close;
        const std::string written_tag(markup.substr(i + 1, close - i - 1));
        const std::string tag = lower_ascii(written_tag);
        i = close;
        const bool closing = !tag.empty() && tag[0] == '/';
        const std::string name =
            tag.substr(closing ? 1 : 0, tag.find_first_of(" /\t\n", 1) - (closing ? 1 : 0));
        if (is_line_break(name, tag, type)) {
            out.push_back(U'\n');
        } else if (!closing &&
                   (name == "kref" || (name == "a" && tag.find("bword://") != std::string::npos))) {
            out.push_back(U'{');
            in_reference = true;
        } else if (closing && (name == "kref" || name == "a") && in_reference) {
            out.push_back(U'}');
            in_reference = false;
        } else if (type == 'h' && name == "img" && !closing) {
            // File names and alt text keep their case.
            const std::string src = attribute(written_tag, "src");
            // The text's first picture is the entry's illustration; the others are their text.
            if (pictures != nullptr && pictures->found.empty() && pictures->there &&
                pictures->there(src))
                pictures->found.push_back(src);
            else
                out += with_entities(attribute(written_tag, "alt"));
        } else if (type == 'x' && name == "tr") {
            out.push_back(closing ? U']' : U'[');
        } else if (closing) {
            if (open.close(name))
                show();
        } else if (tag.empty() || tag.back() != '/') {
            bool styled = false;
            const Style style = style_of(name, tag, type, open.current(), &styled);
            if (styled) {
                open.open(name, style);
                show();
            }
        }
    }
    open.clear();
    show();
    return out;
}

std::u32string without_marks(std::u32string_view text)
{
    std::u32string out;
    out.reserve(text.size());
    for (const char32_t c : text)
        if (c < kMarkBase)
            out.push_back(c);
    return out;
}

std::string strip_markup(std::string_view markup)
{
    return encode_utf8(without_marks(markup_text(markup, 0)));
}

} // namespace dictimport
