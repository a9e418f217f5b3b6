// packed_cursor.h: PackedCursor, a walk over one sequence of packed records (kind byte,
// packed length, payload; a 0 kind ends the sequence), one record per call, as the entry
// formatter reads an entry's fields. Each walk is an object of its caller's.
#pragma once
#include <cstdint>

class PackedCursor {
public:
    // A walk of the sequence from start; end is one past the last byte it may use.
    PackedCursor(const std::uint8_t* start, const std::uint8_t* end);

    // The kind of the record at the cursor, moving past its payload and storing the
    // payload's address (and length) when asked. At the end byte the walk ends and the
    // result is 0, as at every later call. A record whose length or payload would reach
    // past end (text expanded from a damaged data file) ends the walk the same way, so
    // nothing past end is ever read or handed out.
    int next(const std::uint8_t** payload = nullptr, std::uint32_t* payload_length = nullptr);
    // The kind byte at the cursor without moving; 0 once the walk has ended.
    int peek() const;
    // Whether the walk has ended.
    bool done() const { return itsCursor == nullptr; }

private:
    const std::uint8_t* itsCursor;   // null once the walk has ended
    const std::uint8_t* itsEnd;
};
