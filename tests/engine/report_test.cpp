// Tests of the engine's warning lines: they reach standard error unless silenced.
#include "engine/report.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Runs engine_warning once with reports on and once with them silenced, capturing standard error
// around each call. When reporting, the text comes out with a newline added. When silent, nothing
// is written.
TEST(EngineReports, WarningsReachStandardErrorUnlessSilenced)
{
    struct Case {
        bool silent;
        const char* warning_line;
    };
    const Case cases[] = {
        {false, "bad thing\n"},
        {true, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.silent ? "silent" : "reporting");
        engine_set_reports_silent(c.silent);
        testing::internal::CaptureStderr();
        engine_warning("bad thing");
        EXPECT_EQ(testing::internal::GetCapturedStderr(), c.warning_line);
    }
    // Restores reporting, because the loop leaves the last case's silent setting on the shared
    // report state for later tests.
    engine_set_reports_silent(false);
}

} // namespace
