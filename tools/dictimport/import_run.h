// import_run.h: one run of the converter over the sources of its command line: each
// dictionary found is converted into its folder, what happens is told as status lines on
// a file descriptor, a progress bar on a terminal and a summary at the end.
//
// Status lines, UTF-8, fields separated by a TAB (a TAB or line end inside a field is
// written as a blank):
//   begin NAME SOURCE-PATH | progress NAME DONE TOTAL | done NAME FOLDER |
//   failed NAME SOURCE-PATH REASON | stopped NAME SOURCE-PATH REASON | end
// "failed" is a defect of the source's own files: converting them again gives the same.
// "stopped" is a fault of the converter's (the folder DIR cannot be written, a full disk,
// espeak-ng cannot run): the run ends there, and what it did not convert is to be
// converted again.
// Dictionaries are converted side by side, up to four at once, each pass in a process of its
// own, begun in the order given; their lines interleave, and a run's last line is "end".
// A dictionary given pronunciations by espeak-ng is "done" twice: first once it is in place
// without them, searchable by its words (its source.txt then says it is unfinished), and
// again once it is in place whole. espeak-ng's results are kept in DIR/.NAME.pronunciations
// as they come: a run cut short during them takes them up at the next run. What a pass built
// is kept in DIR/.NAME.built until it is written: a run cut short while it is written takes
// it up at the next run; one cut short while it is built builds it again. Each run removes
// the builds kept of dictionaries whose source is gone.
#pragma once
#include <ostream>
#include <string>
#include <vector>

#include "engine/converted_version.h"

namespace dictimport {

// The version of the conversion, recorded in each source.txt (engine/converted_version.h).
inline constexpr int kConverterVersion = kConvertedDictionaryVersion;

struct ImportOptions {
    std::string into;          // the folder DIR
    int status_fd = -1;        // where status lines go, -1 for none
    bool progress_bar = false; // a progress bar on standard error
    bool summary = true;       // the summary on the summary stream
    bool speech = true;        // espeak-ng for pronunciations
};

// The exit statuses of a run.
inline constexpr int kAllConverted = 0;
inline constexpr int kSomeFailed = 1; // sources at fault; the others are converted
inline constexpr int kStopped = 3;    // stopped by a fault of the converter's own

// Converts every dictionary the sources name. Returns the exit status: kAllConverted, or
// kSomeFailed when any source was at fault (the others are converted all the same), or
// kStopped when a fault not of a source ended the run.
int run_import(const std::vector<std::string>& sources, const ImportOptions& options,
               std::ostream& summary);

} // namespace dictimport
