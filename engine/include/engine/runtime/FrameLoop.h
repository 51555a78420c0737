#pragma once
// The game loop. One frame runs these phases, top to bottom:
//
//   Input       the backend pumps window and device events (or the scripted source plays its
//               next frame) and Input takes the frame's snapshot; focus and background changes
//               reach Application's listeners here
//   FixedSteps  zero or more times per frame (see Time): the behaviours' FixedUpdate, then the
//               physics step (systems of this phase run in `order`, then registration order; use
//               kOrderFixedUpdate for the behaviours and kOrderPhysics for the physics step)
//   Update      the behaviours' Update (pending Starts first)
//   Routines    resumable routines, then work posted to MainThread
//   Tweens      tweens advance by the frame's delta
//   Animation   animators evaluate
//   Navigation  navigation agents and crowds move
//   LateUpdate  the behaviours' LateUpdate (cameras follow here)
//   Render      the renderer draws; the backend presents the frame after the phase
//   Destroy     what was destroyed this frame goes away
//   Pacing      frame pacing: the loop waits for the target frame rate (not headless)
//
// The loop knows nothing of scenes or GL: services plug in per phase with AddSystem.
//
//   Engine::FrameLoop loop(std::make_unique<Engine::HeadlessBackend>(options));
//   loop.AddSystem(Engine::Phase::Update, "world", [] { Engine::World::Get().RunUpdate(); });
//   loop.SetFrameBudget(600);
//   loop.Run();                                // returns after 600 frames or a quit request

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {

class Backend;
class Window;

enum class Phase {
    Input,
    FixedSteps,
    Update,
    Routines,
    Tweens,
    Animation,
    Navigation,
    LateUpdate,
    Render,
    Destroy,
    Pacing,
};
constexpr int kPhaseCount = static_cast<int>(Phase::Pacing) + 1;

const char* PhaseName(Phase phase);

class FrameLoop {
public:
    // Orders within a phase: lower runs first; equal orders run in registration order.
    static constexpr int kOrderFirst = -1000;
    static constexpr int kOrderFixedUpdate = -100;
    static constexpr int kOrderDefault = 0;
    static constexpr int kOrderPhysics = 100;
    static constexpr int kOrderLast = 1000;

    explicit FrameLoop(std::unique_ptr<Backend> backend);
    ~FrameLoop();
    FrameLoop(const FrameLoop&) = delete;
    FrameLoop& operator=(const FrameLoop&) = delete;

    // The loop most recently constructed and still alive (nullptr if none).
    static FrameLoop* Current();

    // Adds a system to a phase; returns an id for RemoveSystem. A system added while its phase
    // runs first runs at the next run of that phase; a removed system never runs again, not
    // even later in the phase that is running. A system that throws is logged
    // (Log::Exception, naming the system) and the frame goes on, so one broken service does not
    // stop the game.
    int AddSystem(Phase phase, std::string name, std::function<void()> run, int order = kOrderDefault);
    void RemoveSystem(int id);
    // Removes every system of a phase with this name; returns how many were removed.
    int RemoveSystems(Phase phase, std::string_view name);
    // Names of the systems of a phase, in run order.
    std::vector<std::string> SystemNames(Phase phase) const;

    // Ends the run after this many frames (0 = no budget).
    void SetFrameBudget(std::int64_t frames);
    std::int64_t FrameBudget() const { return _frameBudget; }
    std::int64_t FramesRun() const { return _framesRun; }
    // Wall-clock milliseconds the last finished frame worked, from its input to the end of its
    // Destroy phase (the present included, the pacing wait not): what a frame costs, whatever
    // the frame-rate cap. 0 before the first frame.
    double LastFrameMilliseconds() const { return _lastFrameMilliseconds; }

    // Runs one frame; returns false once the loop should stop (quit asked, window closed, frame
    // budget reached).
    bool RunFrame();
    // Runs frames until RunFrame returns false. Returns the number of frames run.
    std::int64_t Run();
    // Asks the loop to stop after the current frame (thread-safe: signal handlers use it).
    void RequestQuit();
    bool IsQuitRequested() const;

    // The phase running now (Pacing between frames).
    Phase CurrentPhase() const { return _phase; }

    Backend& GetBackend() { return *_backend; }
    // The window of the backend; nullptr headless without offscreen rendering.
    Window* GetWindow();

private:
    struct System {
        int id;
        Phase phase;
        int order;
        std::string name;
        std::function<void()> run;
        bool removed = false;
    };

    void RunPhase(Phase phase);
    void RunFixedSteps(int steps);

    std::unique_ptr<Backend> _backend;
    std::vector<std::shared_ptr<System>> _systems;  // sorted by phase, order, id
    std::vector<std::shared_ptr<System>> _running;  // a phase's systems while it runs
    int _nextId = 1;
    std::int64_t _frameBudget = 0;
    std::int64_t _framesRun = 0;
    double _lastFrameMilliseconds = 0.0;
    Phase _phase = Phase::Pacing;
    bool _started = false;
    FrameLoop* _previousCurrent = nullptr;
};

// Asks the current loop (if any) to stop; installed for SIGINT and SIGTERM by the app.
void RequestQuitFromSignal();

}  // namespace Engine
