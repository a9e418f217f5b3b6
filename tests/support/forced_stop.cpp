// forced_stop.cpp: a program stopped by force fails its test (forced_stop.h). Linked into
// every test and benchmark program with the leftover check.
#include "forced_stop.h"

#include <cstdio>

namespace test_support {

namespace {

ForcedStopHook& hook()
{
    static ForcedStopHook theHook = nullptr;
    return theHook;
}

} // namespace

void ForcedStop(const std::string& what)
{
    std::fprintf(stderr, "STOPPED BY FORCE: %s\n", what.c_str());
    std::fflush(stderr);
    if (hook() != nullptr)
        hook()(what);
}

void SetForcedStopHook(ForcedStopHook theHook) { hook() = theHook; }

} // namespace test_support
