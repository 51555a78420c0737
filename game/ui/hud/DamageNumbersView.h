#pragma once
// Numbers that rise and fade over a hit zombie for a moment, showing the damage dealt (a setting,
// off by default). Up to kMaxNumbers show at once; a new one takes the oldest's place.
//
//   damageNumbers.Show(enemy.AimPosition(), bullet.Damage());

#include "engine/scene/Behaviour.h"

#include <glm/vec3.hpp>

#include <array>

namespace Engine::UI {
class Canvas;
class Text;
}  // namespace Engine::UI

namespace Game::UI::Hud {

class DamageNumbersView : public Engine::Behaviour {
public:
    static constexpr std::size_t kMaxNumbers = 16;
    static constexpr float kLifeTime = 0.8f;  // seconds
    static constexpr float kRise = 70.0f;     // pixels over its life
    static constexpr float kHeight = 0.6f;    // world units above the point hit

    DamageNumbersView() = default;
    // `numbers`: kMaxNumbers hidden text labels on `canvas`, made by the scene.
    DamageNumbersView(Engine::UI::Canvas* canvas, const std::array<Engine::UI::Text*, kMaxNumbers>& numbers)
        : _canvas(canvas), _numbers(numbers) {}

    void Show(const glm::vec3& world, int amount);
    // Numbers showing now.
    std::size_t ShownCount() const;
    // Every number goes (the level ended).
    void Clear();

protected:
    void Update() override;

private:
    struct Number {
        glm::vec3 World{0.0f};
        float Age = kLifeTime;
    };
    Engine::UI::Canvas* _canvas = nullptr;
    std::array<Engine::UI::Text*, kMaxNumbers> _numbers{};
    std::array<Number, kMaxNumbers> _state{};
    std::size_t _next = 0;
};

}  // namespace Game::UI::Hud
