/*
 * Runs the character through a level: builds weapon models from the selected cells, keeps one of
 * them held with its object under the weapon node, and turns hits into lost health and finally the
 * death state. Model.Weapon ties the parts together: SetActiveWeapon sets it, and the range ring
 * and the character's states read it. States passed to SwitchToState are injected from the context
 * set up at the start of the constructor. The view is reached through a handle, so methods fetch
 * it afresh and skip the scene work when it is gone.
 */
#include "game/level/player/PlayerController.h"

#include "engine/anim/AnimatorComponent.h"

#include "engine/audio/AudioSource.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Prefabs.h"
#include "engine/scene/Transform.h"
#include "game/config/GameConfig.h"
#include "game/config/PlayerConfig.h"
#include "game/core/ActionExtentions.h"
#include "game/core/StateManager.h"
#include "game/level/GameManager.h"
#include "game/level/healthbar/HealthBarView.h"
#include "game/level/player/PlayerDieState.h"
#include "game/level/player/PlayerView.h"
#include "game/level/weapon/WeaponView.h"

#include <glm/ext/scalar_constants.hpp>

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace Game::Level::Player {

PlayerController::PlayerController(PlayerView& view, const Config::PlayerConfig& playerConfig,
                                   Injection::Context& context)
    : Model(playerConfig),
      _view(&view),
      _context(&context),
      _stateManager(std::make_unique<Core::StateManager<PlayerState>>()) {
    // The controller goes into its own context before any state can be switched to, because each
    // state's _player is injected from there.
    _context.Install(this, &_injector);
    _injector.Inject(_stateManager.get());
    _gameManager = context.Get<GameManager>();
    _gameConfig = context.Get<Config::GameConfig>();

    if (HealthBar::HealthBarView* bar = view.HealthBar()) bar->SetModel(&Model);
    for (int cell : _gameManager->Model.SelectedWeapons) {
        if (cell == Domain::GameModel::kEmptyCell) continue;
        Weapons.push_back(
            std::make_unique<Domain::WeaponModel>(_gameConfig->WeaponsMap.at(cell), _gameManager->Model));
    }
    // The calls below use Weapons.front(), which is undefined on an empty vector, so a loadout of
    // nothing but empty cells stops here.
    if (Weapons.empty()) throw std::invalid_argument("PlayerController: the loadout holds no weapon");
    if (Engine::NavMeshAgent* agent = view.NavAgent()) agent->SetEnabled(true);
    WarmWeapons();
    SetActiveWeapon(Weapons.front().get());
    DrawRange();
}

void PlayerController::WarmWeapons() {
    // Each weapon of the loadout built once before the level's first frame, under a switched-off
    // holder (nothing of it wakes) and gone at once: a switch mid-level then finds the weapon's
    // sounds decoded and its model's buffers made, and does no first-use work.
    Engine::GameObject& holder = Engine::GameObject::Create("Weapon Warm-up");
    holder.SetActive(false);
    // Starts at 1 because the constructor builds the first weapon for real straight afterwards.
    for (std::size_t i = 1; i < Weapons.size(); ++i)
        Engine::Instantiate(Weapons[i]->Prefab.Name, &holder.GetTransform());
    Engine::DestroyImmediate(holder);
}

PlayerController::~PlayerController() {
    // The health bar may outlive the model when the controller goes without Dispose.
    if (PlayerView* view = View(); view && view->HealthBar()) view->HealthBar()->SetModel(nullptr);
}

PlayerState* PlayerController::CurrentState() const { return _stateManager->Current(); }

void PlayerController::SetActiveWeapon(Domain::WeaponModel* model) {
    // Weapons are compared by address, so choosing the held one again neither rebuilds its object
    // nor notifies anyone.
    if (!model || model == Model.Weapon) return;
    Model.Weapon = model;
    model->IsActive = true;
    model->SetChanged();
    // The flag is cleared on all the others, not just the previous weapon, so one model alone is
    // active after the loop, provided the argument comes from Weapons.
    for (const auto& weapon : Weapons) {
        if (weapon.get() == model) continue;
        weapon->IsActive = false;
        weapon->SetChanged();
    }
    InstantiateWeapon(model->Prefab);
    DrawRange();
}

void PlayerController::InstantiateWeapon(const Config::PrefabRef& prefab) {
    // The old object has to go first: Destroy works on view->Weapon and clears both handles, so a
    // later call would remove the new weapon instead.
    Destroy();
    PlayerView* view = View();
    if (!view) return;
    Engine::GameObject& weapon = Engine::Instantiate(prefab.Name, view->WeaponNode());
    Engine::Transform& transform = weapon.GetTransform();
    // The local placement is reset so that the weapon sits exactly on the node, whatever placement
    // its template was saved with.
    transform.SetLocalScale({1.0f, 1.0f, 1.0f});
    transform.SetLocalPosition({0.0f, 0.0f, 0.0f});
    transform.SetLocalEulerAngles({0.0f, 0.0f, 0.0f});
    view->Weapon = Engine::Handle<Engine::GameObject>(&weapon);
    _weaponView = Engine::Handle<Weapon::WeaponView>(weapon.GetComponent<Weapon::WeaponView>());
    // The socket carries a new gun: an animator that writes carried bones only must know it.
    if (Engine::AnimatorComponent* animator = view->Animator()) animator->RefreshBones();
}

void PlayerController::Destroy() {
    PlayerView* view = View();
    if (!view) return;
    if (Engine::GameObject* weapon = view->Weapon.Get()) Engine::Destroy(*weapon);
    view->Weapon = {};
    _weaponView = {};
}

// Needs a held weapon; DrawRange checks for one before it calls this. A MaxRange of 8 gives a
// radius of 7.95.
float PlayerController::RangeLineRadius() const { return Model.Weapon->MaxRange - _rangeLineY; }

// The factor never drops below 1: a range of 8 or less gives a width of 0.1, a range of 12 gives
// 0.1 * 1.5 = 0.15.
float PlayerController::RangeLineWidth() const {
    return _rangeLineWidth * std::max(1.0f, Model.Weapon->MaxRange / _rangeLineWidthUpTo);
}

void PlayerController::DrawRange() {
    PlayerView* view = View();
    Engine::LineRenderer* line = view ? view->RangeLine() : nullptr;
    if (!line || !Model.Weapon) return;
    line->StartWidth = line->EndWidth = RangeLineWidth();
    const float r = RangeLineRadius();
    std::vector<glm::vec3> points(_rangeLinePoints);
    for (int i = 0; i < _rangeLinePoints; ++i) {
        // Dividing by the point count less one puts the last point at a full turn, on top of the
        // first, which closes the ring: i = 0 gives 0 and i = 59 gives 2 pi.
        const float theta =
            static_cast<float>(i) / static_cast<float>(_rangeLinePoints - 1) * 2.0f * glm::pi<float>();
        points[static_cast<std::size_t>(i)] = {std::cos(theta) * r, _rangeLineY, std::sin(theta) * r};
    }
    line->SetPositions(std::move(points));
    line->SetEnabled(true);
    line->GetGameObject().SetActive(true);
}

void PlayerController::Damage(int damage) {
    if (Model.Health <= 0) return;
    Core::ActionExtentions::SafeInvoke(ON_DAMAGE);
    // Health stops at zero: 30 left and a hit of 50 gives 0, not -20, so observers are not shown a
    // negative number.
    Model.Health = std::max(Model.Health - damage, 0);
    Model.SetChanged();
    if (PlayerView* view = View()) {
        if (Engine::ParticleSystem* blood = view->BloodEffect()) blood->Play(true);
        if (Engine::AudioSource* sound = view->Sound(); sound && view->HitedClip)
            sound->PlayOneShot(view->HitedClip);
    }
    // Comes last so that the killing hit still shows its blood and plays its sound. Later hits end
    // at the check at the top and do not enter the death state again.
    if (Model.Health <= 0) SwitchToState(std::make_unique<PlayerDieState>());
}

void PlayerController::FireAttack(Engine::Transform* bulletNode, Enemy::EnemyController* enemy,
                                  Domain::WeaponModel* weaponModel) {
    // Listeners must accept a null bulletNode: the standing state passes one when the held object
    // has no WeaponView.
    Core::ActionExtentions::SafeInvoke(ON_PLAYER_ATTACK, bulletNode, enemy, weaponModel);
}

void PlayerController::SwitchToState(std::unique_ptr<PlayerState> state) {
    // The type is taken before the move, which leaves the pointer empty. typeid on a reference to
    // a polymorphic object gives the actual state class, and its type_info lives as long as the
    // program, so the address stays good. The state must not be null.
    const PlayerState& next = *state;
    const std::type_info& type = typeid(next);
    _stateManager->SwitchToState(std::move(state));
    if (PlayerView* view = View()) view->SetCurrentState(&type);
}

void PlayerController::Dispose() {
    Weapons.clear();
    // Model.Weapon points into Weapons, so it is cleared together with them, before the state's
    // own Dispose runs.
    Model.Weapon = nullptr;
    _stateManager->Dispose();
    if (PlayerView* view = View()) {
        if (view->HealthBar()) view->HealthBar()->SetModel(nullptr);
        Engine::Destroy(view->GetGameObject());
    }
}

}  // namespace Game::Level::Player
