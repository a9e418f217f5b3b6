// status_report.cpp: the conversion run's status lines and progress.
#include "tools/dictimport/status_report.h"

#include <unistd.h>

namespace dictimport {
namespace {

constexpr auto kProgressInterval = std::chrono::milliseconds(100);

std::string field(std::string text)
{
    for (char& c : text)
        if (c == '\t' || c == '\n' || c == '\r')
            c = ' ';
    return text;
}

} // namespace

void Reporter::line(const std::vector<std::string>& fields)
{
    if (itsOptions.status_fd < 0)
        return;
    std::string text;
    for (std::size_t i = 0; i < fields.size(); ++i) {
        if (i > 0)
            text += '\t';
        text += field(fields[i]);
    }
    text += '\n';
    raw(text);
}

void Reporter::progress(const std::string& name, std::uint32_t done, std::uint32_t total)
{
    // At most ten lines a second, but never one held back that moves on by a twentieth
    // or more: a step that comes just after another (the bodies read in a moment, then
    // the long pronunciation stage) must still show before the long stage runs.
    const auto now = std::chrono::steady_clock::now();
    const bool stepped = name != itsLastName || done < itsLastDone ||
                         static_cast<std::uint64_t>(done - itsLastDone) * 20 >= total;
    if (done < total && !stepped && now - itsLast < kProgressInterval)
        return;
    itsLast = now;
    itsLastDone = done;
    itsLastName = name;
    line({"progress", name, std::to_string(done), std::to_string(total)});
    itsBar.show(name, done, total);
}

void Reporter::raw(const std::string& text)
{
    if (itsOptions.status_fd < 0)
        return;
    for (std::size_t at = 0; at < text.size();) {
        const ssize_t n = write(itsOptions.status_fd, text.data() + at, text.size() - at);
        if (n <= 0)
            return;
        at += static_cast<std::size_t>(n);
    }
}

} // namespace dictimport
