#pragma once
// The character during a level: its model and the loadout's weapon models, its state machine,
// the held weapon's object and range ring, the hits it takes and the shots it announces.
//
//   PlayerController player(view, config.PlayersMap.at(model.SelectedPlayer), context);
//   player.SwitchToState(std::make_unique<PlayerIdleAttackState>());
//   player.ON_PLAYER_ATTACK += MakeDelegate<&WeaponModule::OnCreateBullet>(&weapons);
//   player.Damage(enemy.Damage);
//
// The controller's states are injected from a child of the given context, which also holds the
// controller itself and the child's injector. The context must hold GameManager and GameConfig.
// The view is held by handle: once the character's object is gone, View() is null.

#include "engine/scene/Handle.h"
#include "game/core/Action.h"
#include "game/core/Context.h"
#include "game/core/IDisposable.h"
#include "game/core/Injector.h"
#include "game/domain/PlayerModel.h"
#include "game/domain/WeaponModel.h"

#include <memory>
#include <typeinfo>
#include <vector>

namespace Engine {
class Transform;
}
namespace Game {
class GameManager;
}
namespace Game::Core {
template <class T>
class StateManager;
}
namespace Game::Config {
class GameConfig;
struct PlayerConfig;
struct PrefabRef;
}  // namespace Game::Config
namespace Game::Level::Enemy {
class EnemyController;
}
namespace Game::Level::Weapon {
class WeaponView;
}

namespace Game::Level::Player {

class PlayerState;
class PlayerView;

class PlayerController : public ::Core::IDisposable {
public:
    // A shot: the muzzle node of the held weapon, the target, the weapon.
    Core::Action<Engine::Transform*, Enemy::EnemyController*, Domain::WeaponModel*> ON_PLAYER_ATTACK;
    // The character is being hit (raised before its health changes).
    Core::Action<> ON_DAMAGE;

    // The ring's width up to the range of _rangeLineWidthUpTo; a longer ring is drawn wider in
    // step with its radius, since the camera eases out to show it and would thin it on screen.
    static constexpr float _rangeLineWidth = 0.1f;
    static constexpr float _rangeLineWidthUpTo = 8.0f;
    static constexpr float _rangeLineY = 0.05f;
    static constexpr int _rangeLinePoints = 60;

    Domain::PlayerModel Model;
    // The loadout of this level in cell order, empty cells skipped.
    std::vector<std::unique_ptr<Domain::WeaponModel>> Weapons;

    PlayerController(PlayerView& view, const Config::PlayerConfig& playerConfig, Injection::Context& context);
    ~PlayerController() override;
    PlayerController(const PlayerController&) = delete;
    PlayerController& operator=(const PlayerController&) = delete;

    PlayerView* View() const { return _view.Get(); }
    Weapon::WeaponView* WeaponView() const { return _weaponView.Get(); }
    PlayerState* CurrentState() const;

    // Holds `model` (one of Weapons): its object under the weapon node and its ring; nothing when
    // it is held already.
    void SetActiveWeapon(Domain::WeaponModel* model);
    // Replaces the held weapon object by a new one from the template.
    void InstantiateWeapon(const Config::PrefabRef& prefab);
    // A hit from an enemy; ignored once the character has no health left.
    void Damage(int damage);
    void FireAttack(Engine::Transform* bulletNode, Enemy::EnemyController* enemy,
                    Domain::WeaponModel* weaponModel);

    // Injects the new state from the controller's context and makes it current.
    void SwitchToState(std::unique_ptr<PlayerState> state);

    // Empties the loadout, disposes the current state and destroys the character's object.
    void Dispose() override;

private:
    void WarmWeapons();
    void Destroy();
    void DrawRange();
    float RangeLineRadius() const;
    float RangeLineWidth() const;

    Engine::Handle<PlayerView> _view;
    Engine::Handle<Weapon::WeaponView> _weaponView;
    Injection::Context _context;
    Injection::Injector _injector{_context};
    std::unique_ptr<Core::StateManager<PlayerState>> _stateManager;
    GameManager* _gameManager = nullptr;
    Config::GameConfig* _gameConfig = nullptr;
};

}  // namespace Game::Level::Player
