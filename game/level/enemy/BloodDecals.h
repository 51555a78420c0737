#pragma once
// Blood left on the ground where zombies were hit and fell: a fixed ring of kCount flat splats
// on the level's root, each reused in turn, that stay kHoldSeconds and then fade out over
// kFadeSeconds. One per loaded level; the enemies reach it through Current().
//
//   if (BloodDecals* decals = BloodDecals::Current()) decals->Splat(enemy.Position(), kHitSize);
//
// Everything is made when the level wakes, so a splat only moves an object and sets a tint.

#include "engine/scene/Behaviour.h"

#include <glm/vec3.hpp>

#include <memory>
#include <vector>

namespace Engine {
class Material;
class Mesh;
class MeshRenderer;
class Transform;
}  // namespace Engine

namespace Game::Level::Enemy {

class BloodDecals : public Engine::Behaviour {
public:
    static constexpr int kCount = 64;
    static constexpr float kHoldSeconds = 8.0f;
    static constexpr float kFadeSeconds = 6.0f;
    static constexpr float kOpacity = 0.85f;
    // Radii in world units: a bullet's splash and a body's pool.
    static constexpr float kHitSize = 0.35f;
    static constexpr float kDeathSize = 0.8f;

    static BloodDecals* Current();

    // Lays the next splat (the oldest one moves) on the ground under `at`, `size` across.
    void Splat(const glm::vec3& at, float size);

    // Splats on the ground now, and the opacity of the one laid most recently (for tests).
    int Visible() const;
    float NewestOpacity() const;

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    struct Decal {
        Engine::Transform* Node = nullptr;
        Engine::MeshRenderer* Renderer = nullptr;  // none where nothing draws (headless)
        float Born = -1.0f;                        // game time laid; < 0 while unused
        float Opacity = 0.0f;
    };
    void SetOpacity(Decal& decal, float opacity);

    std::shared_ptr<Engine::Mesh> _mesh;
    std::shared_ptr<Engine::Material> _material;
    std::vector<Decal> _decals;
    int _next = 0;
    int _newest = -1;
    int _visible = 0;
};

}  // namespace Game::Level::Enemy
