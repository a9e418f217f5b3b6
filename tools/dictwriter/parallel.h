// parallel.h: work spread over the machine's cores.
#pragma once
#include <algorithm>
#include <cstddef>
#include <string>
#include <vector>

namespace dictwriter {

// Runs job(i, context) for i = 0 .. count-1 on as many threads as the machine has cores, or
// on at most most_threads when that is not 0, and returns when every one has run. The jobs
// must not touch each other's data.
void run_parallel(std::size_t count, void (*job)(std::size_t, void*), void* context,
                  std::size_t most_threads = 0);

// Sets (*items)[i] to make(i, scratch) for every i, in jobs of per_job items spread over at
// most most_threads threads; each job has a scratch string of its own. make must only read
// what the other jobs share.
template <typename Item, typename Make>
void make_in_parallel(std::vector<Item>* items, Make make, std::size_t per_job,
                      std::size_t most_threads)
{
    struct Context {
        std::vector<Item>* items;
        Make* make;
        std::size_t per_job;
    };
    Context context{items, &make, per_job};
    const auto job = [](std::size_t number, void* given) {
        const Context& c = *static_cast<Context*>(given);
        std::string scratch;
        const std::size_t end = std::min(c.items->size(), (number + 1) * c.per_job);
        for (std::size_t i = number * c.per_job; i < end; ++i)
            (*c.items)[i] = (*c.make)(i, &scratch);
    };
    run_parallel((items->size() + per_job - 1) / per_job, job, &context, most_threads);
}

} // namespace dictwriter
