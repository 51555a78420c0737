#pragma once
// The local ad backend's full-screen video: a moving picture with a countdown to the reward,
// a skip button, a tap on the picture counts as a click on the ad, and a close button once the
// video played to its end. Runs on the main thread; the backend turns its events into the
// listener calls on its own thread.

#include <functional>

#include "engine/scene/Behaviour.h"
#include "engine/scene/Handle.h"

namespace Engine::UI {
class Button;
class Image;
class Text;
}  // namespace Engine::UI

namespace Services::Ads {

enum class VideoEvent { Shown, Clicked, Completed, Skipped, Closed };

class AdVideoPlayer : public Engine::Behaviour {
public:
    using Events = std::function<void(VideoEvent)>;

    // Builds the player as a root object of the active scene; raises Shown at once.
    static AdVideoPlayer& Open(float seconds, Events events);

    AdVideoPlayer(float seconds, Events events) : _remaining(seconds), _events(std::move(events)) {}

    void Click();
    void Skip();
    void Close();
    bool IsCompleted() const { return _completed; }
    float Remaining() const { return _remaining; }

protected:
    void Update() override;

private:
    void ShowCountdown();
    void Raise(VideoEvent event);

    float _remaining;
    float _played = 0;
    bool _completed = false;
    bool _closed = false;
    Events _events;
    Engine::Handle<Engine::UI::Text> _countdown;
    Engine::Handle<Engine::UI::Image> _stripe;
    Engine::Handle<Engine::UI::Button> _skip;
    Engine::Handle<Engine::UI::Button> _close;
};

}  // namespace Services::Ads
