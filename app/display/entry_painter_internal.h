// entry_painter_internal.h: what the files of the entry painter share: the colours printing
// and selection use, the marker runs that stand for an illustration or a table, and small
// helpers over runs and sizes. Only the entry_painter*.cpp files include it.
#pragma once
#include <algorithm>
#include <cstdint>
#include <string>

#include "engine/word_rule.h"
#include "vkobase/name_text.h"
#include "vkocoll/collstr.h"

namespace entry_paint {

inline constexpr std::uint32_t kWhite = 0x0BFFFFFF;
inline constexpr std::uint32_t kBlack = 0x07000000;
inline constexpr std::uint32_t kBlue = 0x030000FF;
inline constexpr char kArtRun[] = ";ART";
inline constexpr char kTableRun[] = ";TABLE";

// Bytes that begin a control run: style, font and colour bytes, escapes and the newline.
inline bool IsControl(unsigned char c) { return c >= 0x01 && c <= 0x1F; }
inline bool IsMarker(const std::string& text) { return text == kArtRun || text == kTableRun; }
inline std::string MarkerLabel(const std::string& marker)
{
    return marker == kArtRun ? "[Illustration]" : "[Table]";
}

// A run's text as the toolkit draws and measures it: a dictionary written under kUnicode holds
// UTF-8, which goes to the toolkit marked (vkobase/name_text.h). The marks are put on here, at
// the toolkit's door, never in the display text, where 0x0E and 0x0F are style bytes.
inline std::string ToolkitText(const std::string& text, WordRule rule)
{
    const auto ascii = [](char c) { return static_cast<unsigned char>(c) < 0x80; };
    if (rule != WordRule::kUnicode || std::all_of(text.begin(), text.end(), ascii))
        return text;
    return vkobase::name_text::marked(text);
}

inline std::string TextOf(const RWCString& s) { return std::string(s.data(), s.length()); }

inline std::int16_t Clamp16(float v)
{
    return static_cast<std::int16_t>(std::clamp(v, -32768.0f, 32767.0f));
}

} // namespace entry_paint
