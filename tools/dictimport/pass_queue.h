// pass_queue.h: SideBySide, the queue of a run's passes, run side by side in the order given,
// each in a process of its own (pass_process.h) but for one left alone, as many at once as the
// cores and the memory free at the run's start allow (machine_room.h). A first pass that leaves
// espeak-ng's work for later puts its second pass at the end of the queue: every dictionary has
// begun to be made searchable before any is given its pronunciations. A fault of the
// converter's own stops the queue: the passes running end, and no other begins.
#pragma once
#include <cstddef>
#include <cstdint>
#include <deque>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "tools/dictimport/dictionary_passes.h"
#include "tools/dictimport/import_run.h"
#include "tools/dictimport/pass_process.h"
#include "tools/dictimport/sources.h"
#include "tools/dictimport/status_report.h"

namespace dictimport {

class SideBySide {
public:
    SideBySide(const std::vector<const SourceDictionary*>& dictionaries,
               const ImportOptions& options, Reporter& reporter, std::ostream& summary);

    // Runs every pass; the run's status, from kAllConverted.
    int run();

private:
    // Begins the passes waiting, as many as may run at once and the memory allows.
    void start_what_may();
    // Waits for what the running passes tell, and takes it; a pass that ended is told.
    void take_what_came();
    // The lines a pass wrote: its progress, passed on, then the start of its end.
    void take_lines(RunningPass& pass);
    // What a pass ended with, told.
    void told(const RunningPass& pass, const PassEnd& end);

    const std::vector<const SourceDictionary*>& itsDictionaries;
    const ImportOptions& itsOptions;
    Reporter& itsReporter;
    std::ostream& itsSummary;
    const std::size_t itsAtOnce;
    const std::uint64_t itsMemory;
    std::vector<TwoPasses> itsPasses;
    std::deque<std::pair<std::size_t, bool>> itsQueue; // (dictionary, second pass)
    std::vector<RunningPass> itsRunning;
    std::uint64_t itsMemoryTaken = 0;
    bool itsStopping = false;
    int itsStatus = kAllConverted;
    std::string itsShown; // the dictionary whose bar the terminal shows
};

} // namespace dictimport
