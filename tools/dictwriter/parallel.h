// parallel.h: work spread over the machine's cores.
#pragma once
#include <cstddef>

namespace dictwriter {

// Runs job(i, context) for i = 0 .. count-1 on as many threads as the machine has cores, or
// on at most most_threads when that is not 0, and returns when every one has run. The jobs
// must not touch each other's data.
void run_parallel(std::size_t count, void (*job)(std::size_t, void*), void* context,
                  std::size_t most_threads = 0);

} // namespace dictwriter
