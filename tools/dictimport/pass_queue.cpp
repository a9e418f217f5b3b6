// pass_queue.cpp: the run's passes side by side, started, read and told.
#include "tools/dictimport/pass_queue.h"

#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "tools/dictimport/machine_room.h"

namespace dictimport {

SideBySide::SideBySide(const std::vector<const SourceDictionary*>& dictionaries,
                       const ImportOptions& options, Reporter& reporter, std::ostream& summary)
    : itsDictionaries(dictionaries), itsOptions(options), itsReporter(reporter),
      itsSummary(summary), itsAtOnce(passes_at_once()), itsMemory(memory_for_passes())
{
    // Those whole in place when the run begins are converted again, as asked; one that
    // another run (an import beside the program's) converts meanwhile is not made twice.
    itsPasses.reserve(dictionaries.size());
    // The first pass of each dictionary is queued in the order given. A second pass is queued only
    // when its first pass ends and tells of one.
    for (std::size_t d = 0; d < dictionaries.size(); ++d) {
        itsPasses.emplace_back(*dictionaries[d], options,
                               made_in_place(*dictionaries[d], options, false));
        itsQueue.emplace_back(d, false);
    }
}

int SideBySide::run()
{
    // Once stopping, the queued passes are left, but the loop still waits for those running.
    // take_what_came is called only with passes running, since poll on no descriptor and no
    // timeout would wait forever.
    while (!itsRunning.empty() || (!itsQueue.empty() && !itsStopping)) {
        start_what_may();
        if (!itsRunning.empty())
            take_what_came();
    }
    return itsStatus;
}

void SideBySide::start_what_may()
{
    while (!itsStopping && !itsQueue.empty() && itsRunning.size() < itsAtOnce) {
        const auto [d, second] = itsQueue.front();
        const SourceDictionary& dictionary = *itsDictionaries[d];
        RunningPass pass;
        pass.dictionary = d;
        pass.second = second;
        pass.peak = expected_peak(dictionary);
        // A pass always starts when none is running, even if its peak alone is over the memory, so
        // a big dictionary is never held back for good. Otherwise it waits, keeping the queue's
        // order: with 8 free, 6 taken and a peak of 3, it waits.
        if (!itsRunning.empty() && itsMemoryTaken + pass.peak > itsMemory)
            return;
        itsQueue.pop_front();
        itsReporter.line({"begin", dictionary.name, dictionary.index_path});
        // After the pop, nothing running and nothing queued means this is the last pass for now.
        if (itsRunning.empty() && itsQueue.empty()) {
            // Alone, it runs here: no other pass may begin before it ends.
            told(pass, run_pass(itsPasses[d], dictionary, second, itsReporter));
        } else if (start_pass(itsPasses[d], dictionary, second, itsOptions, &pass)) {
            itsMemoryTaken += pass.peak;
            itsRunning.push_back(std::move(pass));
        } else {
            PassEnd end;
            end.error = std::string("a process cannot be started (") + std::strerror(errno) + ")";
            told(pass, end);
        }
    }
}

void SideBySide::take_what_came()
{
    std::vector<pollfd> ready;
    for (const RunningPass& pass : itsRunning)
        ready.push_back({pass.from.get(), POLLIN, 0});
    if (poll(ready.data(), ready.size(), -1) < 0)
        return; // a signal: looked at again
    // ready[r] is the pipe of itsRunning[r]. Going from the back, erasing an ended pass leaves in
    // place the indices not yet looked at.
    for (std::size_t r = ready.size(); r-- > 0;) {
        if (ready[r].revents == 0)
            continue;
        RunningPass& pass = itsRunning[r];
        char buffer[8192];
        // One read for each ready pipe. A result of 0, end of file, comes once every write end is
        // closed, and a failed read other than EINTR is taken as that end too.
        const ssize_t got = read(pass.from.get(), buffer, sizeof buffer);
        if (got < 0 && errno == EINTR)
            continue;
        if (got > 0) {
            pass.got.append(buffer, static_cast<std::size_t>(got));
            take_lines(pass);
            continue;
        }
        pass.from.reset();
        int how = 0;
        // Reaped here, which gives how it ended and leaves no zombie.
        waitpid(pass.pid, &how, 0);
        PassEnd end;
        // A pass killed before its NUL, or whose end does not read, is told with how it ended as
        // its error and the default outcome kCutShort, which stops the run.
        if (!pass.lines_over || !read_pass_end(pass.got, &end)) {
            end = PassEnd{};
            end.error = WIFSIGNALED(how) ? "killed by signal " + std::to_string(WTERMSIG(how))
                                         : "status " + std::to_string(WEXITSTATUS(how));
            end.error = "its conversion ended before it was done (" + end.error + ")";
        }
        itsMemoryTaken -= pass.peak;
        // Moved out before the erase, after which pass would name another element.
        const RunningPass ended = std::move(pass);
        itsRunning.erase(itsRunning.begin() + static_cast<std::ptrdiff_t>(r));
        told(ended, end);
    }
}

void SideBySide::take_lines(RunningPass& pass)
{
    std::size_t start = 0;
    // Each whole line, its '\n' kept, is passed on, and start moves past it; a line not yet ended
    // stays in got for the next read. At the NUL, start moves past it and the loop ends, so what
    // got holds, now and after later reads, is the PassEnd.
    for (std::size_t end; !pass.lines_over && start < pass.got.size(); start = end + 1) {
        const std::size_t nul = pass.got.find('\0', start);
        end = pass.got.find('\n', start);
        if (nul != std::string::npos && (end == std::string::npos || nul < end)) {
            pass.lines_over = true;
            start = nul + 1;
            break;
        }
        if (end == std::string::npos)
            break;
        const std::string line = pass.got.substr(start, end - start + 1);
        itsReporter.raw(line);
        // The terminal's bar follows the pass begun first among those running.
        const std::string& first = itsDictionaries[itsRunning.front().dictionary]->name;
        std::uint32_t done = 0, total = 0;
        // The numbers start after "progress", a tab, the name and a tab, which is 10 characters
        // plus the name. For the name "A", they start 11 characters in, and "3", a tab, "10" gives
        // done 3 and total 10.
        if (line.rfind("progress\t" + first + "\t", 0) == 0 &&
            std::sscanf(line.c_str() + 10 + first.size(), "%u\t%u", &done, &total) == 2) {
            // Only the first running pass draws the bar. When that pass changes, the old bar is
            // wiped first.
            if (itsShown != first)
                itsReporter.bar().clear();
            itsShown = first;
            itsReporter.bar().show(first, done, total);
        }
    }
    pass.got.erase(0, start);
}

void SideBySide::told(const RunningPass& pass, const PassEnd& end)
{
    const SourceDictionary& dictionary = *itsDictionaries[pass.dictionary];
    // The bar is wiped before any status line, so that the line is not drawn over it.
    itsReporter.bar().clear();
    itsShown.clear();
    if (end.second_to_come) {
        // Searchable now; its pronunciations come once every dictionary has begun.
        if (!end.resumed)
            itsReporter.line({"done", dictionary.name, end.into + "/" + dictionary.name});
        // At the back of the queue, behind every first pass queued at the start.
        itsQueue.emplace_back(pass.dictionary, true);
        return;
    }
    const std::string place = dictionary.name + " (" + dictionary.index_path + ")";
    switch (end.outcome) {
    case Outcome::kMeanwhile:
    case Outcome::kConverted:
        itsReporter.line({"done", dictionary.name, end.into + "/" + dictionary.name});
        if (itsOptions.summary && end.outcome == Outcome::kMeanwhile)
            itsSummary << "Converted meanwhile by another run: " << place << "\n\n";
        else if (itsOptions.summary)
            itsSummary << "Converted: " << end.summary << "\n";
        break;
    case Outcome::kSourceDefect:
        itsReporter.line({"failed", dictionary.name, dictionary.index_path, end.error});
        if (itsOptions.summary)
            itsSummary << "Failed: " << place << ": " << end.error << "\n\n";
        // std::max keeps any higher status already set.
        itsStatus = std::max(itsStatus, kSomeFailed);
        break;
    case Outcome::kCutShort:
        // A fault of the converter's own ends the run: the folder it cannot write now will
        // not take the next dictionary either. What it did not convert is to be converted
        // again.
        itsReporter.line({"stopped", dictionary.name, dictionary.index_path, end.error});
        if (itsOptions.summary)
            itsSummary << "Stopped: " << place << ": " << end.error
                       << "\nNothing more is converted in this run; the fault is not the "
                          "dictionary's. Run it again once it is mended (room on the disk, "
                          "a folder that can be written).\n";
        // itsStopping keeps start_what_may from starting anything, and run from waiting on the
        // queue.
        itsStopping = true;
        itsStatus = kStopped;
        break;
    }
    // Flushed at each dictionary's end, so the summary grows as the run goes.
    itsSummary.flush();
}

} // namespace dictimport
