// markup.cpp: tags, attributes, entities and colours of StarDict markup.
#include "tools/dictimport/markup.h"

#include <cctype>
#include <cstdint>
#include <string_view>
#include <vector>

#include "tools/dictimport/charset.h"

namespace dictimport {
namespace {

std::string lower_ascii(std::string text)
{
    for (char& c : text)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

// The entity at text[at] ('&' ... ';') as UTF-8; *length gets its length, 0 when none.
std::string entity(const std::string& text, std::size_t at, std::size_t* length)
{
    *length = 0;
    const std::size_t semi = text.find(';', at);
    if (semi == std::string::npos || semi - at > 10)
        return {};
    const std::string name = text.substr(at + 1, semi - at - 1);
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
        const std::string digits = name.substr(hex ? 2 : 1);
        if (digits.empty() || digits.size() > 6 ||
            digits.find_first_not_of(hex ? "0123456789abcdefABCDEF" : "0123456789") !=
                std::string::npos)
            return {};
        c = static_cast<char32_t>(std::stoul(digits, nullptr, hex ? 16 : 10));
        if (c == 0 || c > 0x10FFFF)
            return {};
    } else {
        return {};
    }
    *length = semi - at + 1;
    return encode_utf8(std::u32string(1, c));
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

// Whether a colour as markup writes it ("#c00", "#cc0000", "red", "darkred") is a red, the
// one colour of its own the entry display draws.
bool is_red(std::string colour)
{
    while (!colour.empty() && colour.back() == ' ')
        colour.pop_back();
    for (const char* name : {"red", "darkred", "maroon", "crimson", "firebrick", "brown",
                             "indianred", "orangered", "tomato"})
        if (colour == name)
            return true;
    if (colour.size() != 4 && colour.size() != 7)
        return false;
    if (colour[0] != '#' || colour.find_first_not_of("0123456789abcdef", 1) != std::string::npos)
        return false;
    const bool shortForm = colour.size() == 4;
    const auto channel = [&](int k) {
        const std::string digits = shortForm
                                       ? std::string(2, colour[1 + k])
                                       : colour.substr(1 + 2 * static_cast<std::size_t>(k), 2);
        return std::stoi(digits, nullptr, 16);
    };
    const int r = channel(0), g = channel(1), b = channel(2);
    return r >= 0x80 && 2 * g <= r && 2 * b <= r;
}

struct Style {
    char32_t code = kMarkPlain;
    bool red = false;
};

struct Open {
    std::string name;
    Style style;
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
        if (!colour.empty())
            style.red = is_red(colour);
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
    } else {
        *styled = false;
    }
    return style;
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

std::string markup_text(const std::string& markup, char type)
{
    std::u32string out;
    std::vector<Open> open;
    Style shown;
    bool in_reference = false;
    const auto current = [&] { return open.empty() ? Style{} : open.back().style; };
    // Marks where the style in force is not the one shown.
    const auto show = [&] {
        const Style want = current();
        if (want.code != shown.code)
            out.push_back(want.code);
        if (want.red != shown.red)
            out.push_back(kMarkRedToggle);
        shown = want;
    };
    for (std::size_t i = 0; i < markup.size(); ++i) {
        const char c = markup[i];
        if (c == '&') {
            std::size_t length = 0;
            const std::string decoded = entity(markup, i, &length);
            if (length != 0) {
                out += decode_text(decoded);
                i += length - 1;
                continue;
            }
        }
        if (c != '<') {
            std::size_t end = markup.find_first_of("<&", i);
            if (end == std::string::npos)
                end = markup.size();
            for (const char32_t t : decode_text(std::string_view(markup).substr(i, end - i)))
                out.push_back(t == U'\r' || (type == 'h' && t == U'\n') ? U' ' : t);
            i = end - 1;
            continue;
        }
        const std::size_t close = markup.find('>', i);
        if (close == std::string::npos) {
            out.push_back(U'<');
            continue;
        }
        const std::string tag = lower_ascii(markup.substr(i + 1, close - i - 1));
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
        } else if (type == 'x' && name == "tr") {
            out.push_back(closing ? U']' : U'[');
        } else if (closing) {
            for (std::size_t k = open.size(); k > 0; --k) {
                if (open[k - 1].name == name) {
                    open.resize(k - 1);
                    show();
                    break;
                }
            }
        } else if (tag.empty() || tag.back() != '/') {
            bool styled = false;
            const Style style = style_of(name, tag, type, current(), &styled);
            if (styled) {
                open.push_back(Open{name, style});
                show();
            }
        }
    }
    open.clear();
    show();
    return encode_utf8(out);
}

std::string strip_markup(const std::string& markup)
{
    std::u32string text = decode_text(markup_text(markup, 0));
    std::u32string out;
    for (const char32_t c : text)
        if (!is_style_mark(c))
            out.push_back(c);
    return encode_utf8(out);
}

} // namespace dictimport
