// direction.cpp: a character's strong direction, from ICU's bidirectional class.
#include "vkochar/direction.h"

#include <unicode/uchar.h>

namespace vkochar {

Direction strong_direction(char32_t code) noexcept
{
    switch (u_charDirection(static_cast<UChar32>(code))) {
    case U_LEFT_TO_RIGHT:
        return Direction::kLeftToRight;
    case U_RIGHT_TO_LEFT:
    case U_RIGHT_TO_LEFT_ARABIC:
        return Direction::kRightToLeft;
    default:
        return Direction::kNeutral;
    }
}

} // namespace vkochar
