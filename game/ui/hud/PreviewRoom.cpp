#include "game/ui/hud/PreviewRoom.h"

#include <algorithm>

#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/ui/RectTransform.h"

namespace Game::UI::Hud {

void PreviewRoom::SetFootprint(float width, float middle, float scale) {
    _width = width;
    _middle = middle;
    _scale = scale;
}

void PreviewRoom::LateUpdate() {
    auto* rect = GetGameObject().GetComponent<Engine::UI::RectTransform>();
    if (!rect || _width <= 0.0f) return;
    const float room = rect->GetRect().width;
    _fit = room > 0.0f ? std::min(1.0f, room / _width) : 1.0f;
    for (Engine::Transform* child : GetGameObject().GetTransform().GetChildren()) {
        child->SetLocalScale(glm::vec3(_scale * _fit));
        child->SetLocalPosition({-_middle * _fit, 0.0f, 0.0f});
    }
}

}  // namespace Game::UI::Hud
