#pragma once
// What a hit looks like on a zombie: its body flashes white for kFlashSeconds (every hit starts
// the flash again) and, while it lives, rocks back a few degrees and straightens up. The body's
// renderers are found once, when the copy wakes, so a hit only writes numbers. The reactions
// under way are stepped by one EnemyHitReactionDriver on the level (a body does not sit in the
// world's per-frame lists, which would grow with every zombie on screen).
//
//   reaction.Hit(true);    // a living zombie: flash and recoil
//   reaction.Hit(false);   // the killing hit: the flash alone (the ragdoll takes the body)

#include "engine/scene/Behaviour.h"
#include "engine/scene/Handle.h"

#include <vector>

namespace Engine {
class MeshRenderer;
class SkinnedMeshRenderer;
class Transform;
}  // namespace Engine

namespace Game::Level::Enemy {

class EnemyHitReaction : public Engine::Behaviour {
    friend class EnemyHitReactionDriver;

public:
    static constexpr float kFlashSeconds = 0.08f;
    static constexpr float kFlashPeak = 0.85f;
    static constexpr float kRecoilSeconds = 0.18f;
    static constexpr float kRecoilDegrees = 14.0f;

    EnemyHitReaction() = default;
    // `body`: the model node that tilts back (the enemy's LocalTransform).
    explicit EnemyHitReaction(Engine::Transform* body) : _body(body) {}
    EnemyHitReaction(const EnemyHitReaction& other) : Engine::Behaviour(other), _body(other._body) {}

    void Hit(bool recoil);

    // How white the body is now, 0..kFlashPeak (what its renderers were given last).
    float Flash() const { return _flash; }
    bool IsFlashing() const { return _flash > 0.0f; }
    // Hits since the body was last taken from its pool.
    int Hits() const { return _hits; }

    void OnCloned(const Engine::CloneMap& map) override;

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    // Steps the flash and the recoil; false once both are over.
    bool Step();
    void SetActive(bool active);
    bool _stepping = false;

    void ApplyFlash(float flash);
    void ApplyTilt(float degrees);

    Engine::Handle<Engine::Transform> _body;
    std::vector<Engine::SkinnedMeshRenderer*> _skinned;
    std::vector<Engine::MeshRenderer*> _meshes;
    float _flashEnd = 0.0f;   // game time at which the flash is over (0: none)
    float _recoilEnd = 0.0f;  // game time at which the recoil is over (0: none)
    float _flash = 0.0f;
    int _hits = 0;
};

// Steps every hit reaction under way, once a frame after the frame's work; one per level.
class EnemyHitReactionDriver : public Engine::Behaviour {
public:
    static constexpr std::size_t kRoom = 512;
    // Reactions under way (for tests).
    static std::size_t Active();

protected:
    void Awake() override;
    void LateUpdate() override;
};

}  // namespace Game::Level::Enemy
