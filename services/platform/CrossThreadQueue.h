#pragma once
// Work handed from an SDK's own thread to the main thread: any thread posts, the main thread
// runs what was posted when it drains the queue (once per frame). The engine's own next-frame
// queue is for the main thread only; this one takes a lock.

#include <functional>
#include <mutex>
#include <vector>

namespace Services::Platform {

class CrossThreadQueue {
public:
    void Post(std::function<void()> work);
    // Runs what was posted before this call, in order. Main thread.
    void RunPending();
    // Drops what is pending (its owner is going away).
    void Clear();

private:
    std::mutex _mutex;
    std::vector<std::function<void()>> _pending;
};

}  // namespace Services::Platform
