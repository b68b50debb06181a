/*
 * Joins worker threads on destruction, raising the shared stop flag first when any thread is still
 * running, and turns a requested thread count of 0 into the hardware count.
 */
#include "gamut/JobRunner.h"

#include <algorithm>

namespace quillon {

WorkerThreads::~WorkerThreads()
{
    if (m_stop)
        for (const std::thread& thread : m_threads)
            if (thread.joinable()) {
                m_stop->store(true);
                break;
            }
    JoinAll();
}

void WorkerThreads::JoinAll()
{
    for (std::thread& thread : m_threads)
        if (thread.joinable())
            thread.join();
}

unsigned ThreadsFor(unsigned threads)
{
    // hardware_concurrency may return 0 when it cannot tell, so max keeps the result at least 1.
    return threads == 0 ? std::max(1u, std::thread::hardware_concurrency()) : threads;
}

} // namespace quillon
