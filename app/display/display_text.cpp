// display_text.cpp: the part-code table and the run wrappings.
#include "app/display/display_text.h"

namespace {

// Rows of a part number and its codes, 0-terminated; the text part matches any code and
// stands last, so a code is looked up in the rows above it first.
constexpr std::uint32_t kAnyCode = 0xFFFFFFFF;
// One row of the table: a part number and up to eleven codes, which end at the first 0.
struct PartRow {
    int part;
    std::uint32_t codes[11];
};
constexpr PartRow kPartCodes[] = {
    {kMainPart, {0xD8, 0xA3, 0xF0, 0}},
    {kPronPart, {0xAD, 0}},
    {kVariantPart, {0xD1, 0xD2, 0xD3, 0}},
    {kFunctionPart, {0x9F, 0}},
    {kInflectedPart, {0xA4, 0xA5, 0xA9, 0xA7, 0xA8, 0}},
    {kUsagePart, {0xAA, 0xB8, 0}},
    {kEtymologyPart, {0x9E, 0xD7, 0}},
    {kDatePart, {0x85, 0}},
    {kArtPart, {0xEE, 0x81, 0}},
    {kTextPart, {kAnyCode, 0}},
    {0, {0}},
};

} // namespace

int PartOfCode(std::uint8_t code)
{
    // Rows are tried in table order and the first row naming the code wins; kAnyCode in the text
    // row matches every code, so no code gets past it.
    for (const PartRow& row : kPartCodes) {
        for (const std::uint32_t c : row.codes) {
            if (c == 0)
                break;
            if (c == code || c == kAnyCode)
                return row.part;
        }
    }
    return kTextPart;
}

// Forms 2, 3, 4 and 14 end by going back to kStylePlain; 14 and 15 close with the toggle that
// opens them.
std::string Wrap(int wrapping, const std::string& text)
{
    switch (wrapping) {
    case 1: return kStylePlain + text;
    case 2: return kStyleBold + text + kStylePlain;
    case 3: return kStyleItalic + text + kStylePlain;
    case 4: return kStyleSmall + text + kStylePlain;
    case 8: return std::string(" \x01\\") + text + "\x01\\ ";
    case 9: return std::string("\x01[") + text + "\x01]";
    case 10: return std::string("\x01\x19\xE1") + text + "\x01\x19\xF1";
    case 14: return std::string{kSoundToggle, kStyleBold} + text + kStylePlain + kSoundToggle;
    case 15: return kHighlightToggle + text + kHighlightToggle;
    default: return text;
    }
}

std::size_t WrittenStyleAt(std::string_view text, std::size_t at, WrittenStyle* style)
{
    // There must be room for the mark, the kind letter and a closing mark.
    if (at + 2 >= text.size() || text[at] != kWrittenStyle)
        return 0;
    const std::size_t close = text.find(kWrittenStyle, at + 1);
    // The closing mark must fall between at+2 and at+8, so a value holds zero to six characters.
    if (close == std::string_view::npos || close < at + 2 || close > at + 8)
        return 0;
    const std::string_view value = text.substr(at + 2, close - at - 2);
    WrittenStyle found;
    found.kind = text[at + 1];
    if (found.kind == 'c') {
        if (!value.empty()) {
            // An empty value means the text colour again; a given colour must be exactly six
            // lower-case hex digits.
            if (value.size() != 6 || value.find_first_not_of("0123456789abcdef") != value.npos)
                return 0;
            for (const char digit : value) {
                const int nibble = digit <= '9' ? digit - '0' : digit - 'a' + 10;
                // Each digit shifts the sum four bits, so "ff0000" gives 0xFF0000.
                found.rgb = found.rgb * 16 + static_cast<std::uint32_t>(nibble);
            }
            found.hasColor = true;
        }
    } else if (found.kind == 'u' || found.kind == 'l') {
        if (value != "0" && value != "1")
            return 0;
        found.value = value[0] - '0';
    } else if (found.kind == 's') {
        // "0" means no step; otherwise a sign and one digit from 1 to kMaxSizeStep, so "-2" gives
        // -2 and "+3" is refused.
        if (value == "0")
            found.value = 0;
        else if (value.size() == 2 && (value[0] == '+' || value[0] == '-') && value[1] >= '1' &&
                 value[1] <= '0' + kMaxSizeStep)
            found.value = (value[0] == '-' ? -1 : 1) * (value[1] - '0');
        else
            return 0;
    } else {
        return 0;
    }
    *style = found;
    // The length counts both marks: 0x0D 'u' '1' 0x0D at 0 closes at 3 and gives 4.
    return close - at + 1;
}

bool InWrittenStyle(std::string_view text, std::size_t at)
{
    // A written style holds no blank or line break: read from behind the last one.
    const std::size_t blank = text.find_last_of(" \n", at);
    WrittenStyle style;
    // An escape byte and the character after it are skipped together, so an escaped 0x0D never
    // opens a style.
    for (std::size_t i = blank == text.npos ? 0 : blank + 1; i <= at && i < text.size(); ++i) {
        if (IsEscapeByte(static_cast<unsigned char>(text[i]))) {
            ++i;
            continue;
        }
        const std::size_t length = WrittenStyleAt(text, i, &style);
        if (length != 0) {
            if (at < i + length)
                return true;
            // The loop's ++i then lands on the byte just past the style's closing mark.
            i += length - 1;
        }
    }
    return false;
}
