// text_arena.h: the converted texts of a dictionary while its entries are written. Each
// text is a display text and its cross references' targets; the texts lie in chunks of
// about a mebibyte, in the order they were added (the data file's).
//
// The entries that show a text are counted before they are written. Once the last of them
// has read it, the text is dead; a chunk that is mostly dead has its live texts moved to
// the end and is given back. The entries' field streams, a copy of the same text, so take
// the texts' place as they are made rather than adding to them: the entries are written in
// the index's order, which a data file follows only roughly.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace dictimport {

class TextArena {
public:
    // Adds text number size() before the call.
    void add(const std::string& display, const std::vector<std::string>& references);
    std::size_t size() const { return places.size(); }

    std::string_view display(std::size_t text) const;
    // The targets, '\n' after each.
    std::string_view references(std::size_t text) const;

    // One more entry will read the text.
    void add_reader(std::size_t text);
    // After the readers are counted: the texts no entry reads are dead.
    void drop_unread();
    // An entry has read the text.
    void read(std::size_t text);

    // The bytes the chunks hold, dead texts included until their chunk is given back.
    std::size_t held_bytes() const;

private:
    struct Place {
        std::uint32_t chunk = 0;
        std::uint32_t readers = 0;
        std::size_t at = 0;            // the display text,
        std::size_t references_at = 0; // then the targets,
        std::size_t end = 0;           // up to here
    };
    struct Chunk {
        std::string text;
        std::size_t live = 0;             // bytes of the texts still to be read
        std::vector<std::uint32_t> texts; // the texts it holds
    };

    std::string_view bytes_of(const Place& place, std::size_t at, std::size_t size) const;
    std::string& room_for(std::size_t bytes);
    void dead(std::size_t text);
    void move_live_texts(std::uint32_t from);

    std::vector<Place> places;
    std::vector<Chunk> chunks;
};

} // namespace dictimport
