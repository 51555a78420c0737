#pragma once
// Work handed to the next frame. Asynchronous operations of the engine (scene loads,
// localisation start-up) complete "on a later frame": they post their completion here and the
// frame loop runs what was posted once per frame, in the routines phase. Main thread only.

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace Engine {

namespace MainThread {

// Runs `work` during the next frame's routines phase (never during the current call).
void Post(std::function<void()> work);
// Runs what was posted before this call; work posted while running waits for the next call.
// Called by the frame loop.
void RunPending();
// Drops everything pending (a full restart, or between tests).
void Clear();
std::size_t PendingCount();

}  // namespace MainThread

// An operation that finishes on a later frame. Holders keep it by shared pointer.
class AsyncOperation {
public:
    bool IsDone() const { return _done; }
    // Called once when the operation completes; at once if it already has.
    void OnCompleted(std::function<void(AsyncOperation&)> callback);
    // Marks the operation done and calls the callbacks in the order they were added.
    void Complete();
    // Marks it done as failed (a scene whose builder threw): the callbacks run and read Error().
    void Fail(std::string error);
    // Why the operation failed; empty when it succeeded or is still running.
    const std::string& Error() const { return _error; }
    bool Failed() const { return !_error.empty(); }

private:
    bool _done = false;
    std::string _error;
    std::vector<std::function<void(AsyncOperation&)>> _callbacks;
};

using AsyncOperationPtr = std::shared_ptr<AsyncOperation>;

}  // namespace Engine
