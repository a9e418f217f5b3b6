// css_colour.cpp: the colours StarDict markup names, read without a toolkit.
#include "tools/dictimport/css_colour.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <iterator>
#include <string>

namespace dictimport {
namespace {

// CSS's colour keywords (CSS Color Module Level 4), sorted, each with its red, green and blue.
struct NamedColour {
    // Lower case without blanks, the form named_colour folds its input to before comparing.
    const char* name;
    // Packed as 0xRRGGBB: red in bits 16 to 23, green 8 to 15, blue 0 to 7, the same packing every
    // reader here returns.
    long rgb;
};
// clang-format off
constexpr NamedColour kNamedColours[] = {
    {"aliceblue", 0xf0f8ff},
    {"antiquewhite", 0xfaebd7},
    {"aqua", 0x00ffff},
    {"aquamarine", 0x7fffd4},
    {"azure", 0xf0ffff},
    {"beige", 0xf5f5dc},
    {"bisque", 0xffe4c4},
    {"black", 0x000000},
    {"blanchedalmond", 0xffebcd},
    {"blue", 0x0000ff},
    {"blueviolet", 0x8a2be2},
    {"brown", 0xa52a2a},
    {"burlywood", 0xdeb887},
    {"cadetblue", 0x5f9ea0},
    {"chartreuse", 0x7fff00},
    {"chocolate", 0xd2691e},
    {"coral", 0xff7f50},
    {"cornflowerblue", 0x6495ed},
    {"cornsilk", 0xfff8dc},
    {"crimson", 0xdc143c},
    {"cyan", 0x00ffff},
    {"darkblue", 0x00008b},
    {"darkcyan", 0x008b8b},
    {"darkgoldenrod", 0xb8860b},
    {"darkgray", 0xa9a9a9},
    {"darkgreen", 0x006400},
    {"darkgrey", 0xa9a9a9},
    {"darkkhaki", 0xbdb76b},
    {"darkmagenta", 0x8b008b},
    {"darkolivegreen", 0x556b2f},
    {"darkorange", 0xff8c00},
    {"darkorchid", 0x9932cc},
    {"darkred", 0x8b0000},
    {"darksalmon", 0xe9967a},
    {"darkseagreen", 0x8fbc8f},
    {"darkslateblue", 0x483d8b},
    {"darkslategray", 0x2f4f4f},
    {"darkslategrey", 0x2f4f4f},
    {"darkturquoise", 0x00ced1},
    {"darkviolet", 0x9400d3},
    {"deeppink", 0xff1493},
    {"deepskyblue", 0x00bfff},
    {"dimgray", 0x696969},
    {"dimgrey", 0x696969},
    {"dodgerblue", 0x1e90ff},
    {"firebrick", 0xb22222},
    {"floralwhite", 0xfffaf0},
    {"forestgreen", 0x228b22},
    {"fuchsia", 0xff00ff},
    {"gainsboro", 0xdcdcdc},
    {"ghostwhite", 0xf8f8ff},
    {"gold", 0xffd700},
    {"goldenrod", 0xdaa520},
    {"gray", 0x808080},
    {"green", 0x008000},
    {"greenyellow", 0xadff2f},
    {"grey", 0x808080},
    {"honeydew", 0xf0fff0},
    {"hotpink", 0xff69b4},
    {"indianred", 0xcd5c5c},
    {"indigo", 0x4b0082},
    {"ivory", 0xfffff0},
    {"khaki", 0xf0e68c},
    {"lavender", 0xe6e6fa},
    {"lavenderblush", 0xfff0f5},
    {"lawngreen", 0x7cfc00},
    {"lemonchiffon", 0xfffacd},
    {"lightblue", 0xadd8e6},
    {"lightcoral", 0xf08080},
    {"lightcyan", 0xe0ffff},
    {"lightgoldenrodyellow", 0xfafad2},
    {"lightgray", 0xd3d3d3},
    {"lightgreen", 0x90ee90},
    {"lightgrey", 0xd3d3d3},
    {"lightpink", 0xffb6c1},
    {"lightsalmon", 0xffa07a},
    {"lightseagreen", 0x20b2aa},
    {"lightskyblue", 0x87cefa},
    {"lightslategray", 0x778899},
    {"lightslategrey", 0x778899},
    {"lightsteelblue", 0xb0c4de},
    {"lightyellow", 0xffffe0},
    {"lime", 0x00ff00},
    {"limegreen", 0x32cd32},
    {"linen", 0xfaf0e6},
    {"magenta", 0xff00ff},
    {"maroon", 0x800000},
    {"mediumaquamarine", 0x66cdaa},
    {"mediumblue", 0x0000cd},
    {"mediumorchid", 0xba55d3},
    {"mediumpurple", 0x9370db},
    {"mediumseagreen", 0x3cb371},
    {"mediumslateblue", 0x7b68ee},
    {"mediumspringgreen", 0x00fa9a},
    {"mediumturquoise", 0x48d1cc},
    {"mediumvioletred", 0xc71585},
    {"midnightblue", 0x191970},
    {"mintcream", 0xf5fffa},
    {"mistyrose", 0xffe4e1},
    {"moccasin", 0xffe4b5},
    {"navajowhite", 0xffdead},
    {"navy", 0x000080},
    {"oldlace", 0xfdf5e6},
    {"olive", 0x808000},
    {"olivedrab", 0x6b8e23},
    {"orange", 0xffa500},
    {"orangered", 0xff4500},
    {"orchid", 0xda70d6},
    {"palegoldenrod", 0xeee8aa},
    {"palegreen", 0x98fb98},
    {"paleturquoise", 0xafeeee},
    {"palevioletred", 0xdb7093},
    {"papayawhip", 0xffefd5},
    {"peachpuff", 0xffdab9},
    {"peru", 0xcd853f},
    {"pink", 0xffc0cb},
    {"plum", 0xdda0dd},
    {"powderblue", 0xb0e0e6},
    {"purple", 0x800080},
    {"rebeccapurple", 0x663399},
    {"red", 0xff0000},
    {"rosybrown", 0xbc8f8f},
    {"royalblue", 0x4169e1},
    {"saddlebrown", 0x8b4513},
    {"salmon", 0xfa8072},
    {"sandybrown", 0xf4a460},
    {"seagreen", 0x2e8b57},
    {"seashell", 0xfff5ee},
    {"sienna", 0xa0522d},
    {"silver", 0xc0c0c0},
    {"skyblue", 0x87ceeb},
    {"slateblue", 0x6a5acd},
    {"slategray", 0x708090},
    {"slategrey", 0x708090},
    {"snow", 0xfffafa},
    {"springgreen", 0x00ff7f},
    {"steelblue", 0x4682b4},
    {"tan", 0xd2b48c},
    {"teal", 0x008080},
    {"thistle", 0xd8bfd8},
    {"tomato", 0xff6347},
    {"turquoise", 0x40e0d0},
    {"violet", 0xee82ee},
    {"wheat", 0xf5deb3},
    {"white", 0xffffff},
    {"whitesmoke", 0xf5f5f5},
    {"yellow", 0xffff00},
    {"yellowgreen", 0x9acd32},
};
// clang-format on

// "#rgb", "#rrggbb", "#rrrgggbbb" or "#rrrrggggbbbb": each channel's digits read as the top of
// an 8-bit value (one digit repeated, "c" as "cc"; three or four digits cut to their first
// eight bits). -1 for any other length or a character that is no hexadecimal digit.
long hexadecimal_colour(const std::string& text)
{
    // The '#' is not counted. colour_rgb calls this only with non-empty text starting with '#', so
    // the size is at least 1 and the subtraction cannot wrap.
    const std::size_t digits = text.size() - 1;
    if (digits != 3 && digits != 6 && digits != 9 && digits != 12)
        return -1;
    // Each channel gets a third of the digits: one, two, three or four.
    const std::size_t per_channel = digits / 3;
    long rgb = 0;
    for (std::size_t channel = 0; channel < 3; ++channel) {
        const char* first = text.data() + 1 + channel * per_channel;
        const char* last = first + per_channel;
        unsigned long value = 0;
        // from_chars must consume the whole channel: "#1g3" stops at 'g', so end differs from last
        // and the result is -1.
        if (const auto [end, fault] = std::from_chars(first, last, value, 16);
            fault != std::errc() || end != last)
            return -1;
        // A single digit is doubled by multiplying by 0x11, so 'c' (12) becomes 0xcc (204). Longer
        // channels keep their top eight bits: "abc" shifts right by 4 to 0xab, "abcd" by 8 to
        // 0xab, and two digits shift by 0.
        if (per_channel == 1)
            value *= 0x11;
        else
            value >>= 4 * (per_channel - 2);
        // Red is shifted in first, so "#123456" packs to 0x123456.
        rgb = rgb << 8 | static_cast<long>(value);
    }
    return rgb;
}

// "rgb(r, g, b)" with each of r, g and b from 0 to 255.
long functional_colour(const std::string& text)
{
    // Each %d skips leading blanks, and a blank in the format matches any run of blanks or none,
    // so "rgb(1,2,3)" and "rgb( 1 , 2 , 3 )" both read. "rgb(50%, 0%, 0%)" stops at '%' after
    // reading r, so the count is 1 and the result is -1.
    int r = -1, g = -1, b = -1;
    if (std::sscanf(text.c_str(), "rgb(%d ,%d ,%d )", &r, &g, &b) != 3 || r < 0 || r > 255 ||
        g < 0 || g > 255 || b < 0 || b > 255)
        return -1;
    // rgb(255, 128, 0) packs to 0xff8000.
    return (long{r} << 16) | (long{g} << 8) | b;
}

// A keyword, whatever its case and blanks ("LightGoldenrodYellow", "light goldenrod yellow"),
// or X11's grey levels "gray0" to "gray100" (and "grey"), which markup written for Pango uses.
long named_colour(const std::string& text)
{
    // Only spaces are dropped and only ASCII capitals lowered, so "Light Goldenrod Yellow" becomes
    // "lightgoldenrodyellow"; a tab stays in the name and then matches nothing.
    std::string name;
    for (const char c : text)
        if (c != ' ')
            name.push_back(c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c);
    for (const char* grey : {"gray", "grey"}) {
        // rfind at 0 is a prefix test, and substr(4) takes what follows the four letters of either
        // spelling.
        const std::string level = name.rfind(grey, 0) == 0 ? name.substr(4) : std::string();
        // A grey level needs one to three digits after the prefix. "gray" alone and "grayish" fall
        // through to the keyword table, where "gray" is found as 0x808080 and "grayish" is not.
        if (level.empty() || level.size() > 3 ||
            level.find_first_not_of("0123456789") != std::string::npos)
            continue;
        // With at most three digits stoi cannot overflow. Levels 101 to 999 give -1 here rather
        // than being tried in the table.
        const int percent = std::stoi(level);
        if (percent > 100)
            return -1;
        // Maps a percentage to 0 to 255 by rounding: gray100 gives 255 and so 0xffffff, and gray0
        // gives 0.
        const long value = std::lround(percent * 2.55);
        return value << 16 | value << 8 | value;
    }
    // The binary search needs kNamedColours sorted byte by byte by name, and any added keyword
    // must keep that order. Each name is compared with the key as a std::string.
    const auto found = std::lower_bound(
        std::begin(kNamedColours), std::end(kNamedColours), name,
        [](const NamedColour& colour, const std::string& key) { return colour.name < key; });
    // lower_bound returns the first name not below the key, and the equality test rejects a near
    // miss: "lightgoldenrod" lands on "lightgoldenrodyellow" and gives -1.
    return found != std::end(kNamedColours) && found->name == name ? found->rgb : -1;
}

} // namespace

// Trims spaces, though not tabs, at both ends, then picks the reader by how the text starts:
// "rgb(" for the functional form, '#' for hexadecimal, and anything else as a keyword. Returns -1
// for empty or all-space text and for whatever the chosen reader rejects.
long colour_rgb(std::string colour)
{
    const std::size_t first = colour.find_first_not_of(' ');
    colour = first == std::string::npos ? std::string() : colour.substr(first);
    while (!colour.empty() && colour.back() == ' ')
        colour.pop_back();
    if (colour.empty())
        return -1;
    // The test is case-sensitive: "RGB(1,2,3)" goes to named_colour, which lowers it to
    // "rgb(1,2,3)", finds no such keyword and returns -1.
    if (colour.starts_with("rgb("))
        return functional_colour(colour);
    if (colour[0] == '#')
        return hexadecimal_colour(colour);
    return named_colour(colour);
}

} // namespace dictimport
