// Focus and background changes: from the headless backend, the scripted input and the window's
// platform events to the application's listeners, in order, each once.

#include <SDL.h>

#include <memory>
#include <string>
#include <vector>

#include "RuntimeFixture.h"
#include "engine/base/Log.h"
#include "engine/runtime/FrameLoop.h"
#include "engine/runtime/HeadlessBackend.h"
#include "engine/runtime/PageVisibility.h"
#include "engine/runtime/ScriptedInput.h"
#include "engine/runtime/WindowBackend.h"

using namespace Engine;

namespace {

// Collects what the application's listeners hear, stamped with the frame on which it was
// delivered, not the one on which it was raised.
class ApplicationEventsTest : public RuntimeTest {
protected:
    void SetUp() override {
        RuntimeTest::SetUp();
        // Subscribes once the base set-up is done. Tests that call ResetRuntime must call Listen
        // again, because the reset drops the subscriptions.
        Listen();
    }
    // Records "<frame>:<event>" for every event heard, "<frame>:paused" and "<frame>:resumed"
    // for PauseChanged.
    void Listen() {
        heard.clear();
        onEvent = Application::Events().Subscribe([this](ApplicationEvent event) {
            heard.push_back(std::to_string(Time::FrameCount()) + ":" + ApplicationEventName(event));
        });
        onPause = Application::PauseChanged().Subscribe([this](bool paused) {
            heard.push_back(std::to_string(Time::FrameCount()) + (paused ? ":paused" : ":resumed"));
        });
    }

    LogCapture log;  // one line per change; kept off the console
    std::vector<std::string> heard;
    // Declared after `heard`, so the subscriptions end before the vector their callbacks write to
    // is destroyed.
    Subscription onEvent, onPause;
};

using Heard = std::vector<std::string>;

TEST_F(ApplicationEventsTest, HeadlessFocusLostAndRegainedReachesASubscriberInOrder) {
    auto owned = std::make_unique<HeadlessBackend>();
    // The loop takes ownership of the backend, so this reference is kept for raising events and is
    // valid only while the loop lives.
    HeadlessBackend& backend = *owned;
    FrameLoop loop(std::move(owned));
    std::vector<bool> focusSeenByUpdate;
    loop.AddSystem(Phase::Update, "platform", [&] {
        // Sampled before anything is raised. The loss raised on frame 1 shows from frame 2 and the
        // gain raised on frame 3 shows on frame 4, which gives true, true, false, false, true.
        focusSeenByUpdate.push_back(Application::IsFocused());
        if (Time::FrameCount() == 1) backend.RaiseApplicationEvent(ApplicationEvent::FocusLost);
        if (Time::FrameCount() == 3) {
            backend.RaiseApplicationEvent(ApplicationEvent::FocusGained);
            backend.RaiseApplicationEvent(ApplicationEvent::FocusGained);  // a repeat changes nothing
        }
    });
    loop.SetFrameBudget(5);
    loop.Run();
    // Reported during frame n, heard in the Input phase of frame n + 1, before any update.
    EXPECT_EQ(heard, (Heard{"2:FocusLost", "4:FocusGained"}));
    EXPECT_EQ(focusSeenByUpdate, (std::vector<bool>{true, true, false, false, true}));
    EXPECT_TRUE(Application::IsFocused());
    std::vector<std::string> lines;
    // Other parts of the engine may log during the run, so only lines with this prefix are
    // compared.
    for (const LogCapture::Line& line : log.Lines())
        if (line.text.rfind("Application: ", 0) == 0) lines.push_back(line.text);
    EXPECT_EQ(lines, (std::vector<std::string>{"Application: FocusLost", "Application: FocusGained"}));
}

TEST_F(ApplicationEventsTest, ScriptedEventsFlipPauseOnlyWhenTheGameGoesOutOfView) {
    struct Case {
        const char* name;
        std::vector<ApplicationEvent> events;  // all on the first frame (0), in this order
        Heard expected;
    };
    using E = ApplicationEvent;
    // The game is paused while it is minimised or in the background, whichever came first. In the
    // third case Restored does not resume it, because it is still in the background, and
    // EnteredForeground does. An event is heard before the pause change it causes. A fresh run
    // starts focused and in view, so the first three events of the last case change nothing.
    const std::vector<Case> cases = {
        {"focus alone does not pause", {E::FocusLost, E::FocusGained}, {"0:FocusLost", "0:FocusGained"}},
        {"minimise and restore",
         {E::FocusLost, E::Minimized, E::Restored, E::FocusGained},
         {"0:FocusLost", "0:Minimized", "0:paused", "0:Restored", "0:resumed", "0:FocusGained"}},
        {"background while minimised pauses once",
         {E::Minimized, E::EnteredBackground, E::Restored, E::EnteredForeground},
         {"0:Minimized", "0:paused", "0:EnteredBackground", "0:Restored", "0:EnteredForeground",
          "0:resumed"}},
        {"repeats and ends without a start are dropped",
         {E::Restored, E::EnteredForeground, E::FocusGained, E::EnteredBackground, E::EnteredBackground},
         {"0:EnteredBackground", "0:paused"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TestSupport::ResetRuntime();  // drops the subscriptions with the rest
        Listen();
        ScriptedInput script;
        for (ApplicationEvent event : c.events) script.AddApplicationEvent(0, event);
        Input::SetSource(&script);
        FrameLoop loop(std::make_unique<HeadlessBackend>());
        loop.SetFrameBudget(2);
        loop.Run();
        EXPECT_EQ(heard, c.expected);
        // The source is a pointer to the local script, so it is taken away before the script goes
        // out of scope.
        Input::SetSource(nullptr);
    }
}

TEST_F(ApplicationEventsTest, EndedSubscriptionsAndResetListenersAreNotCalled) {
    // `gone` ends with its block, so it is never called. `dropped` is ended by the reset instead,
    // which leaves its handle inactive.
    int late = 0;
    {
        Subscription gone = Application::Events().Subscribe([&late](ApplicationEvent) { ++late; });
    }
    Subscription dropped = Application::Events().Subscribe([&late](ApplicationEvent) { ++late; });
    Application::RaiseEvent(ApplicationEvent::FocusLost);
    EXPECT_EQ(late, 1);  // only `dropped`
    Application::Reset();
    EXPECT_FALSE(dropped.IsActive());
    // The reset also restores focus, so the next FocusLost is a real change and not a dropped
    // repeat. The count stays at 1 only because no listener is left.
    EXPECT_TRUE(Application::IsFocused());
    Application::RaiseEvent(ApplicationEvent::FocusLost);
    EXPECT_EQ(late, 1);
    EXPECT_EQ(heard, (Heard{"0:FocusLost"}));  // the fixture's own, before the reset
}

TEST_F(ApplicationEventsTest, TheWindowTurnsThePlatformsEventsIntoApplicationEvents) {
    FrameLoop loop(std::make_unique<WindowBackend>(WindowOptions{}));
    Application::SetTargetFrameRate(0);  // no pacing in a test
    // SDL copies the event into its queue, so a local one is enough. The second argument matters
    // only for SDL_WINDOWEVENT, where it tells which window change took place.
    auto push = [](Uint32 type, Uint8 windowEvent = 0) {
        SDL_Event e{};
        e.type = type;
        e.window.event = windowEvent;
        SDL_PushEvent(&e);
    };
    loop.AddSystem(Phase::Update, "platform", [&] {
        // Pushed during the update of frame 1, after that frame's input was read, so the events
        // are all heard on frame 2.
        if (Time::FrameCount() != 1) return;
        push(SDL_WINDOWEVENT, SDL_WINDOWEVENT_FOCUS_LOST);
        push(SDL_WINDOWEVENT, SDL_WINDOWEVENT_MINIMIZED);
        push(SDL_APP_DIDENTERBACKGROUND);
        push(SDL_APP_DIDENTERFOREGROUND);
        push(SDL_WINDOWEVENT, SDL_WINDOWEVENT_RESTORED);
        push(SDL_WINDOWEVENT, SDL_WINDOWEVENT_FOCUS_GAINED);
    });
    loop.SetFrameBudget(3);
    loop.Run();
    // The offscreen driver may add focus events of its own when the window appears; only the
    // ones pushed above are looked for, from frame 2 on.
    Heard fromFrame2;
    for (const std::string& line : heard)
        if (line.rfind("2:", 0) == 0) fromFrame2.push_back(line);
    // The pause spans both reasons for being out of view: EnteredBackground does not pause a
    // second time, and EnteredForeground does not resume while the window is still minimised. Only
    // Restored does.
    EXPECT_EQ(fromFrame2, (Heard{"2:FocusLost", "2:Minimized", "2:paused", "2:EnteredBackground",
                                 "2:EnteredForeground", "2:Restored", "2:resumed", "2:FocusGained"}));
}

}  // namespace

// A release may never arrive once the game is out of view, so keys and touches must not stay held.
// The loop covers the two ways of leaving: minimising the window and going to the background.
TEST_F(ApplicationEventsTest, GoingOutOfViewReleasesWhatWasHeld) {
    for (Uint32 away : {Uint32(SDL_WINDOWEVENT), Uint32(SDL_APP_DIDENTERBACKGROUND)}) {
        SCOPED_TRACE(away == SDL_WINDOWEVENT ? "minimised" : "sent to the background");
        TestSupport::ResetRuntime();
        Listen();
        FrameLoop loop(std::make_unique<WindowBackend>(WindowOptions{}));
        Application::SetTargetFrameRate(0);
        std::vector<bool> held;
        loop.AddSystem(Phase::Update, "platform", [&] {
            // True only while the key and the finger are both down. A touch that is still listed
            // but Cancelled counts as released.
            held.push_back(Input::GetKey(KeyCode::W) && Input::TouchCount() == 1 &&
                           Input::GetTouch(0).phase != TouchPhase::Cancelled);
            SDL_Event e{};
            if (Time::FrameCount() == 0) {
                e.type = SDL_KEYDOWN;
                e.key.keysym.scancode = SDL_SCANCODE_W;
                SDL_PushEvent(&e);
                // SDL_Event is a union, so it is cleared before reuse to keep the key's data out
                // of the finger event.
                e = SDL_Event{};
                e.type = SDL_FINGERDOWN;
                e.tfinger.fingerId = 7;
                // Finger positions are fractions of the window, so this is its centre.
                e.tfinger.x = e.tfinger.y = 0.5f;
                SDL_PushEvent(&e);
            } else if (Time::FrameCount() == 2) {
                e.type = away;
                // Read only when the type is SDL_WINDOWEVENT; the background event carries no
                // window change.
                e.window.event = SDL_WINDOWEVENT_MINIMIZED;
                SDL_PushEvent(&e);
            }
        });
        loop.SetFrameBudget(4);
        loop.Run();
        // Held on frames 1 and 2; released with the window out of view on frame 3.
        EXPECT_EQ(held, (std::vector<bool>{false, true, true, false}));
        // Nothing brings the game back into view, so it is still paused at the end. Updates go on
        // meanwhile, which is why `held` has an entry for frame 3.
        EXPECT_TRUE(Application::IsPaused());
    }
}

// The browser build's page says when it hides the game and shows it again; the last word before
// a frame counts, heard in that frame's Input phase as the platform's background and foreground,
// and what was held is let go when the page hides.
TEST_F(ApplicationEventsTest, ThePageHidingAndShowingPausesAndResumesOnTheNextFrame) {
    FrameLoop loop(std::make_unique<WindowBackend>(WindowOptions{}));
    Application::SetTargetFrameRate(0);
    std::vector<bool> held;
    loop.AddSystem(Phase::Update, "page", [&] {
        held.push_back(Input::GetKey(KeyCode::W));
        if (Time::FrameCount() == 0) {
            SDL_Event e{};
            e.type = SDL_KEYDOWN;
            e.key.keysym.scancode = SDL_SCANCODE_W;
            SDL_PushEvent(&e);
        } else if (Time::FrameCount() == 2) {
            PageVisibility::SetHidden(true);
            PageVisibility::SetHidden(false);
            PageVisibility::SetHidden(true);
        } else if (Time::FrameCount() == 4) {
            PageVisibility::SetHidden(false);
        }
    });
    loop.SetFrameBudget(6);
    loop.Run();
    Heard fromFrame1;
    for (const std::string& line : heard)
        if (line.rfind("0:", 0) != 0) fromFrame1.push_back(line);
    EXPECT_EQ(fromFrame1, (Heard{"3:EnteredBackground", "3:paused", "5:EnteredForeground", "5:resumed"}));
    EXPECT_EQ(held, (std::vector<bool>{false, true, true, false, false, false}));
    EXPECT_FALSE(Application::IsPaused());
}
