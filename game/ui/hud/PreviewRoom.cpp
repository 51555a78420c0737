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
    const glm::vec3 scale(_scale * _fit);
    const glm::vec3 place(-_middle * _fit, 0.0f, 0.0f);
    for (Engine::Transform* child : GetGameObject().GetTransform().GetChildren()) {
        // Only on a change: setting a transform makes the whole skeleton below it work out its
        // world matrices again.
        if (child->GetLocalScale() != scale) child->SetLocalScale(scale);
        if (child->GetLocalPosition() != place) child->SetLocalPosition(place);
    }
}

}  // namespace Game::UI::Hud
