// vtxm_chars.cpp: the characters of a paragraph's text. The text is the code page's, with runs
// of characters it lacks marked as UTF-8 (vkobase/name_text.h), as the clipboard gives text
// pasted from other programs. Outside a run a character is the code page's (a byte, or two under
// a double-byte code page); inside one it is a whole UTF-8 character. A run's begin mark goes
// with its first character and its end mark with its last, so that a character position never
// splits a character nor stands between a mark and its character, and deleting characters
// takes their marks with them.
#include "tx_internal.h"

#include <algorithm>

#include "vkobase/name_text.h"
#include "vkobase/str.h"
#include "vkochar/utf8.h"

namespace vkotx {
namespace {

constexpr char kRunBegin = vkobase::name_text::kBegin;
constexpr char kRunEnd = vkobase::name_text::kEnd;

struct Step {
    std::uint32_t len; // bytes of the character, 0 at the end of the text
    bool open;         // whether a run is open after it
};

// The character at text[at], where a run is open or not.
Step step(std::string_view text, std::uint32_t at, bool open) {
    const std::uint32_t left = static_cast<std::uint32_t>(text.size()) - at;
    if (left == 0)
        return {0, open};
    std::uint32_t len = 0;
    if (text[at] == kRunBegin) {
        open = true;
        len = 1;
    }
    if (!open) {
        const std::int32_t size =
            text[at] == kRunEnd ? 1 : vkok_str_get_char_size(text.data() + at);
        return {std::clamp<std::uint32_t>(static_cast<std::uint32_t>(std::max(size, 1)), 1, left),
                false};
    }
    if (len < left && text[at + len] != kRunEnd) {
        len += static_cast<std::uint32_t>(vkochar::utf8::step(text, at + len));
    }
    if (len < left && text[at + len] == kRunEnd) {
        ++len;
        open = false;
    }
    return {len, open};
}

} // namespace

tx_text::tx_text(std::string_view text) : bytes(text), marked(tx_has_run(text)) {}

bool tx_has_run(std::string_view text) {
    return text.find(kRunBegin) != std::string_view::npos;
}

bool tx_run_open(const tx_text &text, std::uint32_t at) {
    at = std::min<std::uint32_t>(at, static_cast<std::uint32_t>(text.bytes.size()));
    return text.marked && vkobase::name_text::is_open(text.bytes, at);
}

std::int32_t tx_count_chars(const tx_text &text, std::uint32_t from, std::uint32_t to) {
    to = std::min<std::uint32_t>(to, static_cast<std::uint32_t>(text.bytes.size()));
    if (!text.marked) { // the code page's characters only
        std::int32_t used = 0;
        return to <= from ? 0
                          : vkov_str_get_n_char_count(text.bytes.data() + from,
                                                      static_cast<std::int32_t>(to - from), &used);
    }
    std::int32_t n = 0;
    bool open = tx_run_open(text, from);
    for (std::uint32_t at = from; at < to; ++n) {
        const Step s = step(text.bytes, at, open);
        at += s.len;
        open = s.open;
    }
    return n;
}

std::uint32_t tx_skip_chars(const tx_text &text, std::uint32_t from, std::int32_t chars) {
    const auto size = static_cast<std::uint32_t>(text.bytes.size());
    if (!text.marked) { // the code page's characters only
        const std::int32_t bytes = vkov_str_get_n_char_size(text.bytes.data() + from, chars);
        return std::min(size, from + static_cast<std::uint32_t>(std::max(0, bytes)));
    }
    bool open = tx_run_open(text, from);
    std::uint32_t at = from;
    for (std::int32_t i = 0; i < chars; ++i) {
        const Step s = step(text.bytes, at, open);
        if (s.len == 0)
            break;
        at += s.len;
        open = s.open;
    }
    return at;
}

char tx_mark_between(bool open_before, bool open_after) {
    if (open_before == open_after)
        return '\0';
    return open_before ? kRunEnd : kRunBegin;
}

std::string tx_fit_marks(const tx_text &text, std::uint32_t at, std::string_view insert) {
    static constexpr char kMarks[] = {kRunBegin, kRunEnd, '\0'};
    const bool open_at = tx_run_open(text, at);
    std::string out(insert);
    // Inside a run the run closes before the inserted text, or the text's own run joins it.
    if (open_at) {
        if (!out.empty() && out.front() == kRunBegin)
            out.erase(0, 1);
        else
            out.insert(out.begin(), kRunEnd);
    }
    // The text after it goes on as it did: the run it was in opens again (or the inserted
    // text's run goes on into it), a run the inserted text leaves open is closed.
    const std::size_t mark = out.find_last_of(kMarks);
    const bool open_after = mark == std::string::npos ? open_at : out[mark] == kRunBegin;
    if (open_after != open_at) {
        if (out.back() == (open_at ? kRunEnd : kRunBegin))
            out.pop_back();
        else
            out += open_at ? kRunBegin : kRunEnd;
    }
    return out;
}

bool tx_reads_backward(const tx_text &text) {
    // The code page has no letter that reads right to left: only a marked run may hold one.
    if (!text.marked)
        return false;
    return vkov_str_reads_backward(text.bytes.data(),
                                   static_cast<std::int32_t>(text.bytes.size())) != FALSE;
}

std::string tx_piece(const tx_text &text, std::uint32_t from, std::uint32_t to) {
    std::string out;
    if (tx_run_open(text, from))
        out += kRunBegin;
    out.append(text.bytes.substr(from, to - from));
    if (tx_run_open(text, to))
        out += kRunEnd;
    return out;
}

} // namespace vkotx
