// shown_controls.cpp: a name's direction controls written out, by ICU's properties.
#include "app/settings/shown_controls.h"

#include <unicode/uchar.h>

#include <cstdio>

#include "vkochar/utf8.h"

std::string WithControlsShown(std::string_view utf8)
{
    std::string out;
    out.reserve(utf8.size());
    for (std::size_t at = 0; at < utf8.size();) {
        const vkochar::utf8::Char c = vkochar::utf8::decode(utf8, at);
        // A byte that decodes to no character (length 0) is copied alone as one byte, so the loop
        // still moves on and invalid bytes pass through unchanged.
        const std::size_t length = c.length != 0 ? c.length : 1;
        if (c.length != 0 &&
            u_hasBinaryProperty(static_cast<UChar32>(c.code), UCHAR_BIDI_CONTROL)) {
            char shown[12];
            std::snprintf(shown, sizeof shown, "\\u%04X", static_cast<unsigned>(c.code));
            out += shown;
        } else {
            out.append(utf8.substr(at, length));
        }
        at += length;
    }
    return out;
}
