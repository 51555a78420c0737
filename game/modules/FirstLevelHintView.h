#pragma once
// The view of the first level's teaching hints, on the game scene's entry object: a caption in
// the strip under the joystick's band that tells a new player one step of the loop at a time.

#include "engine/scene/Behaviour.h"
#include "engine/scene/Handle.h"
#include "engine/ui/LocalizedText.h"

#include <string>

namespace Engine {
class GameObject;
}

namespace Game::Modules {

class FirstLevelHintView : public Engine::Behaviour {
public:
    FirstLevelHintView() = default;
    FirstLevelHintView(Engine::GameObject* hint, Engine::UI::LocalizedText* caption)
        : _hint(hint), _caption(caption) {}

    Engine::GameObject* Hint() const { return _hint.Get(); }
    Engine::UI::LocalizedText* Caption() const { return _caption.Get(); }
    // Shows the hint with the text of `key` (a localisation key).
    void Show(const std::string& key);
    void SetShown(bool shown);
    bool IsShown() const;

private:
    Engine::Handle<Engine::GameObject> _hint;
    Engine::Handle<Engine::UI::LocalizedText> _caption;
};

}  // namespace Game::Modules
