#pragma once
// A screen that a mediator can show and hide: the only thing a mediator knows of its view's
// scene object is that it can be made active or inactive.

namespace Game::UI::Hud {

class IHud {
public:
    virtual ~IHud() = default;
    virtual void SetIsActive(bool isActive) = 0;
};

}  // namespace Game::UI::Hud
