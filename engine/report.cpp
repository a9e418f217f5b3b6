// report.cpp: warnings of the engine.
#include "engine/report.h"

#include <cstdio>

namespace {
// Shared by both functions below; starts false, so warnings print until a caller silences them.
bool reports_silent = false;
}

void engine_warning(std::string_view message)
{
    if (reports_silent)
        return;
    // The precision takes exactly the view's size, since a string_view need not end with a null
    // byte.
    std::fprintf(stderr, "%.*s\n", static_cast<int>(message.size()), message.data());
    std::fflush(stderr);
}

void engine_set_reports_silent(bool silent)
{
    reports_silent = silent;
}
