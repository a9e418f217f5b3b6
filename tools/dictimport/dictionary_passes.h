// dictionary_passes.h: TwoPasses, one dictionary's conversion in two passes, each into a new
// folder of the folder DIR, put in place when whole under the dictionary's lock. espeak-ng
// takes most of a conversion's time: with it, the first pass puts the dictionary in place
// without its pronunciations, and it is searchable; the second makes it again whole. A run
// makes every dictionary searchable before it gives any its pronunciations. espeak-ng's
// results are kept beside the folder as they come (DIR/.NAME.pronunciations), so that a run
// cut short during them takes them up at the next run, which goes straight to the second pass
// when the first one's dictionary is in place; what a pass built is kept until it is written
// (DIR/.NAME.built).
#pragma once
#include <string>

#include "tools/dictimport/converter.h"
#include "tools/dictimport/import_run.h"
#include "tools/dictimport/sources.h"
#include "tools/dictimport/status_report.h"

namespace dictimport {

// What became of one dictionary: converted, refused for a defect of its own files, or cut
// short by a fault of the converter's (a folder it cannot write, espeak-ng that cannot run),
// which says nothing of the source: it is to be converted again. kMeanwhile: another converter
// put it in place whole while this one waited for its turn.
enum class Outcome { kConverted, kSourceDefect, kCutShort, kMeanwhile };

// Whether the dictionary in place was made from these very files by this converter, whole
// (or, with unfinished, only its first pass): its source.txt is the one such a conversion
// writes.
bool made_in_place(const SourceDictionary& dictionary, const ImportOptions& options,
                   bool unfinished);

class TwoPasses {
public:
    // whole_before: the dictionary was in place whole when the run began, and is converted
    // again as asked; otherwise one put in place whole by another converter is left so.
    TwoPasses(const SourceDictionary& dictionary, const ImportOptions& options, bool whole_before);

    // The first pass, or nothing when its dictionary is in place from an earlier run.
    // *into gets the folder's real path. When the dictionary is not converted, *error names
    // the file at fault.
    Outcome first(Reporter& reporter, Conversion* conversion, std::string* into,
                  std::string* error);
    // Whether the dictionary, in place and searchable, waits for its pronunciations.
    bool second_to_come() const { return itsSecondToCome; }
    // Whether an earlier run made it searchable (and the program lists it already).
    bool resumed() const { return itsResumed; }
    Outcome second(Reporter& reporter, Conversion* conversion, std::string* into,
                   std::string* error);

private:
    void end(Outcome outcome, Reporter& reporter);

    const SourceDictionary& itsDictionary;
    const ImportOptions& itsOptions;
    const bool itsWholeBefore;
    const std::string itsKept;
    ConvertOptions itsConvert;
    bool itsSecondToCome = false;
    bool itsResumed = false;
};

} // namespace dictimport
