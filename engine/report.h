// report.h: the engine's warnings on the standard error stream. A damaged dictionary is no
// warning: its read faults go to its caller (dictionary.h).
#pragma once
#include <string_view>

// Writes the message and an end of line to standard error; the engine goes on.
void engine_warning(std::string_view message);

// Silences the warnings: for a caller that feeds the engine damaged data on purpose, such
// as the fuzz target, whose log would otherwise fill with one line per input.
void engine_set_reports_silent(bool silent);
