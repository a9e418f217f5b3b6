// text_arena.cpp: TextArena, the texts in chunks given back as their entries are written.
#include "tools/dictimport/text_arena.h"

namespace dictimport {
namespace {

constexpr std::size_t kChunkBytes = std::size_t{1} << 20;

// A chunk is emptied into the last one once at most this part of it is still to be read:
// the texts moved cost a quarter of what is given back at most.
constexpr std::size_t kMovedAtMost = 4;

} // namespace

void TextArena::add(const std::string& display, const std::vector<std::string>& references)
{
    std::size_t bytes = display.size();
    for (const std::string& target : references)
        bytes += target.size() + 1;
    std::string& chunk = room_for(bytes);
    Place place;
    place.chunk = static_cast<std::uint32_t>(chunks.size() - 1);
    place.at = chunk.size();
    chunk += display;
    place.references_at = chunk.size();
    for (const std::string& target : references) {
        chunk += target;
        chunk += '\n';
    }
    place.end = chunk.size();
    chunks.back().live += bytes;
    chunks.back().texts.push_back(static_cast<std::uint32_t>(places.size()));
    places.push_back(place);
}

// The bytes of a chunk from at. An empty text holds none of its chunk's bytes, so its chunk
// may be given back while an entry is still to read it: it reads nothing there.
std::string_view TextArena::bytes_of(const Place& place, std::size_t at, std::size_t size) const
{
    return size == 0 ? std::string_view()
                     : std::string_view(chunks[place.chunk].text).substr(at, size);
}

std::string_view TextArena::display(std::size_t text) const
{
    const Place& place = places[text];
    return bytes_of(place, place.at, place.references_at - place.at);
}

std::string_view TextArena::references(std::size_t text) const
{
    const Place& place = places[text];
    return bytes_of(place, place.references_at, place.end - place.references_at);
}

void TextArena::add_reader(std::size_t text)
{
    ++places[text].readers;
}

void TextArena::drop_unread()
{
    for (std::size_t text = 0; text < places.size(); ++text) {
        if (places[text].readers == 0)
            dead(text);
    }
}

void TextArena::read(std::size_t text)
{
    Place& place = places[text];
    if (place.readers != 0 && --place.readers == 0)
        dead(text);
}

std::size_t TextArena::held_bytes() const
{
    const std::size_t in_place = std::string().capacity(); // a short string's own room
    std::size_t bytes = 0;
    for (const Chunk& chunk : chunks)
        bytes += chunk.text.capacity() > in_place ? chunk.text.capacity() : 0;
    return bytes;
}

// The last chunk when the text fits in what it has reserved, else a new one.
std::string& TextArena::room_for(std::size_t bytes)
{
    if (chunks.empty() || chunks.back().text.size() + bytes > chunks.back().text.capacity()) {
        chunks.emplace_back();
        chunks.back().text.reserve(bytes > kChunkBytes ? bytes : kChunkBytes);
    }
    return chunks.back().text;
}

void TextArena::dead(std::size_t text)
{
    const Place& place = places[text];
    const std::uint32_t number = place.chunk;
    Chunk& chunk = chunks[number];
    chunk.live -= place.end - place.at;
    if (chunk.live == 0) {
        std::string().swap(chunk.text);
        std::vector<std::uint32_t>().swap(chunk.texts);
    } else if (chunk.live * kMovedAtMost <= chunk.text.size() && number + 1 != chunks.size()) {
        move_live_texts(number);
    }
}

void TextArena::move_live_texts(std::uint32_t from)
{
    const std::vector<std::uint32_t> texts = std::move(chunks[from].texts);
    for (const std::uint32_t text : texts) {
        Place& place = places[text];
        if (place.readers == 0)
            continue;
        const std::size_t bytes = place.end - place.at;
        std::string& to = room_for(bytes); // may add a chunk: chunks[from] is taken after it
        const std::size_t at = to.size();
        to.append(chunks[from].text, place.at, bytes);
        place.references_at = at + (place.references_at - place.at);
        place.end = at + bytes;
        place.at = at;
        place.chunk = static_cast<std::uint32_t>(chunks.size() - 1);
        chunks.back().live += bytes;
        chunks.back().texts.push_back(text);
    }
    std::string().swap(chunks[from].text);
    chunks[from].live = 0;
}

} // namespace dictimport
