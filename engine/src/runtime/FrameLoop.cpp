// The game loop: one function that reads top to bottom through the phases of a frame.

#include "engine/runtime/FrameLoop.h"

#include <algorithm>
#include <chrono>
#include <exception>
#include <stdexcept>

#include "engine/base/Log.h"
#include "engine/runtime/Application.h"
#include "engine/runtime/Backend.h"
#include "engine/runtime/Input.h"
#include "engine/runtime/Time.h"

namespace Engine {

namespace {

// Drives the game one frame at a time: each call of RunFrame takes time and events from the
// backend, runs the registered systems phase by phase, presents, and paces. Systems live in one
// sorted list, and RunPhase picks those of its phase. Run repeats this until a quit request or the
// frame budget ends it. This pointer names the newest living loop; each loop remembers the one
// before it and puts it back when destroyed, so nested loops should end in reverse order.
FrameLoop* g_current = nullptr;

}  // namespace

const char* PhaseName(Phase phase) {
    switch (phase) {
        case Phase::Input:
            return "Input";
        case Phase::FixedSteps:
            return "FixedSteps";
        case Phase::Update:
            return "Update";
        case Phase::Routines:
            return "Routines";
        case Phase::Tweens:
            return "Tweens";
        case Phase::Animation:
            return "Animation";
        case Phase::Navigation:
            return "Navigation";
        case Phase::LateUpdate:
            return "LateUpdate";
        case Phase::Render:
            return "Render";
        case Phase::Destroy:
            return "Destroy";
        case Phase::Pacing:
            return "Pacing";
    }
    return "?";
}

FrameLoop::FrameLoop(std::unique_ptr<Backend> backend) : _backend(std::move(backend)) {
    if (!_backend) throw std::invalid_argument("FrameLoop: a backend is required");
    // A quit request left from an earlier loop would otherwise end this one before its first
    // frame.
    Application::ClearQuitRequest();
    Application::SetHeadless(_backend->IsHeadless());
    _previousCurrent = g_current;
    g_current = this;
}

FrameLoop::~FrameLoop() {
    if (g_current == this) g_current = _previousCurrent;
}

FrameLoop* FrameLoop::Current() { return g_current; }

// Returns an id for RemoveSystem. Ids only grow and break ties, so systems of equal phase and
// order run in the order they were added, and one with order -1 runs before those with 0.
int FrameLoop::AddSystem(Phase phase, std::string name, std::function<void()> run, int order) {
    if (!run) throw std::invalid_argument("FrameLoop::AddSystem: system \"" + name + "\" has no function");
    const int id = _nextId++;
    auto system = std::make_shared<System>(System{id, phase, order, std::move(name), std::move(run)});
    auto after = std::upper_bound(_systems.begin(), _systems.end(), system, [](const auto& a, const auto& b) {
        if (a->phase != b->phase) return a->phase < b->phase;
        if (a->order != b->order) return a->order < b->order;
        return a->id < b->id;
    });
    _systems.insert(after, std::move(system));
    return id;
}

void FrameLoop::RemoveSystem(int id) {
    std::erase_if(_systems, [id](const std::shared_ptr<System>& s) {
        if (s->id != id) return false;
        s->removed = true;  // a running phase still holds it; it must not run again
        return true;
    });
}

// Removes every system with this name in the phase and returns how many there were. They are
// marked like in RemoveSystem, for the same reason.
int FrameLoop::RemoveSystems(Phase phase, std::string_view name) {
    const auto removed = std::erase_if(_systems, [&](const std::shared_ptr<System>& s) {
        if (s->phase != phase || s->name != name) return false;
        s->removed = true;
        return true;
    });
    return static_cast<int>(removed);
}

std::vector<std::string> FrameLoop::SystemNames(Phase phase) const {
    std::vector<std::string> names;
    for (const auto& s : _systems)
        if (s->phase == phase) names.push_back(s->name);
    return names;
}

// Zero means no limit, and negative values are turned into it.
void FrameLoop::SetFrameBudget(std::int64_t frames) { _frameBudget = std::max<std::int64_t>(frames, 0); }

Window* FrameLoop::GetWindow() { return _backend->GetWindow(); }

void FrameLoop::RequestQuit() { Application::Quit(); }

bool FrameLoop::IsQuitRequested() const { return Application::IsQuitRequested(); }

void FrameLoop::RunPhase(Phase phase) {
    _phase = phase;
    // Run from a snapshot, so that systems may add or remove systems (their own included).
    _running.clear();
    // The shared pointers keep a system alive while it runs, even if it removes itself. One added
    // now waits for the next run of its phase. There is only one such buffer, so a system must not
    // start a phase of the same loop.
    for (const auto& s : _systems)
        if (s->phase == phase) _running.push_back(s);
    for (const auto& s : _running) {
        if (s->removed) continue;
        // A failing system is logged and the rest of the phase still runs; it stays registered and
        // is tried again next time. Exceptions not derived from std::exception pass through.
        try {
            s->run();
        } catch (const std::exception& error) {
            Log::Error(std::string("Frame loop: system \"") + s->name + "\" in phase " + PhaseName(phase) +
                       " failed");
            Log::Exception(error);
        }
    }
    _running.clear();
}

// With zero steps no system runs, but EndFixedSteps is still called.
void FrameLoop::RunFixedSteps(int steps) {
    for (int i = 0; i < steps; ++i) {
        Time::BeginFixedStep();
        RunPhase(Phase::FixedSteps);
    }
    Time::EndFixedSteps();
}

bool FrameLoop::RunFrame() {
    if (!_started) {
        // Put off until the first frame, so that systems can be registered before the backend
        // starts.
        _started = true;
        _backend->Start();
    }
    if (IsQuitRequested()) return false;
    if (_frameBudget > 0 && _framesRun >= _frameBudget) return false;

    // Input: the clock first, so that event handling and input systems see this frame's time.
    _phase = Phase::Input;
    const auto started = std::chrono::steady_clock::now();
    const double delta = _backend->BeginFrame();
    const int fixedSteps = Time::BeginFrame(delta, _backend->Now());
    // A frame ended here is not presented and does not count towards the budget.
    if (!_backend->PumpEvents()) {
        RequestQuit();
        return false;
    }
    Input::BeginFrame();
    RunPhase(Phase::Input);

    RunFixedSteps(fixedSteps);
    RunPhase(Phase::Update);
    RunPhase(Phase::Routines);
    RunPhase(Phase::Tweens);
    RunPhase(Phase::Animation);
    RunPhase(Phase::Navigation);
    RunPhase(Phase::LateUpdate);
    RunPhase(Phase::Render);
    _backend->Present();
    RunPhase(Phase::Destroy);
    _lastFrameMilliseconds =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started).count();
    // The frame time is taken before this phase, so waiting in Pacing or Pace does not add to it.
    RunPhase(Phase::Pacing);
    _backend->Pace();

    ++_framesRun;
    // Checked again after the frame, so false may follow a complete one: with a budget of 3 the
    // third call runs its frame and returns false.
    if (_frameBudget > 0 && _framesRun >= _frameBudget) return false;
    return !IsQuitRequested();
}

// Counts the frames of this call only, as frames may have been run before it.
std::int64_t FrameLoop::Run() {
    const std::int64_t before = _framesRun;
    while (RunFrame()) {
    }
    return _framesRun - before;
}

// Only stores the lock-free flag. Logging or allocating here would not be allowed in a signal
// handler.
void RequestQuitFromSignal() { Application::Quit(); }

}  // namespace Engine
