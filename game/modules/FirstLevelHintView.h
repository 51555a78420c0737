#pragma once
// The view of the first-level hint, on the game scene's entry object: the caption over the
// joystick area that tells a new player how to walk and shoot.

#include "engine/scene/Behaviour.h"
#include "engine/scene/Handle.h"

namespace Engine {
class GameObject;
}

namespace Game::Modules {

class FirstLevelHintView : public Engine::Behaviour {
public:
    FirstLevelHintView() = default;
    explicit FirstLevelHintView(Engine::GameObject* hint) : _hint(hint) {}

    Engine::GameObject* Hint() const { return _hint.Get(); }
    void SetShown(bool shown);
    bool IsShown() const;

private:
    Engine::Handle<Engine::GameObject> _hint;
};

}  // namespace Game::Modules
