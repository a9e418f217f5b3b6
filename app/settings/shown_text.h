// shown_text.h: what of a file's name or a file's line goes into a message. A name is put in
// as the UTF-8 bytes it is, marked for the font layer (vkobase/name_text.h), since the
// program's texts are single-byte; so is a key or line of a file, quoted only up to a length
// a box can show. Every name a message holds goes through ShownName.
#pragma once

#include <algorithm>
#include <cstddef>
#include <string>
#include <vector>

#include "app/settings/shown_controls.h"
#include "vkobase/name_text.h"
#include "vkochar/utf8.h"

// A file's name or path as it goes into a message, its direction controls shown.
inline std::string ShownName(const std::string& path)
{
    return vkobase::name_text::marked(WithControlsShown(path));
}

// The longest part of a file's line or key that a message quotes.
inline constexpr std::size_t kLongestQuoted = 60;

// A key or a line of a file as a message quotes it: the file's bytes, marked as a name is
// (they are the file's, not the program's code page), whole up to kLongestQuoted bytes, else
// its start, cut after a whole character, and "…".
inline std::string ShownExcerpt(const std::string& text)
{
    if (text.size() <= kLongestQuoted)
        return ShownName(text);
    std::size_t cut = 0;
    for (std::size_t next = 0; next <= kLongestQuoted - 1;) {
        cut = next;
        if (next == text.size())
            break;
        next += vkochar::utf8::step(text, next);
    }
    return ShownName(text.substr(0, cut)) + "\x85";
}

namespace shown_text_detail {

// The engine's words for a file that is there but is no file it can read, which end the
// first of two problems joined by "; " (the name in the working folder passed over).
inline bool ends_passed_over(const std::string& text, std::size_t end)
{
    for (const char* kind : {", not a data file", ", not an index file"}) {
        const std::size_t size = std::char_traits<char>::length(kind);
        if (end >= size && text.compare(end - size, size, kind) == 0)
            return true;
    }
    return false;
}

// A data file's problem as the engine words it: one problem, or two joined by "; " when the
// name in the working folder was passed over ("name: a folder, not a data file; cannot open
// ..."). A path may hold "; " itself: the problems are split only after the words that end
// the first.
inline std::vector<std::string> problems_of(const std::string& problem)
{
    std::vector<std::string> parts;
    std::size_t start = 0;
    for (std::size_t at = problem.find("; "); at != std::string::npos;
         at = problem.find("; ", at + 1)) {
        if (ends_passed_over(problem, at)) {
            parts.push_back(problem.substr(start, at - start));
            start = at + 2;
        }
    }
    parts.push_back(problem.substr(start));
    return parts;
}

// One problem, taken apart around the path it names: 'cannot open "path" (why)' (the path
// runs to the last '" (', since the system's reason holds none) or "path: what" (the path
// runs to the last ": "). named is false for a problem that names no path.
struct Problem {
    std::string before, path, after;
    bool named = false;
    bool unopened = false; // the file could not be opened at all
};

inline Problem problem_of(const std::string& part)
{
    constexpr char kCannotOpen[] = "cannot open \"";
    constexpr std::size_t kCannotOpenSize = sizeof kCannotOpen - 1;
    Problem p;
    const std::size_t quote_end = part.rfind("\" (");
    if (part.rfind(kCannotOpen, 0) == 0 && !part.empty() && part.back() == ')' &&
        quote_end != std::string::npos && quote_end >= kCannotOpenSize) {
        p.before = kCannotOpen;
        p.path = part.substr(kCannotOpenSize, quote_end - kCannotOpenSize);
        p.after = part.substr(quote_end);
        p.named = p.unopened = true;
        return p;
    }
    const std::size_t colon = part.rfind(": ");
    if (colon != std::string::npos && colon > 0) {
        p.path = part.substr(0, colon);
        p.after = part.substr(colon);
        p.named = true;
        return p;
    }
    p.after = part;
    return p;
}

} // namespace shown_text_detail

// A data file's problem as the engine words it ('cannot open "path" (why)' or "path: what",
// two of them joined by "; "), with its paths marked as names, whatever they hold.
inline std::string ShownFileProblem(const std::string& problem)
{
    std::string out;
    for (const std::string& part : shown_text_detail::problems_of(problem)) {
        const shown_text_detail::Problem p = shown_text_detail::problem_of(part);
        out += (out.empty() ? "" : "; ") + p.before + (p.named ? ShownName(p.path) : "") + p.after;
    }
    return out;
}

// The file a data file's problem names last, marked as a name (the whole problem when it
// names none), and whether that file could not be opened at all rather than being wrong.
struct ShownProblemFile {
    std::string shown;
    bool unopened = false;
};

inline ShownProblemFile ProblemFileOf(const std::string& problem)
{
    const shown_text_detail::Problem p =
        shown_text_detail::problem_of(shown_text_detail::problems_of(problem).back());
    return ShownProblemFile{ShownName(p.named ? p.path : p.after), p.unopened};
}
