// forced_stop.h: what a test support function calls when it had to stop a program by force (a
// program that did not end within its deadline, killed so that the test does not hang): the
// test or benchmark that called it fails. A program that had to be killed is a fault of the
// program or of the test, never a pass.
#pragma once

#include <string>

namespace test_support {

// Writes "STOPPED BY FORCE: what" on standard error, which fails the CTest test of every test
// and benchmark program, and in a GoogleTest program fails the test running.
void ForcedStop(const std::string& what);

// Called by ForcedStop once the line is written; a GoogleTest program sets it to record the
// failure in the running test (forced_stop_gtest.cpp).
using ForcedStopHook = void (*)(const std::string& what);
void SetForcedStopHook(ForcedStopHook hook);

} // namespace test_support
