// edit_text.h: an edit field's text by characters. The text is Windows-1252, with runs of
// characters it lacks marked as UTF-8 (vkobase/name_text.h): outside a run a byte is a
// character, inside one a UTF-8 character is. Positions are byte offsets, as the selection
// calls give them. The position before the first character of a run is before its begin mark
// and the one after its last character after its end mark, so a position never shows a mark;
// between two characters of a run it is inside the run. An edit writes the text anew: two
// marked characters that meet share one run, and a run is closed wherever a Windows-1252
// character comes between. Internal to vkobase.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace vkobase::edit_text {

class Text {
public:
    Text() = default;
    explicit Text(std::string_view text);

    const std::string& text() const noexcept { return text_; }

    // The number of characters.
    std::size_t count() const noexcept { return chars_.size(); }
    // The position before character index (count(): the end of the text).
    std::size_t offset(std::size_t index) const noexcept;
    // The index of the character a position stands before; a position inside a character (or
    // between a mark and a character) counts as after its start.
    std::size_t index(std::size_t offset) const noexcept;
    // The bytes of a character, and whether they are marked UTF-8.
    std::string_view bytes(std::size_t index) const noexcept;
    bool marked(std::size_t index) const noexcept { return chars_[index].marked; }
    // The character at index: a byte's of the code page, a marked one's own.
    char32_t code(std::size_t index) const noexcept;
    // Whether a character is part of a word (vkochar/letters.h: a letter, digit or mark).
    bool is_word(std::size_t index) const noexcept;
    // Whether the characters [first, last) read right to left: the first of them with a strong
    // direction is Arabic, Hebrew or of another right-to-left script.
    bool reads_backward(std::size_t first, std::size_t last) const noexcept;

    // The characters [first, last) as a text of their own.
    std::string piece(std::size_t first, std::size_t last) const;
    // The text with the characters [first, last) replaced by those of insert, its characters
    // taken as they are written rather than found again; *after is set to the position after
    // the inserted characters in the new text.
    Text replaced(std::size_t first, std::size_t last, const Text& insert,
                  std::size_t* after) const;

private:
    class Writer;

    // Eight bytes a character: a field's text is split once and kept with it. Positions fit
    // 32 bits, as the selection calls give them.
    struct Char {
        std::uint32_t from; // its first byte
        std::uint8_t len;
        bool marked;
        bool opens; // the first of a run: its position is before the run's begin mark
    };
    std::string text_;
    std::vector<Char> chars_;
};

// A character as a marked text of its own ("\x0E" UTF-8 "\x0F"); empty for a code point
// that is none.
std::string marked_character(std::uint32_t cp);

} // namespace vkobase::edit_text
