// parallel.cpp: a pool of threads for one batch of jobs, each taking the next job left.
#include "tools/dictwriter/parallel.h"

#include <algorithm>
#include <atomic>
#include <thread>
#include <vector>

namespace dictwriter {

// A job count of 0 still ends up with one thread, whose loop runs nothing.
void run_parallel(std::size_t count, void (*job)(std::size_t, void*), void* context,
                  std::size_t most_threads)
{
    // hardware_concurrency may return 0 when unknown; the max below then makes that one thread
    // too.
    std::size_t threads = std::min<std::size_t>(count, std::thread::hardware_concurrency());
    if (most_threads != 0)
        threads = std::min(threads, most_threads);
    threads = std::max<std::size_t>(1, threads);
    if (threads == 1) {
        for (std::size_t i = 0; i < count; ++i)
            job(i, context);
        return;
    }
    std::atomic<std::size_t> next{0};
    std::vector<std::thread> pool;
    for (std::size_t t = 0; t < threads; ++t) {
        pool.emplace_back([&] {
            // Each post-increment of the shared counter hands out a distinct job number, so every
            // job runs once, on whichever thread takes it.
            for (std::size_t i = next++; i < count; i = next++)
                job(i, context);
        });
    }
    // The threads use next by reference, so they must all be joined before it goes.
    for (std::thread& thread : pool)
        thread.join();
}

} // namespace dictwriter
