// packed_cursor.cpp: the walk over a packed record sequence.
#include "engine/packed_cursor.h"

#include <cstddef>

namespace {

// Reads the packed length at position, stopping at end; null when it does not end
// before end.
const std::uint8_t* read_length(const std::uint8_t* position, const std::uint8_t* end,
                                std::uint32_t* length)
{
    std::uint32_t value = 0;
    for (int bytes = 0; position < end && bytes < 5; ++bytes) {
        const std::uint8_t byte = *position++;
        value = (value << 7) | (byte & 0x7Fu);
        if ((byte & 0x80u) == 0) {
            *length = value;
            return position;
        }
    }
    return nullptr;
}

} // namespace

PackedCursor::PackedCursor(const std::uint8_t* start, const std::uint8_t* end)
    : itsCursor(start != nullptr && end != nullptr && start < end ? start : nullptr), itsEnd(end)
{
}

int PackedCursor::next(const std::uint8_t** payload, std::uint32_t* payload_length)
{
    if (itsCursor == nullptr)
        return 0;
    const int kind = itsCursor < itsEnd ? *itsCursor : 0;   // past end: no end byte
    std::uint32_t length = 0;
    const std::uint8_t* data = kind != 0 ? read_length(itsCursor + 1, itsEnd, &length) : nullptr;
    if (data == nullptr || length > static_cast<std::size_t>(itsEnd - data)) {
        itsCursor = nullptr;
        return 0;
    }
    if (payload != nullptr)
        *payload = data;
    if (payload_length != nullptr)
        *payload_length = length;
    itsCursor = data + length;
    return kind;
}

int PackedCursor::peek() const
{
    return itsCursor != nullptr && itsCursor < itsEnd ? *itsCursor : 0;
}
