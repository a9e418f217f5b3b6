// shown_text.h: what of a file's name or a file's line goes into a message. A name is put in
// as the UTF-8 bytes it is, marked for the font layer (vkobase/name_text.h), since the
// program's texts are single-byte; a line of a file is quoted only up to a length a box can
// show.
#pragma once

#include <cstddef>
#include <string>

#include "vkobase/name_text.h"

// A file's name or path as it goes into a message.
inline std::string ShownName(const std::string& path)
{
    return vkobase::name_text::marked(path);
}

// The longest part of a file's line or key that a message quotes.
inline constexpr std::size_t kLongestQuoted = 60;

// text as a message quotes it: whole up to kLongestQuoted bytes, else its start and "…".
inline std::string ShownExcerpt(const std::string& text)
{
    if (text.size() <= kLongestQuoted)
        return text;
    return text.substr(0, kLongestQuoted - 1) + "\x85";
}

// A data file's problem as the engine words it ('cannot open "path" (why)' or "path: what",
// several joined by "; ") with the paths marked as names.
inline std::string ShownFileProblem(const std::string& problem)
{
    constexpr char kCannotOpen[] = "cannot open \"";
    constexpr std::size_t kCannotOpenSize = sizeof kCannotOpen - 1;
    std::string out;
    std::size_t start = 0;
    while (start <= problem.size()) {
        std::size_t end = problem.find("; ", start);
        if (end == std::string::npos)
            end = problem.size();
        const std::string part = problem.substr(start, end - start);
        const std::size_t quote_end = part.rfind("\" (");
        const std::size_t colon = part.find(": ");
        if (part.rfind(kCannotOpen, 0) == 0 && quote_end != std::string::npos &&
            quote_end >= kCannotOpenSize)
            out += kCannotOpen +
                   ShownName(part.substr(kCannotOpenSize, quote_end - kCannotOpenSize)) +
                   part.substr(quote_end);
        else if (colon != std::string::npos)
            out += ShownName(part.substr(0, colon)) + part.substr(colon);
        else
            out += part;
        if (end == problem.size())
            break;
        out += "; ";
        start = end + 2;
    }
    return out;
}
