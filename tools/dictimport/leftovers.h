// leftovers.h: the clean-up of what the folder DIR keeps for later runs that no run can take
// up: half-made folders of passes cut short in their writers, and the builds and espeak-ng
// results kept of dictionaries whose source is gone. What a converter is working on (it holds
// the dictionary's lock) is left alone.
#pragma once
#include <string>

namespace dictimport {

// Removes what the folder DIR keeps that no run can take up: the half-made folders that passes
// cut short in their writers left (the next conversion of their dictionary would remove them,
// but one whose source is gone, or that nothing names, would stay for ever), and what is kept
// for the next run of a dictionary whose source is gone (a package removed after its
// conversion was cut short). A build's stamp names its source, and so does the start of
// espeak-ng's results; kept pronunciations that name no source of their own are judged by the
// dictionary's folder in place. A build takes hundreds of megabytes, and so may a half-made
// folder. What a converter is working on is left alone, and so is anything but a file or a
// folder.
void forget_what_no_run_takes_up(const std::string& dir);

} // namespace dictimport
