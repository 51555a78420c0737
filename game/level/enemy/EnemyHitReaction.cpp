/*
 * Shows a hit as a white flash on the body's renderers and a backward tilt of its body node, each
 * running until an end time in game time. Hit sets those times and puts the reaction on a shared
 * list; the driver's LateUpdate steps the list and drops the entries whose Step returns false.
 * _stepping mirrors membership in that list, so the two must change together.
 */
#include "game/level/enemy/EnemyHitReaction.h"

#include "engine/render/MeshRenderer.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/runtime/Time.h"
#include "engine/scene/CloneMap.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"

#include <algorithm>
#include <cmath>

namespace Game::Level::Enemy {

namespace {
std::vector<EnemyHitReaction*>& Stepping() {
    static std::vector<EnemyHitReaction*> list;
    return list;
}
}  // namespace

std::size_t EnemyHitReactionDriver::Active() { return Stepping().size(); }

void EnemyHitReactionDriver::Awake() { Stepping().reserve(kRoom); }

void EnemyHitReactionDriver::LateUpdate() {
    auto& list = Stepping();
    // A finished entry is replaced by the last one and i stays put, so the moved entry is still
    // stepped this frame: [A, B, C] with A finished becomes [C, B], and C is next.
    for (std::size_t i = 0; i < list.size();) {
        if (list[i]->Step()) {
            ++i;
            continue;
        }
        list[i]->_stepping = false;
        list[i] = list.back();
        list.pop_back();
    }
}

void EnemyHitReaction::SetActive(bool active) {
    // Keeps a reaction from being listed twice, and ensures that find succeeds below, since
    // erasing end() is undefined.
    if (active == _stepping) return;
    auto& list = Stepping();
    if (active) {
        list.push_back(this);
    } else {
        list.erase(std::find(list.begin(), list.end(), this));
    }
    _stepping = active;
}

void EnemyHitReaction::OnDisable() { SetActive(false); }

// The copied handle still refers to the template's node; it is remapped so that a hit tilts the
// clone's own body.
void EnemyHitReaction::OnCloned(const Engine::CloneMap& map) { _body = map.Remap(_body); }

void EnemyHitReaction::Awake() {
    // The body's renderers never change, so they are found once per copy.
    _skinned.clear();
    _meshes.clear();
    GetGameObject().GetComponentsInChildren(_skinned, true);
    GetGameObject().GetComponentsInChildren(_meshes, true);
}

// A body back from its pool starts plain and upright.
void EnemyHitReaction::OnEnable() {
    _flashEnd = _recoilEnd = 0.0f;
    _hits = 0;
    ApplyFlash(0.0f);
    ApplyTilt(0.0f);
}

void EnemyHitReaction::Hit(bool recoil) {
    const float now = Engine::Time::GameTime();
    ++_hits;
    SetActive(true);
    _flashEnd = now + kFlashSeconds;
    ApplyFlash(kFlashPeak);
    if (recoil) {
        _recoilEnd = now + kRecoilSeconds;
    } else if (_recoilEnd > 0.0f) {
        // Step ignores a recoil whose end time is 0, so the tilt left by an earlier hit has to be
        // undone here.
        _recoilEnd = 0.0f;
        ApplyTilt(0.0f);
    }
}

bool EnemyHitReaction::Step() {
    if (_flashEnd <= 0.0f && _recoilEnd <= 0.0f) return false;
    const float now = Engine::Time::GameTime();
    if (_flashEnd > 0.0f) {
        if (now >= _flashEnd) {
            _flashEnd = 0.0f;
            ApplyFlash(0.0f);
        } else {
            // Fades in a straight line: with 0.04 of the 0.08 seconds left, the flash is 0.85 *
            // 0.5 = 0.425.
            ApplyFlash(kFlashPeak * std::clamp((_flashEnd - now) / kFlashSeconds, 0.0f, 1.0f));
        }
    }
    if (_recoilEnd > 0.0f) {
        if (now >= _recoilEnd) {
            _recoilEnd = 0.0f;
            ApplyTilt(0.0f);
        } else {
            // Snaps back at once, straightens up slowly.
            const float t = 1.0f - std::clamp((_recoilEnd - now) / kRecoilSeconds, 0.0f, 1.0f);
            // The squared factor makes the tilt fall fast at first: halfway through, 14 * 0.5 *
            // 0.5 leaves 3.5 degrees.
            ApplyTilt(kRecoilDegrees * (1.0f - t) * (1.0f - t));
        }
    }
    return _flashEnd > 0.0f || _recoilEnd > 0.0f;
}

void EnemyHitReaction::ApplyFlash(float flash) {
    _flash = flash;
    for (Engine::SkinnedMeshRenderer* renderer : _skinned) renderer->SetFlash(flash);
    for (Engine::MeshRenderer* renderer : _meshes) renderer->SetFlash(flash);
}

void EnemyHitReaction::ApplyTilt(float degrees) {
    // The body node carries the drop's height and the mirroring scale, never a turn of its own.
    if (Engine::Transform* body = _body.Get()) body->SetLocalEulerAngles({-degrees, 0.0f, 0.0f});
}

}  // namespace Game::Level::Enemy
