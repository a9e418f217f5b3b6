// terminal_bar.h: TerminalBar, the progress bar a conversion run draws on its terminal
// (standard error): one line, the dictionary's name, a bar of kWidth cells and the part done,
// drawn over itself until it is cleared.
#pragma once
#include <cstdint>
#include <string>

namespace dictimport {

class TerminalBar {
public:
    static constexpr int kWidth = 30;

    // shown: whether the bar is drawn at all (a terminal, and no --quiet).
    explicit TerminalBar(bool shown) : itsShown(shown) {}

    // Draws name's bar at done of total (nothing while total is 0).
    void show(const std::string& name, std::uint32_t done, std::uint32_t total) const;
    // Blanks the line the bar took, so that what is written next starts on a clean line.
    void clear() const;

private:
    bool itsShown;
};

} // namespace dictimport
