#pragma once
// Resumable routines: a C++20 coroutine that a Behaviour starts and the world resumes once per
// frame (in the routines phase), so a wait reads as straight code.
//
//     Engine::Routine GameStartBehaviour::InitLocal()
//     {
//         co_await Engine::WaitUntil([this] { return _localisation->IsDone(); });
//         Engine::Log::Info("localisation ready");
//     }
//     ...  StartRoutine(InitLocal());
//
// A routine runs up to its first co_await inside StartRoutine. `co_await NextFrame()` resumes
// it in the next routines phase; `co_await WaitUntil(pred)` checks `pred` at once and then once
// per routines phase, resuming in the phase it first holds. A timed wait is a WaitUntil on the
// game clock. `co_await other()` runs another routine to its end first (its first step at
// once). Routines end with their object's deactivation or destruction, or StopRoutine.
// An exception escaping a routine is logged and ends that routine.

#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <utility>

namespace Engine {

using RoutineId = std::uint64_t;  // 0 names no routine

class Routine {
public:
    struct promise_type {
        promise_type() = default;
        promise_type(const promise_type&) = delete;
        ~promise_type() {
            if (inner) inner.destroy();
        }
        Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { exception = std::current_exception(); }

        std::function<bool()> waitUntil;            // empty: resume at the next step
        std::coroutine_handle<promise_type> inner;  // a routine this one awaits, owned
        std::exception_ptr exception;
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    Routine(Routine&& other) noexcept : _handle(std::exchange(other._handle, {})) {}
    Routine& operator=(Routine&& other) noexcept {
        if (this != &other) {
            Reset();
            _handle = std::exchange(other._handle, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() { Reset(); }

    bool IsValid() const { return static_cast<bool>(_handle); }
    Handle Release() { return std::exchange(_handle, {}); }

    // Steps a routine once: resumes the innermost awaited routine whose wait is over.
    // Returns true once the routine has run to its end. Rethrows what escaped it.
    static bool Step(Handle handle);

    // `co_await other()`: runs `other` to its end before going on.
    struct Awaiter {
        Handle inner;
        bool await_ready() const noexcept { return !inner; }
        bool await_suspend(Handle outer);
        void await_resume() const noexcept {}
    };
    Awaiter operator co_await() && { return Awaiter{Release()}; }

private:
    explicit Routine(Handle handle) : _handle(handle) {}
    void Reset() {
        if (_handle) _handle.destroy();
        _handle = {};
    }

    Handle _handle;
};

// Resumes in the next routines phase.
struct NextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle) const noexcept {}
    void await_resume() const noexcept {}
};

// Resumes once `predicate` returns true (checked at once, then once per routines phase).
struct WaitUntil {
    explicit WaitUntil(std::function<bool()> condition) : predicate(std::move(condition)) {}
    bool await_ready() const { return predicate(); }
    void await_suspend(Routine::Handle handle) { handle.promise().waitUntil = std::move(predicate); }
    void await_resume() const noexcept {}

    std::function<bool()> predicate;
};

// Resumes once `predicate` returns false.
inline WaitUntil WaitWhile(std::function<bool()> predicate) {
    return WaitUntil([predicate = std::move(predicate)] { return !predicate(); });
}

}  // namespace Engine
