// forced_stop_gtest.cpp: linked into every GoogleTest program: a program that a support
// function had to stop by force fails the test running, under its own name.
#include <gtest/gtest.h>

#include "forced_stop.h"

namespace {

void FailTheRunningTest(const std::string& what)
{
    ADD_FAILURE() << "a program had to be stopped by force: " << what;
}

const bool theHookIsSet = [] {
    test_support::SetForcedStopHook(FailTheRunningTest);
    return true;
}();

} // namespace
