#pragma once
#include <algorithm>
#include <atomic>
#include <cstddef>
#include <exception>
#include <thread>
#include <utility>
#include <vector>

namespace quillon {

// The worker threads of one piece of heavy work (a shape's build, a list's solids, the
// figures). Threads that cannot be started (no thread to be had, or no memory for its
// start) are not an error: the caller's thread does their share. Joined when destroyed, after `stop` (when given) is set, so that an exception
// leaving the caller never leaves a joinable thread behind.
class WorkerThreads {
public:
    explicit WorkerThreads(std::atomic<bool>* stop = nullptr) : m_stop(stop) {}
    ~WorkerThreads();
    WorkerThreads(const WorkerThreads&) = delete;
    WorkerThreads& operator=(const WorkerThreads&) = delete;

    // Room for `count` threads, so that starting them needs no more of it; throws
    // std::bad_alloc.
    void Reserve(std::size_t count) { m_threads.reserve(count); }
    // False when no thread could be had for it, or no memory to start one.
    template <typename Work> bool Start(Work&& work)
    {
        try {
            m_threads.emplace_back(std::forward<Work>(work));
        } catch (const std::exception&) {
            return false;
        }
        return true;
    }
    std::size_t Started() const { return m_threads.size(); }
    void JoinAll();

private:
    std::atomic<bool>* m_stop;
    std::vector<std::thread> m_threads;
};

// 0 = the machine's hardware threads (at least 1).
unsigned ThreadsFor(unsigned threads);

// Runs job(0 ... jobs - 1), each exactly once, on up to `threads` threads, the caller's
// among them (0 = hardware concurrency). Each job writes only its own results, so the
// results do not depend on the thread count.
template <typename Job> void RunJobs(std::size_t jobs, unsigned threads, Job job)
{
    std::atomic<std::size_t> next{0};
    auto worker = [&] {
        for (std::size_t i = next++; i < jobs; i = next++)
            job(i);
    };
    const std::size_t wanted = std::min<std::size_t>(ThreadsFor(threads), std::max<std::size_t>(jobs, 1));
    WorkerThreads pool;
    for (std::size_t t = 1; t < wanted; ++t)
        if (!pool.Start(worker))
            break;
    worker();
    pool.JoinAll();
}

} // namespace quillon
