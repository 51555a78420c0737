/*
 * Turns and moves the character by the joystick, one step per timer tick, until the touch ends and
 * the standing state takes over. Walk works out the heading first and the step from it, then fits
 * the step to the navigation mesh. The speeds and the joystick are read once in Initialize, so a
 * changed setting takes effect the next time the state is entered.
 */
#include "game/level/player/PlayerWalkState.h"

#include "engine/nav/NavMesh.h"
#include "engine/nav/Navigation.h"
#include "engine/render/ParticleSystem.h"
#include "engine/runtime/Time.h"
#include "engine/scene/Rotation.h"
#include "engine/scene/Transform.h"
#include "game/config/GameConfig.h"
#include "game/core/Delegate.h"
#include "game/core/Timer.h"
#include "game/core/ui/GameView.h"
#include "game/joystick/Joystick.h"
#include "game/level/player/PlayerController.h"
#include "game/level/player/PlayerIdleAttackState.h"
#include "game/level/player/PlayerView.h"
#include "game/level/weapon/WeaponView.h"

#include <glm/geometric.hpp>

#include <algorithm>
#include <cmath>
#include <memory>

namespace Game::Level::Player {

namespace {
constexpr float kZeroLength = 0.00001f;
constexpr float kStopTurnDegrees = 90.0f;
}  // namespace

void PlayerWalkState::Initialize() {
    _walkSpeed = _config->PlayerWalkSpeed;
    _rotateSpeed = _config->PlayerRotateSpeed;
    _joystick = _gameView->Joystick;
    _timer->TICK().Add(Core::MakeDelegate<&PlayerWalkState::OnTick>(this));
    // The standing state may have started the flash in the very tick that switched here.
    if (Weapon::WeaponView* weapon = _player->WeaponView(); weapon && weapon->MuzzleFlash())
        weapon->MuzzleFlash()->Stop(true);
    if (PlayerView* view = _player->View(); view && _player->Model.Weapon)
        view->Walk(_player->Model.Weapon->AnimationLayer);
}

void PlayerWalkState::Dispose() { _timer->TICK().Remove(Core::MakeDelegate<&PlayerWalkState::OnTick>(this)); }

void PlayerWalkState::OnTick() {
    const bool touched = _joystick && _joystick->IsTouched;
    if (_joystick) Walk(_joystick->Horizontal, _joystick->Vertical, Engine::Time::DeltaTime());
    if (touched) {
        ReloadWeapons();
        UpdateHealthBarPosition();
    } else {
        _player->SwitchToState(std::make_unique<PlayerIdleAttackState>());
    }
}

void PlayerWalkState::Walk(float h, float v, float dt) {
    PlayerView* view = _player->View();
    if (!view) return;
    Engine::Transform& root = view->GetTransform();
    const glm::vec3 euler = root.GetLocalEulerAngles();
    // With h first, the angle is measured from +z toward +x: stick (0, 1) gives 0 degrees and (1,
    // 0) gives 90. A centred stick also gives 0, but its push of 0 cancels both turn and step.
    const float targetYaw = glm::degrees(std::atan2(h, v));
    const float oldYaw = euler.y;
    const float delta = Engine::Rotation::DeltaAngle(oldYaw, targetYaw);
    const float push = h * h + v * v;
    // This is a share of the remaining angle, so the turn slows as it closes in, and the limit of
    // 1 prevents overshooting. Push is squared: a half-pushed stick turns at a quarter of the rate
    // but, through the root below, walks at half speed.
    const float t = std::clamp(push * dt * _rotateSpeed, 0.0f, 1.0f);
    root.SetLocalEulerAngles({0.0f, oldYaw + delta * t, euler.z});

    // Uses the angle from before this tick's turn: 45 degrees off at full push gives half speed,
    // 90 or more gives none and the character turns on the spot.
    const float speed =
        std::sqrt(push) * (1.0f - std::min(std::abs(delta) / kStopTurnDegrees, 1.0f)) * _walkSpeed;
    // Read after the new angles are set, so the step follows the new heading.
    glm::vec3 forward = root.Forward();
    forward = glm::length(forward) > kZeroLength ? glm::normalize(forward) : glm::vec3(0.0f);
    const glm::vec3 from = root.GetPosition();
    glm::vec3 to = from + forward * speed * dt;
    // The ground is the level's navigation mesh: the step slides along props and the mesh's
    // edge instead of passing through them.
    if (const Engine::Nav::NavMesh* mesh = Engine::Navigation::GetMesh(); mesh && to != from) {
        // The character may stand slightly off the mesh, so the slide starts from the nearest mesh
        // point within this box.
        const std::optional<glm::vec3> start = mesh->NearestPoint(from, {0.5f, 2.0f, 0.5f});
        if (start) to = mesh->MoveAlongSurface(*start, to);
    }
    root.SetPosition(to);
}

}  // namespace Game::Level::Player
