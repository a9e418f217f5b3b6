// pass_process.h: a pass run in a process of its own, and what it tells the run through its
// pipe: its status lines (progress), then a NUL, then its end (PassEnd) as fields separated by
// NULs, the summary last. A pass whose NUL never came ended before it was done (killed).
#pragma once
#include <sys/types.h>

#include <cstddef>
#include <cstdint>
#include <string>

#include "tools/dictimport/dictionary_passes.h"
#include "tools/dictimport/import_run.h"
#include "tools/dictimport/sources.h"
#include "tools/dictimport/status_report.h"
#include "vkobase/unique_fd.h"

namespace dictimport {

// What a pass tells the run once it ends.
struct PassEnd {
    Outcome outcome = Outcome::kCutShort;
    bool second_to_come = false;
    bool resumed = false;
    std::string into, error, summary;
};

// The end as the pass writes it: a NUL, then its fields.
std::string pass_end_text(const PassEnd& end);
// The fields after the NUL; false when the pass ended before it told them (it was killed).
bool read_pass_end(const std::string& text, PassEnd* end);

// A pass running in a process of its own.
struct RunningPass {
    std::size_t dictionary = 0; // in the run's list
    bool second = false;
    pid_t pid = -1;
    vkobase::UniqueFd from;  // the read end of what it tells
    std::string got;         // read and not yet taken
    bool lines_over = false; // its NUL has come: the rest is its PassEnd
    std::uint64_t peak = 0;
};

// One pass of dictionary here, its progress told to reporter.
PassEnd run_pass(TwoPasses& passes, const SourceDictionary& dictionary, bool second,
                 Reporter& reporter);

// The pass of dictionary in a new process, which writes its progress lines and then its
// PassEnd to the pipe it is given, and ends. It ends too when the run ends first (killed).
// False, with errno, when no process could be started.
bool start_pass(TwoPasses& passes, const SourceDictionary& dictionary, bool second,
                const ImportOptions& options, RunningPass* running);

} // namespace dictimport
