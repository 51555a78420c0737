#include "engine/scene/Routine.h"

namespace Engine {

bool Routine::Step(Handle handle) {
    promise_type& promise = handle.promise();
    if (promise.inner) {
        if (!Step(promise.inner)) return false;
        promise.inner.destroy();
        promise.inner = {};
    } else if (promise.waitUntil) {
        if (!promise.waitUntil()) return false;
        promise.waitUntil = nullptr;
    }
    handle.resume();
    if (promise.exception) std::rethrow_exception(std::exchange(promise.exception, nullptr));
    return handle.done();
}

bool Routine::Awaiter::await_suspend(Handle outer) {
    // The inner routine's first step runs now, as if it had been started here.
    outer.promise().inner = inner;
    bool finished = false;
    try {
        finished = Step(inner);
    } catch (...) {
        outer.promise().inner = {};
        inner.destroy();
        throw;
    }
    if (!finished) return true;
    outer.promise().inner = {};
    inner.destroy();
    return false;  // go on at once
}

}  // namespace Engine
