// status_report.h: Reporter, what a conversion run tells as it goes: its status lines on the
// file descriptor the caller names (import_run.h lists them), its progress at most ten times a
// second, and the same progress on the terminal's bar.
#pragma once
#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

#include "tools/dictimport/import_run.h"
#include "tools/dictimport/terminal_bar.h"

namespace dictimport {

class Reporter {
public:
    explicit Reporter(const ImportOptions& options)
        : itsOptions(options), itsBar(options.progress_bar)
    {
    }

    // A status line of these fields, each with its TABs and line ends written as blanks.
    void line(const std::vector<std::string>& fields);
    // A progress line of name (and its bar), unless one came a moment ago and this one
    // moves on by less than a twentieth.
    void progress(const std::string& name, std::uint32_t done, std::uint32_t total);
    // A status line written as it is, line end and all.
    void raw(const std::string& text);
    const TerminalBar& bar() const { return itsBar; }

private:
    const ImportOptions& itsOptions;
    const TerminalBar itsBar;
    std::chrono::steady_clock::time_point itsLast{};
    std::uint32_t itsLastDone = 0;
    std::string itsLastName;
};

} // namespace dictimport
