/*
 * Holds posted functions until RunPending calls them in order, and lets an AsyncOperation complete
 * once and tell its callbacks.
 */
#include "engine/base/MainThread.h"

#include <utility>

namespace Engine {

namespace {
std::vector<std::function<void()>>& Pending() {
    static std::vector<std::function<void()>> pending;
    return pending;
}
}  // namespace

namespace MainThread {

void Post(std::function<void()> work) { Pending().push_back(std::move(work)); }

void RunPending() {
    std::vector<std::function<void()>> batch;
    // Work posted by the batch lands in the emptied queue and waits for the next RunPending.
    batch.swap(Pending());
    for (auto& work : batch) work();
}

void Clear() { Pending().clear(); }

std::size_t PendingCount() { return Pending().size(); }

}  // namespace MainThread

void AsyncOperation::OnCompleted(std::function<void(AsyncOperation&)> callback) {
    if (_done) {
        callback(*this);
        return;
    }
    _callbacks.push_back(std::move(callback));
}

void AsyncOperation::Fail(std::string error) {
    if (_done) return;
    _error = error.empty() ? "failed" : std::move(error);
    Complete();
}

void AsyncOperation::Complete() {
    if (_done) return;
    // Set before the callbacks run, so an OnCompleted made inside one is called at once.
    _done = true;
    auto callbacks = std::move(_callbacks);
    _callbacks.clear();
    for (auto& callback : callbacks) callback(*this);
}

}  // namespace Engine
