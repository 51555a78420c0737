#pragma once
// The result of an SDK call that finishes later: pending, then succeeded with a value,
// cancelled, or failed with the error's text. The local backends complete it on the main
// thread, so a routine may wait on it with Engine::WaitUntil([&] { return task->IsDone(); }).

#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>

namespace Services::Platform {

enum class TaskStatus { Pending, Succeeded, Cancelled, Failed };

template <class T>
class SdkTask {
public:
    TaskStatus Status() const { return _status; }
    bool IsDone() const { return _status != TaskStatus::Pending; }
    bool IsCancelled() const { return _status == TaskStatus::Cancelled; }
    bool IsFailed() const { return _status == TaskStatus::Failed; }

    // The value of a task that succeeded. Throws std::logic_error otherwise.
    const T& Value() const {
        if (_status != TaskStatus::Succeeded)
            throw std::logic_error("SdkTask: no value, the task did not succeed");
        return *_value;
    }
    const std::string& Error() const { return _error; }

    // Each finishes a pending task; a task that is done already stays as it is.
    void Succeed(T value) {
        if (IsDone()) return;
        _value.emplace(std::move(value));
        _status = TaskStatus::Succeeded;
    }
    void Cancel() {
        if (!IsDone()) _status = TaskStatus::Cancelled;
    }
    void Fail(std::string error) {
        if (IsDone()) return;
        _error = std::move(error);
        _status = TaskStatus::Failed;
    }

private:
    TaskStatus _status = TaskStatus::Pending;
    std::optional<T> _value;
    std::string _error;
};

template <class T>
using SdkTaskPtr = std::shared_ptr<SdkTask<T>>;

}  // namespace Services::Platform
