// pass_process.cpp: a pass in a process of its own, and what it tells through its pipe.
#include "tools/dictimport/pass_process.h"

#include <fcntl.h>
#include <sys/prctl.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstdio>

namespace dictimport {

// The leading NUL tells take_lines that the progress lines are over. Then come the outcome as one
// digit, the two flags as '1' or '0', and into, error and summary, each after a NUL. The error's
// own NULs become spaces so that its field ends where the reader looks for the next one.
std::string pass_end_text(const PassEnd& end)
{
    std::string error = end.error;
    std::replace(error.begin(), error.end(), '\0', ' ');
    std::string text(1, '\0');
    text += static_cast<char>('0' + static_cast<int>(end.outcome));
    text += end.second_to_come ? '1' : '0';
    text += end.resumed ? '1' : '0';
    text += '\0' + end.into + '\0' + error + '\0' + end.summary;
    return text;
}

// text is what follows the leading NUL. The first NUL must stand at 3, after the digit and the two
// flags, and two more must follow it; the summary, last, runs to the end.
bool read_pass_end(const std::string& text, PassEnd* end)
{
    const std::size_t into = text.find('\0');
    const std::size_t error = into == std::string::npos ? into : text.find('\0', into + 1);
    const std::size_t summary = error == std::string::npos ? error : text.find('\0', error + 1);
    if (summary == std::string::npos || into != 3 || text[0] < '0' ||
        text[0] > '0' + static_cast<int>(Outcome::kMeanwhile))
        return false;
    end->outcome = static_cast<Outcome>(text[0] - '0');
    end->second_to_come = text[1] == '1';
    end->resumed = text[2] == '1';
    end->into = text.substr(into + 1, error - into - 1);
    end->error = text.substr(error + 1, summary - error - 1);
    end->summary = text.substr(summary + 1);
    return true;
}

PassEnd run_pass(TwoPasses& passes, const SourceDictionary& dictionary, bool second,
                 Reporter& reporter)
{
    Conversion conversion;
    PassEnd end;
    end.outcome = second ? passes.second(reporter, &conversion, &end.into, &end.error)
                         : passes.first(reporter, &conversion, &end.into, &end.error);
    end.second_to_come = !second && passes.second_to_come();
    end.resumed = passes.resumed();
    // The summary is made only for a dictionary's last pass, the one told prints.
    if (end.outcome == Outcome::kConverted && !end.second_to_come)
        end.summary = summary_text(conversion, dictionary);
    return end;
}

bool start_pass(TwoPasses& passes, const SourceDictionary& dictionary, bool second,
                const ImportOptions& options, RunningPass* running)
{
    int pipe_ends[2];
    if (pipe2(pipe_ends, O_CLOEXEC) != 0)
        return false;
    vkobase::UniqueFd from(pipe_ends[0]);
    vkobase::UniqueFd to(pipe_ends[1]);
    // Taken before fork: if the parent ends before prctl takes hold, no death signal comes, and a
    // changed getppid shows it.
    const pid_t parent = getpid();
    // Unwritten stdio buffers are flushed here, or the child would write its copy of them too.
    std::fflush(nullptr);
    const pid_t pid = fork();
    if (pid < 0)
        return false;
    if (pid == 0) {
        prctl(PR_SET_PDEATHSIG, SIGKILL);
        if (getppid() != parent)
            _exit(1);
        from.reset();
        ImportOptions own = options;
        own.status_fd = to.get();
        own.progress_bar = false;
        Reporter reporter(own);
        reporter.raw(pass_end_text(run_pass(passes, dictionary, second, reporter)));
        // _exit runs no destructors or atexit handlers on the state copied from the parent.
        _exit(0);
    }
    running->pid = pid;
    // to, the write end, closes as this returns, so the read end sees end of file once the child's
    // copy closes.
    running->from = std::move(from);
    return true;
}

} // namespace dictimport
