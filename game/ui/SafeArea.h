#pragma once
// Keeps a UI rectangle inside the screen's safe area, out of a notch and rounded corners: it
// stretches over its parent, inset by the safe-area margins (screen pixels, converted to canvas
// units with the canvas's scale). The margins come from --safe-area L,T,R,B: SDL 2 reports no
// safe area, so a phone build's platform layer would call SetInsets with the notch's margins.

#include "engine/scene/Behaviour.h"

#include <glm/vec4.hpp>

namespace Game::UI {

class SafeArea : public Engine::Behaviour {
public:
    // Left, top, right, bottom margins in screen pixels, for every safe area of the run.
    static void SetInsets(glm::vec4 leftTopRightBottom);
    static glm::vec4 Insets();

protected:
    void OnEnable() override { Apply(); }
    void LateUpdate() override { Apply(); }

private:
    void Apply();

    glm::vec4 _applied{-1.0f};
    float _appliedScale = -1.0f;
};

}  // namespace Game::UI
