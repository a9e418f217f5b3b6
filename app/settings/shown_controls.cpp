// shown_controls.cpp: a name's direction controls written out, by ICU's properties.
#include "app/settings/shown_controls.h"

#include <unicode/uchar.h>
#include <unicode/utf8.h>

#include <cstdint>
#include <cstdio>

std::string WithControlsShown(std::string_view utf8)
{
    std::string out;
    out.reserve(utf8.size());
    const auto length = static_cast<int32_t>(utf8.size());
    for (int32_t at = 0; at < length;) {
        const int32_t from = at;
        UChar32 c = 0;
        U8_NEXT(utf8.data(), at, length, c);
        if (c >= 0 && u_hasBinaryProperty(c, UCHAR_BIDI_CONTROL)) {
            char shown[12];
            std::snprintf(shown, sizeof shown, "\\u%04X", static_cast<unsigned>(c));
            out += shown;
            continue;
        }
        out.append(
            utf8.substr(static_cast<std::size_t>(from), static_cast<std::size_t>(at - from)));
    }
    return out;
}
