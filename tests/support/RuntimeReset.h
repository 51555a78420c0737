#pragma once
// The frame loop's own state (time, application, screen, input) back to a fresh run's, for
// tests that run several loops in one process.

#include "engine/runtime/Application.h"
#include "engine/runtime/Input.h"
#include "engine/runtime/Time.h"

namespace TestSupport {

inline void ResetRuntime() {
    Engine::Time::Reset();
    Engine::Application::Reset();
    Engine::Screen::Reset();
    Engine::Input::Reset();
}

}  // namespace TestSupport
