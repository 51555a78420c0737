/*
 * Collects callables under a mutex and runs them in batches outside it.
 */
#include "services/platform/CrossThreadQueue.h"

#include <utility>

namespace Services::Platform {

void CrossThreadQueue::Post(std::function<void()> work) {
    std::lock_guard lock(_mutex);
    _pending.push_back(std::move(work));
}

void CrossThreadQueue::RunPending() {
    std::vector<std::function<void()>> work;
    {
        std::lock_guard lock(_mutex);
        // Running after the unlock lets an item call Post without deadlock; its work waits for the
        // next drain.
        work.swap(_pending);
    }
    for (auto& item : work) item();
}

void CrossThreadQueue::Clear() {
    std::lock_guard lock(_mutex);
    _pending.clear();
}

}  // namespace Services::Platform
