// The scenario harness: the launch code in this process, frames run by the test.

#include "scenario/Scenario.h"

#include <unistd.h>
#include <atomic>
#include <stdexcept>

#include "engine/runtime/CommandLine.h"
#include "engine/runtime/StateHash.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "engine/storage/Storage.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UISystem.h"
#include "engine/ui/WorldCanvas.h"

namespace {

// A folder of its own for each scenario of the process, so that no run sees another's store.
std::filesystem::path FreshDataDir() {
    // The process id keeps parallel test processes apart and the counter keeps scenarios of one
    // process apart: process 4242 gets folders ending in -4242-0, then -4242-1.
    static std::atomic<int> counter{0};
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() /
        ("brindlefort-scenario-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
    // Process ids are reused, so a run that was killed may have left a folder of this name.
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    return dir;
}

// Widgets of a canvas placed in the world take no pointer events: a tap cannot reach them.
bool OnWorldCanvas(const Engine::UI::RectTransform& rect) {
    // Starts at the widget itself and climbs to the root, so a canvas at any level above counts.
    for (const Engine::Transform* t = &rect.GetTransform(); t; t = t->GetParent())
        if (t->GetGameObject().GetComponent<Engine::UI::WorldCanvas>()) return true;
    return false;
}

Engine::LaunchOptions ParseArgs(const std::vector<std::string>& args,
                                const Engine::LaunchSettings& settings) {
    std::vector<std::string_view> views(args.begin(), args.end());
    return Engine::ParseCommandLine(std::span<const std::string_view>(views), settings.CommandLine);
}

}  // namespace

// The arguments are parsed twice: once alone, to learn which defaults they leave open, then behind
// those defaults. With {"--seed", "7"} the full line is --headless, --data-dir and the fresh
// folder, then --seed 7. Arguments that do not parse throw in the first pass, before a folder is
// made. The log capture is created first, so it also holds the start-up's lines.
Scenario::Scenario(std::vector<std::string> args, Engine::LaunchSettings settings, ScenarioOptions options)
    : _log(std::make_unique<Engine::LogCapture>(!options.console)) {
    // The harness's defaults first: the test's own arguments, parsed after them, win.
    Engine::LaunchOptions given = ParseArgs(args, settings);
    std::vector<std::string> full = {"--headless"};
    if (!given.Seed) full.insert(full.end(), {"--seed", "1"});
    if (given.DataDir.empty()) {
        _dataDir = FreshDataDir();
        _ownDataDir = true;
        full.insert(full.end(), {"--data-dir", _dataDir.string()});
    } else {
        // A folder the caller named is used as it is and stays on disk afterwards.
        _dataDir = given.DataDir;
    }
    full.insert(full.end(), args.begin(), args.end());
    const Engine::LaunchOptions launch = ParseArgs(full, settings);

    // The options only push one way: rendering can be switched on here but not off, drawing off
    // but not on.
    settings.HeadlessRendering = settings.HeadlessRendering || options.rendering;
    settings.HeadlessDrawing = settings.HeadlessDrawing && options.drawing;
    try {
        _session = std::make_unique<Engine::LaunchSession>(launch, settings);
    } catch (...) {
        // No destructor runs for a scenario that did not start: the folder goes here.
        std::error_code ignored;
        // The error_code form does not throw on a failed removal, so the start-up's own exception
        // is the one rethrown.
        if (_ownDataDir) std::filesystem::remove_all(_dataDir, ignored);
        throw;
    }
    // An input script given on the command line, or the built-in player, drives the run;
    // otherwise the gestures do.
    if (launch.InputScript.empty() && !launch.Has("--autoplay")) {
        // The engine keeps a pointer to this member, so Finish must take it out before the
        // scenario dies. Script frame 0 is the first frame run from here.
        Engine::Input::SetSource(&_input);
        _ownInput = true;
    }
}

Scenario::~Scenario() {
    Finish();
    _session.reset();
    Engine::Storage::Shutdown();  // Store() after Finish opened it again
    Engine::Log::CloseFile();     // it lies in the data folder
    if (_ownDataDir) {
        std::error_code ignored;
        std::filesystem::remove_all(_dataDir, ignored);
    }
}

// Counts by the loop's own counter and not by passes, as a call of RunFrame need not run a frame.
// The script counter moves before the exit check, so a last frame that also ends the run is
// counted. With a budget of 10 and 8 frames run, RunFrames(5) returns 2.
int Scenario::RunFrames(int n) {
    if (_finished) return 0;
    Engine::FrameLoop& loop = _session->Loop();
    const std::int64_t before = loop.FramesRun();
    for (int i = 0; i < n; ++i) {
        const std::int64_t ran = loop.FramesRun();
        const bool more = loop.RunFrame();
        if (loop.FramesRun() > ran) ++_scriptFrame;
        if (!more) break;
    }
    return static_cast<int>(loop.FramesRun() - before);
}

std::int64_t Scenario::FramesRun() const {
    // The count saved by Finish stands in for the loop, which can no longer be asked.
    return _finished ? _framesAtFinish : _session->Loop().FramesRun();
}

bool Scenario::Running() const {
    if (_finished) return false;
    Engine::FrameLoop& loop = _session->Loop();
    if (loop.IsQuitRequested()) return false;
    // A budget of 0 means no limit.
    return loop.FrameBudget() == 0 || loop.FramesRun() < loop.FrameBudget();
}

Engine::FrameLoop& Scenario::Loop() { return _session->Loop(); }

// Called before a gesture is scripted, so a refused call leaves nothing behind in the script.
// `what` names the gesture in the message.
void Scenario::RequireInput(const char* what) const {
    if (!_ownInput)
        throw std::logic_error(std::string("Scenario::") + what +
                               ": an --input-script or --autoplay drives this run's input");
    if (!Running())
        throw std::logic_error(std::string("Scenario::") + what + ": the run has ended after " +
                               std::to_string(FramesRun()) + " frames");
}

void Scenario::RunScriptTo(int last) {
    // `last` is inclusive, hence the + 1: with 10 script frames run (0 to 9), a key held for 5 is
    // released on frame 15, so 6 frames are missing and the counter ends at 16.
    const int missing = last + 1 - _scriptFrame;
    if (missing > 0 && RunFrames(missing) < missing)
        throw std::runtime_error("Scenario: the run ended after " + std::to_string(FramesRun()) +
                                 " frames, in the middle of a gesture");
}

// Widgets on world canvases are counted only to pick the better error message; a name found once
// on the screen and once in the world resolves to the one on the screen. Two matches on the screen
// are an error, so that a test never taps an arbitrary one.
Engine::UI::RectTransform& Scenario::FindWidget(std::string_view widget) const {
    using Engine::UI::RectTransform;
    const std::string name(widget);
    std::vector<RectTransform*> found;
    int inWorld = 0;
    auto consider = [&](RectTransform& rect) {
        if (OnWorldCanvas(rect))
            ++inWorld;
        else
            found.push_back(&rect);
    };
    // A slash makes it a path, which Find resolves to one object; a bare name is compared with
    // every RectTransform visited and may match several.
    if (name.find('/') != std::string::npos) {
        if (Engine::GameObject* object = Engine::GameObject::Find(name);
            object && object->ActiveInHierarchy())
            if (auto* rect = object->GetComponent<RectTransform>()) consider(*rect);
    } else {
        Engine::World::Get().ForEach<RectTransform>([&](RectTransform& rect) {
            if (rect.GetGameObject().GetName() == name) consider(rect);
        });
    }
    if (found.empty() && inWorld > 0)
        throw std::runtime_error("Scenario: UI widget \"" + name +
                                 "\" is on a canvas placed in the world, which takes no taps");
    if (found.empty()) throw std::runtime_error("Scenario: no active UI widget \"" + name + "\"");
    if (found.size() > 1)
        throw std::runtime_error("Scenario: " + std::to_string(found.size()) +
                                 " active UI widgets are named \"" + name +
                                 "\"; give a path from a root (\"Canvas/Menu/" + name + "\")");
    return *found.front();
}

glm::vec2 Scenario::WidgetCentre(std::string_view widget) {
    const std::string name(widget);
    Engine::UI::RectTransform& rect = FindWidget(widget);
    // The rectangles as the next frame's events will see them.
    Engine::UI::UISystem& ui = Engine::UI::UISystem::Get();
    ui.Layout();
    glm::vec3 corners[4];
    rect.GetWorldCorners(corners);
    // Corners 0 and 2 lie diagonally opposite, so their mean is the centre: (100, 40) and (300,
    // 100) give (200, 70).
    const glm::vec2 centre = (glm::vec2(corners[0]) + glm::vec2(corners[2])) * 0.5f;
    const glm::vec2 screen = ui.ScreenSize();
    // The far edges are outside: on a 320 pixel wide screen x may be 0 but not 320.
    if (centre.x < 0.0f || centre.y < 0.0f || centre.x >= screen.x || centre.y >= screen.y)
        throw std::runtime_error("Scenario: the centre of UI widget \"" + name + "\" (" +
                                 std::to_string(centre.x) + ", " + std::to_string(centre.y) +
                                 ") is off the " + std::to_string(int(screen.x)) + "x" +
                                 std::to_string(int(screen.y)) + " screen");
    return centre;
}

// All checks come before the first frame, so a tap that throws here has not moved the run on.
void Scenario::Tap(std::string_view widget) {
    RequireInput("Tap");
    const glm::vec2 centre = WidgetCentre(widget);  // lays out, so the hit test is current
    const Engine::UI::Graphic* hit = Engine::UI::UISystem::Get().RaycastGraphic(centre);
    const std::string name(widget);
    if (!hit)
        throw std::runtime_error("Scenario: nothing at the centre of UI widget \"" + name + "\" takes taps");
    // The widget's own graphic or one of its children's (a button's label) is what a tap there
    // reaches; anything else lies on top of it.
    const Engine::Transform& target = FindWidget(widget).GetTransform();
    // Climbs from the graphic that was hit towards the root. A hit on the widget's parent fails,
    // as the widget is not among the parent's ancestors.
    bool inside = false;
    for (const Engine::Transform* t = &hit->GetTransform(); t && !inside; t = t->GetParent())
        inside = t == &target;
    if (!inside)
        throw std::runtime_error("Scenario: UI widget \"" + name + "\" is covered at its centre by \"" +
                                 hit->GetGameObject().GetName() + "\"");
    TapAt(centre);
}

// Down for one frame and lifted on the next. A refusal names Hold, which does the checking.
void Scenario::TapAt(glm::vec2 position) { Hold(position, 1); }

void Scenario::Drag(glm::vec2 from, glm::vec2 to, int frames) {
    RequireInput("Drag");
    // Each touch gesture takes a new finger id, so it is never read as a continuation of the one
    // before.
    _input.Drag(_scriptFrame, _nextFinger++, from, to, frames);
    RunScriptTo(_scriptFrame + frames);
}

void Scenario::Hold(glm::vec2 at, int frames) {
    RequireInput("Hold");
    _input.Hold(_scriptFrame, _nextFinger++, at, frames);
    RunScriptTo(_scriptFrame + frames);
}

// Pressed on the next script frame and released `frames` later; the release frame is run too, so
// the key is up when the call returns. From frame 20, 3 frames hold it on 20 to 22 and release it
// on 23.
void Scenario::HoldKey(Engine::KeyCode key, int frames) {
    RequireInput("HoldKey");
    if (frames < 1)
        throw std::invalid_argument("Scenario::HoldKey: at least 1 frame, got " + std::to_string(frames));
    _input.Key(_scriptFrame, _scriptFrame + frames, key);
    RunScriptTo(_scriptFrame + frames);
}

void Scenario::HoldAxes(float horizontal, float vertical, int frames) {
    RequireInput("HoldAxes");
    if (frames < 1)
        throw std::invalid_argument("Scenario::HoldAxes: at least 1 frame, got " + std::to_string(frames));
    // The end frame puts both axes back to 0 and is run as well, so no later gesture inherits
    // them.
    _input.Axes(_scriptFrame, _scriptFrame + frames, horizontal, vertical);
    RunScriptTo(_scriptFrame + frames);
}

void Scenario::HoldPadButton(Engine::GamepadButton button, int frames) {
    RequireInput("HoldPadButton");
    if (frames < 1)
        throw std::invalid_argument("Scenario::HoldPadButton: at least 1 frame, got " +
                                    std::to_string(frames));
    _input.PadButton(_scriptFrame, _scriptFrame + frames, button);
    RunScriptTo(_scriptFrame + frames);
}

void Scenario::HoldStick(glm::vec2 stick, int frames) {
    RequireInput("HoldStick");
    if (frames < 1)
        throw std::invalid_argument("Scenario::HoldStick: at least 1 frame, got " + std::to_string(frames));
    _input.Stick(_scriptFrame, _scriptFrame + frames, stick);
    RunScriptTo(_scriptFrame + frames);
}

void Scenario::SendApplicationEvent(Engine::ApplicationEvent event) {
    RequireInput("SendApplicationEvent");
    // The event sits on the very next script frame, and running up to that frame means exactly
    // one.
    _input.AddApplicationEvent(_scriptFrame, event);
    RunScriptTo(_scriptFrame);
}

bool Scenario::LogContains(std::string_view text) const { return _log->Contains(text); }

// The capture belongs to the scenario and not to the session, so the lines can still be read after
// Finish.
const std::vector<Engine::LogCapture::Line>& Scenario::LogLines() const { return _log->Lines(); }

// The default store is the process's; the destructor shuts it down, so the reference must not
// outlive the scenario.
Engine::KeyValueStore& Scenario::Store() { return Engine::Storage::Default(); }

// Computed from the live state at each call, so take it before Finish tears the run down.
std::uint64_t Scenario::StateHash() const { return Engine::StateHash::Compute(); }

// The order matters: the frame count is saved while the loop can still be asked, and the flag is
// set before the teardown, so that the destructor does not start a second one if it throws.
int Scenario::Finish() {
    if (_finished) return _exitCode;
    _framesAtFinish = _session->Loop().FramesRun();
    _finished = true;
    // Taken out only if it is still the installed source, so one that a test put in its place
    // stays.
    if (_ownInput && Engine::Input::GetSource() == &_input) Engine::Input::SetSource(nullptr);
    _exitCode = _session->Finish();
    return _exitCode;
}
