/*
 * Keeps a fixed ring of labels and reuses them in turn. Show stores a world position and a zero
 * age in the next slot, and Update ages each live slot, projects its point to the screen, then
 * moves and fades the label. Age alone tells whether a slot is live: kLifeTime or more means it is
 * free, which is also how Clear ends a number.
 */
#include "game/ui/hud/DamageNumbersView.h"

#include "engine/render/Camera.h"
#include "engine/runtime/Time.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

#include <algorithm>
#include <string>

namespace Game::UI::Hud {

void DamageNumbersView::Show(const glm::vec3& world, int amount) {
    Engine::UI::Text* text = _numbers[_next];
    // The position stays in world space and is projected again each frame, so the number stays
    // over the hit point while the camera moves.
    _state[_next] = {world + glm::vec3(0.0f, kHeight, 0.0f), 0.0f};
    // After slot 15 the index wraps to 0, which by then holds the oldest number.
    _next = (_next + 1) % kMaxNumbers;
    if (!text) return;
    text->SetText(std::to_string(amount));
    text->GetGameObject().SetActive(true);
}

std::size_t DamageNumbersView::ShownCount() const {
    return static_cast<std::size_t>(
        std::count_if(_state.begin(), _state.end(), [](const Number& n) { return n.Age < kLifeTime; }));
}

void DamageNumbersView::Clear() {
    for (std::size_t i = 0; i < kMaxNumbers; ++i) {
        _state[i].Age = kLifeTime;
        if (_numbers[i]) _numbers[i]->GetGameObject().SetActive(false);
    }
}

void DamageNumbersView::Update() {
    Engine::Camera* camera = Engine::Camera::Main();
    // Screen pixels are divided by this to get canvas units: x 960 at a factor of 2 becomes 480.
    // The fallback of 1 avoids dividing by zero.
    const float scale = _canvas && _canvas->GetScaleFactor() > 0 ? _canvas->GetScaleFactor() : 1.0f;
    for (std::size_t i = 0; i < kMaxNumbers; ++i) {
        Number& number = _state[i];
        Engine::UI::Text* text = _numbers[i];
        if (number.Age >= kLifeTime || !text) continue;
        number.Age += Engine::Time::DeltaTime();
        // With no camera z is -1, so the number is retired by the same test as a point behind the
        // camera.
        const glm::vec3 screen = camera ? camera->WorldToScreenPoint(number.World) : glm::vec3(-1.0f);
        if (number.Age >= kLifeTime || screen.z < 0) {
            number.Age = kLifeTime;
            text->GetGameObject().SetActive(false);
            continue;
        }
        // Halfway, at 0.4 s, t is 0.5: the label has risen 35 pixels and its alpha is 0.75.
        // Squaring t keeps it readable early and fades it faster near the end.
        const float t = number.Age / kLifeTime;
        text->GetRectTransform().SetAnchoredPosition(glm::vec2(screen.x, screen.y + kRise * t) / scale);
        glm::vec4 color = text->GetColor();
        color.a = 1.0f - t * t;
        text->SetColor(color);
    }
}

}  // namespace Game::UI::Hud
