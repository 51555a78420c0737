/*
 * Flies one bullet and tests it against its single target. Launch resets the whole flight, and the
 * constructor merely forwards to it, so new and reused controllers start alike. MoveToTarget
 * stores the old position in _previous before moving, and IsCollideEnemy measures from the segment
 * between the two, so the test belongs after the move of the same frame.
 */
#include "game/level/bullet/BulletController.h"

#include "engine/render/TrailRenderer.h"
#include "engine/runtime/Time.h"
#include "engine/scene/Transform.h"
#include "game/core/MathUtil.h"
#include "game/domain/WeaponModel.h"
#include "game/level/weapon/BulletView.h"

#include <glm/geometric.hpp>

#include <algorithm>

namespace Game::Level::Bullet {

namespace {

// Distance from `point` to the segment a-b.
float DistanceToSegment(const glm::vec3& point, const glm::vec3& a, const glm::vec3& b) {
    const glm::vec3 ab = b - a;
    const float lengthSquared = glm::dot(ab, ab);
    // The clamp keeps the nearest point on the segment: for a = (0,0,0), b = (4,0,0) and a point
    // at x = 5, 20 / 16 = 1.25 becomes 1 and the distance is 1. A bullet that has not moved has
    // length 0, and t = 0 avoids dividing by it.
    const float t =
        lengthSquared > 0.0f ? std::clamp(glm::dot(point - a, ab) / lengthSquared, 0.0f, 1.0f) : 0.0f;
    return glm::distance(point, a + ab * t);
}

}  // namespace

BulletController::BulletController(int index, Weapon::BulletView& view, const Engine::Transform& bulletNode,
                                   Enemy::EnemyController* enemy, const Domain::WeaponModel& weaponModel) {
    Launch(index, view, bulletNode, enemy, weaponModel);
}

void BulletController::Launch(int index, Weapon::BulletView& view, const Engine::Transform& bulletNode,
                              Enemy::EnemyController* enemy, const Domain::WeaponModel& weaponModel) {
    _view = Engine::Handle<Weapon::BulletView>(&view);
    _index = index;
    _removeTime = Engine::Time::GameTime() + _lifeTime;
    _bulletSpeed = weaponModel.BulletSpeed;
    _damage = weaponModel.LvlConfig.Damage;
    Engine::Transform& transform = view.GetTransform();
    transform.SetPosition(bulletNode.GetPosition());
    // Aiming needs the muzzle position set first. Without a target the view keeps the rotation it
    // had, and the empty Ref makes the hit test false.
    if (enemy) transform.LookAt(enemy->AimPosition());
    _enemy = enemy ? enemy->GetRef() : Enemy::EnemyController::Ref{};
    const float accuracy = weaponModel.LvlConfig.Accuracy;
    const float pitch = Utilities::MathUtil::Random(-1.0f, 1.0f) * accuracy;
    const float yaw = Utilities::MathUtil::Random(-1.0f, 1.0f) * accuracy;
    // Read after LookAt, so the scatter is added to the aimed direction: an accuracy of 2 turns
    // pitch and yaw by up to 2 either way.
    const glm::vec3 euler = transform.GetLocalEulerAngles();
    transform.SetLocalEulerAngles({euler.x + pitch, euler.y + yaw, euler.z});
    // Starts the path at the muzzle; a reused controller would otherwise test a segment from its
    // last flight's end.
    _previous = transform.GetPosition();
    if (Engine::TrailRenderer* trail = view.Trail())
        trail->SetTime(Utilities::MathUtil::Random(_trailMin, _trailMax));
    view.ShowTrail();
}

Engine::Transform* BulletController::Transform() const {
    Weapon::BulletView* view = View();
    return view ? &view->GetTransform() : nullptr;
}

void BulletController::MoveToTarget() {
    Engine::Transform* transform = Transform();
    if (!transform) return;
    _previous = transform->GetPosition();
    transform->SetPosition(_previous + transform->Forward() * _bulletSpeed * Engine::Time::DeltaTime());
}

bool BulletController::IsTimeUp() const { return Engine::Time::GameTime() > _removeTime; }

bool BulletController::IsCollideEnemy() const {
    const Enemy::EnemyController* enemy = Enemy();
    const Engine::Transform* transform = Transform();
    // The view is checked because AimPosition gives the world origin without one, and a bullet
    // passing there would count as a hit.
    if (!enemy || !enemy->View() || !transform) return false;
    return DistanceToSegment(enemy->AimPosition(), _previous, transform->GetPosition()) < _bulletRadius;
}

void BulletController::Dispose() {
    if (Weapon::BulletView* view = View()) view->HideTrail();
}

}  // namespace Game::Level::Bullet
