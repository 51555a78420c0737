#pragma once
// The 3D character of the shop windows: the preview character's template instantiated under a
// spawn place (350 times its size, turned to face the menu camera) holding its weapon, all on the
// preview layer that only the menu camera draws. Shared by the character and weapon windows.
// Facing the camera, a long gun held in both hands points at it end-on: with one (a weapon on an
// animation layer other than the one-handed 0) the character stands turned by kLongGunTurnY, so
// the gun shows from its side.
//
// Until a template's kind has a factory, the preview shows the template's model alone (the
// weapon in the node the template names), so the menu never shows an empty stage.

#include "engine/scene/Handle.h"

namespace Engine {
class GameObject;
class Transform;
}  // namespace Engine
namespace Game::Domain {
class PlayerModel;
}
namespace Game::Level::Player {
class PlayerView;
}

namespace Game::UI::Hud {

class CharacterPreview {
public:
    static constexpr float kUnitScale = 350.0f;
    static constexpr float kUnitRotationY = 180.0f;
    static constexpr float kLongGunTurnY = 60.0f;
    // The preview's footprint at full size in the window's units (see PreviewRoom): the body
    // alone, or with a long gun side-on, whose barrel reaches 517 left of the feet and the body
    // 150 right of them.
    static constexpr float kBodyFootprint = 320.0f;
    static constexpr float kLongGunFootprint = 700.0f;
    static constexpr float kLongGunMiddle = -183.0f;
    // The layer of the preview's objects; the menu camera draws it and no other camera does.
    static constexpr int kPreviewLayer = 8;

    // Rebuilds the character, then its weapon, for the model.
    void Show(Engine::Transform& spawnPlace, const Domain::PlayerModel& model);
    void DestroyPlayer();
    void DestroyWeapon();

    Engine::GameObject* Player() const { return _player.Get(); }
    Engine::GameObject* Weapon() const { return _weapon.Get(); }

private:
    void InstantiatePlayer(Engine::Transform& spawnPlace, const Domain::PlayerModel& model);
    void InstantiateWeapon(const Domain::PlayerModel& model);

    Engine::Handle<Engine::GameObject> _player;
    Engine::Handle<Engine::GameObject> _weapon;
    Engine::Handle<Engine::Transform> _weaponNode;
    Engine::Handle<Game::Level::Player::PlayerView> _playerView;
};

}  // namespace Game::UI::Hud
