// converter_run.cpp: the converter's process and its status lines.
#include "app/shell/converter_run.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "win32/child_process.h"

namespace {

// The descriptor the converter gets its status pipe on.
constexpr int kStatusFd = 3;

// Splits at every TAB and keeps empty fields, so "a\t\tb" gives three fields ("a", "", "b") and a
// line with no TAB gives one; ParseConverterStatus picks the kind by this count.
std::vector<std::string> FieldsOf(const std::string& line)
{
    std::vector<std::string> fields;
    std::size_t start = 0;
    for (std::size_t tab; (tab = line.find('\t', start)) != std::string::npos; start = tab + 1)
        fields.push_back(line.substr(start, tab - start));
    fields.push_back(line.substr(start));
    return fields;
}

// True only when strtod takes the whole text without a range error: "12" gives 12, while "12x" and
// "" give false.
bool NumberOf(const std::string& text, double* value)
{
    char* end = nullptr;
    // strtod sets errno only on failure, so it is cleared first to tell this call's range error
    // from an older one.
    errno = 0;
    *value = std::strtod(text.c_str(), &end);
    return !text.empty() && end != nullptr && *end == '\0' && errno == 0;
}

} // namespace

bool ParseConverterStatus(const std::string& line, ConverterStatus* status)
{
    std::vector<std::string> fields = FieldsOf(line);
    // A CR left by a CRLF line end stays on the last field; it is dropped so that "end\r" still
    // reads as end.
    if (!fields.empty() && !fields.back().empty() && fields.back().back() == '\r')
        fields.back().pop_back();
    // FieldsOf always returns at least one field, so fields[0] exists even for an empty line.
    const std::string& kind = fields[0];
    ConverterStatus read;
    if (kind == "end" && fields.size() == 1) {
        read.kind = ConverterStatus::Kind::kEnd;
    } else if (kind == "begin" && fields.size() == 3) {
        read.kind = ConverterStatus::Kind::kBegin;
        read.path = fields[2];
    } else if (kind == "progress" && fields.size() == 4) {
        read.kind = ConverterStatus::Kind::kProgress;
        // A progress line whose DONE or TOTAL is not a whole number is refused as a whole.
        if (!NumberOf(fields[2], &read.done) || !NumberOf(fields[3], &read.total))
            return false;
    } else if (kind == "done" && fields.size() == 3) {
        read.kind = ConverterStatus::Kind::kDone;
        read.path = fields[2];
    } else if ((kind == "failed" || kind == "stopped") && fields.size() == 4) {
        read.kind =
            kind == "failed" ? ConverterStatus::Kind::kFailed : ConverterStatus::Kind::kStopped;
        read.path = fields[2];
        read.reason = fields[3];
    } else {
        return false;
    }
    // Every kind but end has the name as its second field; *status is written only once the line
    // is accepted, so a refused line leaves it as it was.
    if (read.kind != ConverterStatus::Kind::kEnd)
        read.name = fields[1];
    *status = read;
    return true;
}

ConverterRun::~ConverterRun()
{
    Stop();
}

bool ConverterRun::Start(const std::string& converter, const std::string& into,
                         const std::vector<std::string>& sources, std::string* why)
{
    win32::ChildSetup setup;
    // The child's end of the pipe is put on descriptor 3, the number the converter is told in
    // --status-fd.
    setup.argv = {converter, "--into", into, "--status-fd", std::to_string(kStatusFd)};
    setup.argv.insert(setup.argv.end(), sources.begin(), sources.end());
    setup.pipe_fd = kStatusFd;
    setup.child_writes = true;
    // A group of its own, so that Stop ends what it starts too; it goes when the program
    // goes, rather than write on after it. One that cannot run ends at once with status 127.
    setup.own_group = true;
    const win32::Child child = win32::start_child(setup);
    if (child.pid < 0) {
        *why = std::string("it cannot be started: ") + std::strerror(child.error);
        return false;
    }
    // Non-blocking, so that Take's read loop stops at EAGAIN once the pipe is drained instead of
    // waiting for more.
    fcntl(child.pipe, F_SETFL, fcntl(child.pipe, F_GETFL) | O_NONBLOCK);
    itsProcess = child.pid;
    itsStatus.reset(child.pipe);
    itsPending.clear();
    itsEnd.clear();
    return true;
}

std::vector<ConverterStatus> ConverterRun::Take(int waitMs)
{
    std::vector<ConverterStatus> taken;
    // With the pipe closed, only a non-waiting reap is done, so that IsRunning turns false once
    // the process has gone.
    if (!itsStatus) {
        Reap(false);
        return taken;
    }
    pollfd ready{itsStatus.get(), POLLIN, 0};
    if (poll(&ready, 1, waitMs) <= 0)
        return taken;
    char buffer[4096];
    bool ended = false;
    // Reads until EAGAIN; a read of 0 bytes or any other error counts as the pipe's end, and EINTR
    // reads again.
    for (;;) {
        const ssize_t got = read(itsStatus.get(), buffer, sizeof buffer);
        if (got > 0) {
            itsPending.append(buffer, static_cast<std::size_t>(got));
            continue;
        }
        ended = got == 0 || (errno != EAGAIN && errno != EINTR);
        if (got < 0 && errno == EINTR)
            continue;
        break;
    }
    // Only lines ended by a newline are parsed; the rest stays pending, so after "end\nprog" the
    // text "prog" waits for the next call.
    std::size_t start = 0;
    for (std::size_t end; (end = itsPending.find('\n', start)) != std::string::npos;
         start = end + 1) {
        ConverterStatus status;
        if (ParseConverterStatus(itsPending.substr(start, end - start), &status))
            taken.push_back(status);
    }
    itsPending.erase(0, start);
    // Once the pipe has ended, the process is waited for, so that HowItEnded is set.
    if (ended) {
        itsStatus.reset();
        Reap(true);
    }
    return taken;
}

void ConverterRun::Reap(bool wait)
{
    if (itsProcess <= 0)
        return;
    int status = 0;
    const pid_t reaped = win32::wait_child(itsProcess, &status, wait);
    // A non-waiting call gives 0 while the process still runs; anything else is final, and
    // itsProcess = -1 makes later calls return at once.
    if (reaped == 0)
        return;
    itsProcess = -1;
    if (reaped < 0)
        itsEnd = "its end could not be seen";
    else if (WIFEXITED(status))
        itsEnd = WEXITSTATUS(status) == 0
                     ? ""
                     : "ended with status " + std::to_string(WEXITSTATUS(status));
    else if (WIFSIGNALED(status))
        itsEnd = "ended by signal " + std::to_string(WTERMSIG(status)) + " (" +
                 strsignal(WTERMSIG(status)) + ")";
}

void ConverterRun::Stop()
{
    if (itsProcess > 0) {
        // With a negative pid, SIGTERM goes to the whole process group the child leads; the second
        // kill signals the child itself as well.
        kill(-itsProcess, SIGTERM);
        kill(itsProcess, SIGTERM);
        Reap(true);
    }
    itsStatus.reset();
}
