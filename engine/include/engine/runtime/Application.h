#pragma once
// The application's display and run policy (target frame rate, vertical sync, running in the
// background, quitting) and the screen (size in pixels, orientation policy, full screen).
// Game code sets the policy; the frame loop and its backend apply it. Main thread only.
//
// The application's focus and background changes reach listeners in the Input phase of the
// frame after the platform reported them, in the order they happened:
//
//   _onPause = Engine::Application::PauseChanged().Subscribe([this](bool paused) {
//       if (paused) ShowPauseScreen();          // minimised or sent to the background
//   });
//   _onEvent = Engine::Application::Events().Subscribe([](Engine::ApplicationEvent e) { ... });

#include <filesystem>
#include <string>

#include "engine/base/CallbackList.h"
#include "engine/runtime/ApplicationEvent.h"

namespace Engine {

// The exit code of a run that could not start the game or one of its levels (its content, data
// folder or store failed to load); the message names the file and what is wrong.
constexpr int kExitCannotStart = 3;

class Application {
public:
    // Frames per second the loop paces itself to; 0 or less means as fast as possible (then
    // vertical sync, when on, is the only limit). Default 60.
    static int TargetFrameRate();
    static void SetTargetFrameRate(int framesPerSecond);

    // Vertical sync: 0 = off, 1 = wait for every vertical blank, 2 = every second one.
    // While it is on the target frame rate is ignored, as in the usual engines. Default 0.
    static int VSyncCount();
    static void SetVSyncCount(int count);

    // When false, the window backend sleeps while the window has no input focus (no updates).
    // Default true.
    static bool RunInBackground();
    static void SetRunInBackground(bool run);
    // Whether the window has the input focus (true headless unless a script says otherwise).
    static bool IsFocused();
    static bool IsMinimized();
    static bool IsInBackground();
    // Minimised or in the background: the player cannot see the game. A game that pauses
    // itself when sent away listens to PauseChanged.
    static bool IsPaused();

    // Every focus and background change, as it happened.
    static CallbackList<ApplicationEvent>& Events();
    // Called with the new IsPaused() whenever it flips (after the Events listeners).
    static CallbackList<bool>& PauseChanged();

    // Asks the loop to end after the current frame.
    static void Quit();
    // The same, and the run ends with `exitCode` (not 0: it failed in a way a caller must see,
    // see kExitCannotStart). The first code asked for stays.
    static void Quit(int exitCode);
    static bool IsQuitRequested();
    // The run ends with `exitCode` whenever it ends (a window the player closes after reading why
    // the game could not start); the first code asked for stays.
    static void SetExitCode(int exitCode);
    // The code asked for by Quit(exitCode) or SetExitCode, 0 if none.
    static int ExitCode();

    // Whether the run has no window (the headless backend).
    static bool IsHeadless();

    // Folder for the player's saved data and the log; the app sets it from --data-dir or
    // $XDG_DATA_HOME/brindlefort.
    static const std::filesystem::path& PersistentDataPath();
    static void SetPersistentDataPath(const std::filesystem::path& path);

    static const std::string& Version();

    // Back to the defaults; for restarts and tests. Listeners are dropped too.
    static void Reset();

    // --- Set by the backends (and scripted input) ---
    // Applies a change the platform reported and tells the listeners, unless it changes
    // nothing (FocusLost while already out of focus).
    static void RaiseEvent(ApplicationEvent event);
    // Sets the focus without telling anyone (a backend's starting state).
    static void SetFocused(bool focused);
    static void SetHeadless(bool headless);
    // Clears a quit request (a new run in the same process).
    static void ClearQuitRequest();
};

// Orientation of the screen; the game runs in landscape only.
enum class ScreenOrientation { AutoRotation, LandscapeLeft, LandscapeRight, Portrait, PortraitUpsideDown };

class Screen {
public:
    // Size of the drawable area in pixels (what the renderer draws into and what touch and mouse
    // positions are measured in, from the bottom-left corner).
    static int Width();
    static int Height();
    // Dots per inch of the display, 0 when unknown.
    static float Dpi();

    static bool FullScreen();
    static void SetFullScreen(bool fullScreen);
    // Asks for a window size in pixels. While neither portrait orientation is allowed, a portrait
    // size (height > width) is swapped into landscape. Throws std::invalid_argument for sizes
    // below 1. The window backend applies it at the start of the next frame.
    static void SetResolution(int width, int height, bool fullScreen);

    static ScreenOrientation Orientation();
    static void SetOrientation(ScreenOrientation orientation);
    // Which orientations automatic rotation may pick. Default: landscape left and right only.
    static bool AutorotateToPortrait();
    static bool AutorotateToPortraitUpsideDown();
    static bool AutorotateToLandscapeLeft();
    static bool AutorotateToLandscapeRight();
    static void SetAutorotateToPortrait(bool allowed);
    static void SetAutorotateToPortraitUpsideDown(bool allowed);
    static void SetAutorotateToLandscapeLeft(bool allowed);
    static void SetAutorotateToLandscapeRight(bool allowed);
    // Whether the policy allows a portrait screen at all (a fixed portrait orientation, or
    // automatic rotation with a portrait orientation allowed).
    static bool AllowsPortrait();
    // Applies the orientation policy to a requested size: swaps a portrait size to landscape
    // while portrait is not allowed.
    static void ApplyOrientationPolicy(int& width, int& height);

    static void Reset();

    // --- Set by the backends ---
    static void SetSize(int width, int height);
    static void SetDpi(float dpi);
    // A resolution asked for with SetResolution and not yet applied; false when none.
    static bool TakeResolutionRequest(int& width, int& height, bool& fullScreen);
};

}  // namespace Engine
