#pragma once
// The local ad backend's own thread: runs posted work after a delay, in the order it falls due.
// Stopping (from any thread but its own) drops what has not run yet; work never runs after
// Stop returns. The browser build has no threads: there (AdWorkerWeb.cpp) the work runs on the
// page's timers, between frames, in the same order.

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <queue>
#include <thread>
#include <vector>

namespace Services::Ads {

class AdWorker {
public:
    AdWorker();
    ~AdWorker();
    AdWorker(const AdWorker&) = delete;
    AdWorker& operator=(const AdWorker&) = delete;

    // Runs `work` on the worker after `delay` (at once when zero). Any thread.
    void Post(std::chrono::milliseconds delay, std::function<void()> work);
    void Stop();
    // Waits until nothing is queued or running (or the worker stopped): all the work posted so
    // far has run. False when `limit` passed first. Any thread but the worker's. (The browser
    // build's one thread cannot wait for its timers: there it says whether nothing is queued.)
    bool WaitUntilIdle(std::chrono::milliseconds limit);
    // Whether the caller is the worker (in the browser build: runs inside one of its jobs).
    bool IsWorkerThread() const;

private:
    struct Job {
        std::chrono::steady_clock::time_point Due;
        std::uint64_t Sequence;
        std::function<void()> Work;
        bool operator>(const Job& other) const {
            return Due != other.Due ? Due > other.Due : Sequence > other.Sequence;
        }
    };

    std::priority_queue<Job, std::vector<Job>, std::greater<>> _jobs;
    std::uint64_t _sequence = 0;
    bool _stopping = false;
#ifdef __EMSCRIPTEN__
    void RunDue();  // runs every job that has fallen due
    static void OnTimer(void* worker);
    bool _inJob = false;
#else
    void Run();
    std::mutex _mutex;
    std::condition_variable _wake;
    std::condition_variable _idle;
    bool _running = false;
    std::thread _thread;
#endif
};

}  // namespace Services::Ads
