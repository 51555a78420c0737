#pragma once
// Base of every screen view: a scene component that owns its widgets and lives for the whole
// run; it is shown by making its scene object active. Views subscribe to their own widgets in
// OnEnable and unsubscribe in OnDisable (many leave both empty), so a hidden view hears nothing.

#include "engine/scene/Behaviour.h"
#include "game/core/ui/IHud.h"

namespace Game::UI::Hud {

class BaseHud : public Engine::Behaviour, public IHud {
public:
    // Activates or deactivates the view's scene object; the enable or disable step runs at once.
    void SetIsActive(bool isActive) final { GetGameObject().SetActive(isActive); }

protected:
    void OnEnable() override = 0;
    void OnDisable() override = 0;
};

}  // namespace Game::UI::Hud
