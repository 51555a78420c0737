#pragma once
// The scenario harness: the real executable's start-up (app/Launch) run headless in this
// process, driven frame by frame with scripted touches, keys and axes, and read back through the
// log, the key-value store and the state hash. Every scenario test of the game starts here.
//
//   Scenario s;                                  // the game, as app/main.cpp starts it
//   s.RunFrames(60);                             // the menu is up
//   s.Tap("ButtonPlay");                         // down and up on the widget's centre (2 frames)
//   s.Drag({200, 150}, {320, 150}, 20);          // a finger over 20 frames, lifted on the 21st
//   EXPECT_TRUE(s.LogContains("Level 1 loaded"));
//   EXPECT_EQ(s.Store().GetInt("0Player"), 1);
//
// Arguments are the command line's, after the program name. The harness adds `--headless`, a
// seed (`--seed 1`) and a fresh data folder, removed again at the end, unless the arguments give
// their own; arguments that do not parse throw CommandLineError as the executable would refuse
// them. Headless runs get a hidden GL context (SDL's offscreen driver) unless asked not to, so
// the game builds and draws its scenes as in a window; tests using it are marked GL.
//
// Frames: frame numbers are the run's own (Engine::Time::FrameCount); each gesture starts on the
// next frame run and is run to its end before the call returns, so its effects can be checked
// at once. One Scenario lives at a time (the engine's services are the process's).

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <glm/vec2.hpp>

#include "app/GameLaunch.h"
#include "engine/base/Log.h"
#include "engine/runtime/ApplicationEvent.h"
#include "engine/runtime/Input.h"
#include "engine/runtime/ScriptedInput.h"

namespace Engine {
class KeyValueStore;
}
namespace Engine::UI {
class RectTransform;
}

struct ScenarioOptions {
    // A hidden GL context for the renderer (needed by scenes that upload models).
    bool rendering = true;
    // With rendering: draw every frame (off: build only; see LaunchSettings::HeadlessDrawing).
    bool drawing = true;
    // Log lines on stderr too (they are captured either way).
    bool console = false;
};

class Scenario {
public:
    explicit Scenario(std::vector<std::string> args = {},
                      Engine::LaunchSettings settings = App::GameLaunchSettings(),
                      ScenarioOptions options = {});
    // Finishes the run if needed and removes the data folder the harness made.
    ~Scenario();
    Scenario(const Scenario&) = delete;
    Scenario& operator=(const Scenario&) = delete;

    // Runs up to n frames; fewer when the run ends first (its frame budget, a quit request).
    // Returns the frames run.
    int RunFrames(int n);
    // Frames run so far.
    std::int64_t FramesRun() const;
    // Whether more frames may run (not finished, no quit asked, budget not reached).
    bool Running() const;

    // --- Touches, keys and axes (throw std::logic_error once the run has ended, or while an
    // --- --input-script or --autoplay drives the input) ---

    // The centre of a UI widget's screen rectangle, in pixels from the bottom-left. `widget` is
    // the name of an active object with a RectTransform anywhere in the loaded scenes, or a path
    // from a root ("Canvas/Menu/ButtonPlay"); widgets of canvases placed in the world (which
    // take no pointer events) are not candidates. Throws std::runtime_error when no active
    // widget, or more than one, has that name, or when its centre is off the screen.
    glm::vec2 WidgetCentre(std::string_view widget);
    // A finger down on the widget's centre and up on the next frame (2 frames). Throws
    // std::runtime_error, running no frame, when the tap would not reach the widget: nothing
    // there takes taps, or another widget lies on top of it (TapAt(WidgetCentre(w)) taps anyway).
    void Tap(std::string_view widget);
    void TapAt(glm::vec2 position);
    // A finger down at `from`, moved in a straight line and lifted at `to` after `frames`
    // frames (frames + 1 frames run).
    void Drag(glm::vec2 from, glm::vec2 to, int frames);
    // A finger held still for `frames` frames, then lifted (frames + 1 frames run).
    void Hold(glm::vec2 at, int frames);
    // A key held for `frames` frames, then released (frames + 1 frames run).
    void HoldKey(Engine::KeyCode key, int frames);
    // The "Horizontal" and "Vertical" axes held for `frames` frames, then back to 0 (frames + 1).
    void HoldAxes(float horizontal, float vertical, int frames);
    // A gamepad button held, or the pad's left stick at `stick` (before the dead zone), for
    // `frames` frames, then released (frames + 1 frames run).
    void HoldPadButton(Engine::GamepadButton button, int frames);
    void HoldStick(glm::vec2 stick, int frames);
    // A focus or background change the platform reports at the start of the next frame, which
    // is run (1 frame): Application::Events() listeners and the paused flag see it there.
    void SendApplicationEvent(Engine::ApplicationEvent event);

    // --- What the run left behind ---

    // Whether any log line since the start contains `text`.
    bool LogContains(std::string_view text) const;
    const std::vector<Engine::LogCapture::Line>& LogLines() const;
    // The key-value store of the run's data folder (after Finish: what was saved).
    Engine::KeyValueStore& Store();
    const std::filesystem::path& DataDir() const { return _dataDir; }
    // The state hash now (transforms, crowd, physics and what the game adds).
    std::uint64_t StateHash() const;

    // Ends the run as the executable would (state hash line, teardown, the store saved).
    // Returns the exit code. Once only; later calls return the same code.
    int Finish();

    // The run's loop; throws std::logic_error after Finish.
    Engine::FrameLoop& Loop();
    Engine::LaunchSession& Session() { return *_session; }

private:
    void RequireInput(const char* what) const;
    Engine::UI::RectTransform& FindWidget(std::string_view widget) const;
    // Runs the frames the last gesture scripted, up to and including frame `last` of the script.
    void RunScriptTo(int last);

    std::unique_ptr<Engine::LogCapture> _log;
    std::filesystem::path _dataDir;
    bool _ownDataDir = false;
    Engine::ScriptedInput _input;
    bool _ownInput = false;
    std::int64_t _nextFinger = 1;
    int _scriptFrame = 0;  // frames run since the harness's input was installed
    std::unique_ptr<Engine::LaunchSession> _session;
    bool _finished = false;
    std::int64_t _framesAtFinish = 0;
    int _exitCode = 0;
};
