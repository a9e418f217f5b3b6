// edit_text.cpp: an edit field's text by characters (see edit_text.h).
#include "edit_text.h"

#include <algorithm>

#include "vkobase/name_text.h"
#include "vkobase/str.h"
#include "vkochar/cp1252.h"
#include "vkochar/direction.h"
#include "vkochar/letters.h"
#include "vkochar/utf8.h"

namespace vkobase::edit_text {

// Writes characters (bytes and whether marked) as a text: a run's marks around each stretch
// of marked characters. Each character is noted as it goes in, as a split of the text would
// find it.
class Text::Writer {
public:
    void add(std::string_view bytes, bool marked)
    {
        // Taken before open_ changes: only the first marked character after an unmarked one, or at
        // the start, opens a run.
        const bool opens = marked && !open_;
        // A mark is written only where marked and unmarked meet, so marked characters added one
        // after another share one run.
        if (marked != open_)
            out_.text_ += marked ? name_text::kBegin : name_text::kEnd;
        open_ = marked;
        // A marked byte that begins no character might begin one with the next's bytes: the
        // text is then split afresh when finished.
        if (marked && bytes.size() == 1 && static_cast<unsigned char>(bytes[0]) >= 0x80)
            stray_ = true;
        // The start is taken after any mark was appended, so it points at the character's first
        // byte and never at a mark.
        out_.chars_.push_back(Char{static_cast<std::uint32_t>(out_.text_.size()),
                                   static_cast<std::uint8_t>(bytes.size()), marked, opens});
        out_.text_ += bytes;
    }
    void reserve(std::size_t chars, std::size_t bytes)
    {
        out_.chars_.reserve(chars);
        out_.text_.reserve(bytes);
    }
    // The position before the next character, were it marked or not.
    std::size_t here(bool next_marked) const noexcept
    {
        // With a run open and an unmarked character next, add will first write an end mark, so the
        // position is one byte further; e.g. size 5 with a run open gives 6.
        return out_.text_.size() + (open_ && !next_marked ? 1 : 0);
    }
    Text finish()
    {
        // A run still open at the end is closed so the text never ends inside one.
        if (open_)
            out_.text_ += name_text::kEnd;
        open_ = false;
        // The text is split again from its bytes, so stray bytes that now form one UTF-8 character
        // become a single character.
        if (stray_)
            return Text(out_.text_);
        return std::move(out_);
    }

private:
    Text out_;
    bool open_ = false;
    bool stray_ = false;
};

// Mark bytes are not characters: outside a run each byte is one, inside a run utf8::step gives the
// character's length.
Text::Text(std::string_view text) : text_(text)
{
    chars_.reserve(text_.size());
    bool in_run = false;
    bool run_empty = true;
    for (std::size_t i = 0; i < text_.size();) {
        const char c = text_[i];
        if (c == name_text::kBegin || c == name_text::kEnd) {
            // run_empty is reset at each mark so the first character after a begin mark is
            // recorded as opening the run.
            in_run = c == name_text::kBegin;
            run_empty = true;
            ++i;
            continue;
        }
        const std::size_t len = in_run ? vkochar::utf8::step(text_, i) : 1;
        chars_.push_back(Char{static_cast<std::uint32_t>(i), static_cast<std::uint8_t>(len), in_run,
                              in_run && run_empty});
        run_empty = false;
        i += len;
    }
}

std::size_t Text::offset(std::size_t index) const noexcept
{
    // An opening character's position is before its begin mark; e.g. in "a", mark, then a UTF-8
    // character from byte 2, index 1 gives offset 1.
    if (index < chars_.size())
        return chars_[index].from - (chars_[index].opens ? 1 : 0);
    return text_.size();
}

std::size_t Text::index(std::size_t offset) const noexcept
{
    // chars_ is ordered by from, so this finds the first character starting at or after offset;
    // offset 1 in that example gives index 1.
    const auto after = std::partition_point(chars_.begin(), chars_.end(),
                                            [&](const Char& c) { return c.from < offset; });
    return static_cast<std::size_t>(after - chars_.begin());
}

std::string_view Text::bytes(std::size_t index) const noexcept
{
    const Char& c = chars_[index];
    return std::string_view(text_).substr(c.from, c.len);
}

char32_t Text::code(std::size_t index) const noexcept
{
    const std::string_view b = bytes(index);
    // Unmarked bytes map through the code page; marked bytes that fail to decode give
    // kNoCharacter.
    if (!marked(index))
        return vkochar::cp1252::to_unicode(static_cast<unsigned char>(b[0]));
    const vkochar::utf8::Char c = vkochar::utf8::decode(b, 0);
    return c.length != 0 ? c.code : vkochar::cp1252::kNoCharacter;
}

bool Text::is_word(std::size_t index) const noexcept
{
    return vkochar::is_word_character(code(index));
}

bool Text::reads_backward(std::size_t first, std::size_t last) const noexcept
{
    // Neutral characters are skipped; the first strong one decides, and a range with none reads
    // forward.
    for (std::size_t i = first; i < last && i < chars_.size(); ++i) {
        switch (vkochar::strong_direction(code(i))) {
        case vkochar::Direction::kLeftToRight:
            return false;
        case vkochar::Direction::kRightToLeft:
            return true;
        case vkochar::Direction::kNeutral:
            break;
        }
    }
    return false;
}

std::string Text::piece(std::size_t first, std::size_t last) const
{
    Writer w;
    for (std::size_t i = first; i < last && i < chars_.size(); ++i)
        w.add(bytes(i), marked(i));
    // Writing through Writer gives a piece that starts or ends inside a run marks of its own.
    return w.finish().text_;
}

Text Text::replaced(std::size_t first, std::size_t last, const Text& insert,
                    std::size_t* after) const
{
    Writer w;
    // A run the insert cuts in two takes two marks more than the texts had.
    w.reserve(count() + insert.count() - std::min(last - first, count()),
              text_.size() + insert.text_.size() + 2);
    for (std::size_t i = 0; i < first; ++i)
        w.add(bytes(i), marked(i));
    for (std::size_t i = 0; i < insert.count(); ++i)
        w.add(insert.bytes(i), insert.marked(i));
    *after = w.here(last < count() && marked(last));
    for (std::size_t i = last; i < count(); ++i)
        w.add(bytes(i), marked(i));
    Text out = w.finish();
    *after = std::min(*after, out.text_.size());
    return out;
}

std::string marked_character(std::uint32_t cp)
{
    char utf8[vkochar::utf8::kMaxLength] = {};
    const std::size_t len = vkochar::utf8::encode(cp, utf8);
    // C0 and C1 control codes and code points that cannot be encoded give an empty string.
    if (cp < 0x20 || (cp >= 0x7F && cp < 0xA0) || len == 0)
        return {};
    std::string out(1, name_text::kBegin);
    out.append(utf8, len);
    out += name_text::kEnd;
    return out;
}

} // namespace vkobase::edit_text

BOOLEAN vkov_str_reads_backward(const char *text, int32_t len_bytes) noexcept
{
    // A null text or a length of zero or less reads forward.
    if (text == nullptr || len_bytes <= 0)
        return FALSE;
    // The bytes are split as edit text, so marked runs count as their UTF-8 characters.
    const vkobase::edit_text::Text t(std::string_view(text, static_cast<std::size_t>(len_bytes)));
    return t.reads_backward(0, t.count()) ? TRUE : FALSE;
}
