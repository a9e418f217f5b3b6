// converter_run.h: one run of the dictionary converter,
//   <converter> --into DIR --status-fd N SOURCE...
// in a process group of its own, ended with the program when the program dies. The converter
// writes one line per event to descriptor N, its fields separated by TABs:
//   begin NAME SOURCE-PATH / progress NAME DONE TOTAL / done NAME DIR /
//   failed NAME SOURCE-PATH REASON / stopped NAME SOURCE-PATH REASON / end
// "failed" is a defect of the source's own files; "stopped" a fault of the converter's (its
// folder cannot be written, the disk is full), after which it converts nothing more.
// and keeps the program's standard output and error, where it shows its own progress bar when
// they are a terminal. The status lines are read as they come, without blocking the program.
#pragma once
#include <sys/types.h>

#include <string>
#include <vector>

#include "vkobase/unique_fd.h"

struct ConverterStatus {
    enum class Kind { kBegin, kProgress, kDone, kFailed, kStopped, kEnd };
    Kind kind = Kind::kEnd;
    std::string name;
    std::string path;   // begin, failed, stopped: the source; done: the converted folder
    std::string reason; // failed, stopped
    double done = 0;    // progress
    double total = 0;
};

// One status line read (without its line end); false for a line that is none of the kinds.
bool ParseConverterStatus(const std::string& line, ConverterStatus* status);

class ConverterRun {
public:
    ConverterRun() = default;
    // A converter still running is ended (Stop).
    ~ConverterRun();
    ConverterRun(const ConverterRun&) = delete;
    ConverterRun& operator=(const ConverterRun&) = delete;

    // Starts the converter on sources, writing into folder into. False, with *why, when it
    // could not be started (it is then not running).
    bool Start(const std::string& converter, const std::string& into,
               const std::vector<std::string>& sources, std::string* why);
    // The status lines that have come since the last call, waiting at most waitMs
    // milliseconds for some when none has. Lines that are none of the kinds are passed over.
    std::vector<ConverterStatus> Take(int waitMs);
    // Whether the converter has not ended yet (its status lines may still come).
    bool IsRunning() const { return itsStatus || itsProcess > 0; }
    // Ends the converter and whatever it started, and waits for it.
    void Stop();
    // How the converter ended, in words: "" for status 0, else "ended with status N" or
    // "ended by signal N (its name)"; "" while it runs.
    const std::string& HowItEnded() const { return itsEnd; }

private:
    void Reap(bool wait);

    pid_t itsProcess = -1;
    vkobase::UniqueFd itsStatus; // the read end of the status pipe
    std::string itsPending;
    std::string itsEnd;
};
