// terminal_bar.cpp: the conversion run's progress bar on its terminal.
#include "tools/dictimport/terminal_bar.h"

#include <cstdio>
#include <string>

namespace dictimport {

void TerminalBar::show(const std::string& name, std::uint32_t done, std::uint32_t total) const
{
    if (!itsShown || total == 0)
        return;
    // Truncated: 7 done of 20 fills 30 × 7 / 20 = 10.5, so 10 cells, and shows 35%.
    const int filled = static_cast<int>(kWidth * static_cast<double>(done) / total);
    std::fprintf(stderr, "\r%s [%s%s] %3u%%", name.c_str(), std::string(filled, '#').c_str(),
                 std::string(kWidth - filled, ' ').c_str(), 100 * done / total);
    std::fflush(stderr);
}

void TerminalBar::clear() const
{
    if (itsShown) {
        // Blanks over kWidth + 60 = 90 columns, then back to the start: this covers a bar line
        // whose name is up to 52 characters.
        std::fprintf(stderr, "\r%*s\r", kWidth + 60, "");
        std::fflush(stderr);
    }
}

} // namespace dictimport
