// thread_cpu.h: the processor time of the calling thread, for benchmarks that compare two
// timings. Wall time counts whatever else the machine runs meanwhile: beside busy processes
// a pause falls on one timing and not on the other, and their ratio measures the machine.
// The thread's own processor time counts only what it ran.
#pragma once

#include <time.h>

namespace bench {

inline double thread_cpu_seconds()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

} // namespace bench
