/*
 * Builds the shop's character with its weapon in hand and takes both down again. Show makes the
 * character first, because that step finds the node the weapon is then spawned under. Spawn turns
 * an unknown template or a thrown error into a logged warning and a null result, so a bad template
 * leaves a gap in the preview instead of an exception. Later steps reach the spawned objects
 * through handles and check them before use.
 */
#include "game/ui/hud/CharacterPreview.h"
#include "game/ui/hud/PreviewRoom.h"

#include "engine/anim/AnimatorComponent.h"

#include "engine/render/RenderModel.h"
#include "engine/render/Renderer.h"
#include "engine/resources/Resources.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Prefabs.h"
#include "engine/scene/Rotation.h"
#include "engine/scene/Transform.h"
#include "game/core/Log.h"
#include "game/domain/PlayerModel.h"
#include "game/domain/WeaponModel.h"
#include "game/level/player/PlayerView.h"

#include <glm/gtc/quaternion.hpp>

#include <exception>
#include <set>
#include <string>

namespace Game::UI::Hud {

namespace {

// The set lasts as long as the program and is keyed by template name alone, so a second, different
// problem with the same template is not logged.
void ReportOnce(const std::string& prefab, const std::string& problem) {
    static std::set<std::string> reported;
    if (reported.insert(prefab).second) Game::Log::Warning("Menu preview of \"" + prefab + "\": " + problem);
}

// Depth-first, starting with the root itself; the first match wins, and null means no node has
// that name.
Engine::Transform* FindByName(Engine::Transform& root, const std::string& name) {
    if (root.GetGameObject().GetName() == name) return &root;
    for (Engine::Transform* child : root.GetChildren())
        if (Engine::Transform* found = FindByName(*child, name)) return found;
    return nullptr;
}

// The template built by its factory, or its model alone while the kind has no factory yet.
Engine::GameObject* Spawn(const std::string& prefab, Engine::Transform& parent) {
    try {
        if (!Engine::Prefabs::Has(prefab)) {
            ReportOnce(prefab, "no such template");
            return nullptr;
        }
        const Engine::PrefabDefinition& definition = Engine::Prefabs::Get(prefab);
        if (Engine::Prefabs::HasFactory(definition.Kind)) return &Engine::Instantiate(prefab, &parent);
        // With no renderer, or no model named in the template, the result is null without a
        // warning.
        if (!Engine::Renderer::Current() || !definition.Data.contains("Model")) return nullptr;
        const std::string model = definition.Data["Model"].get<std::string>();
        auto renderModel = Engine::RenderModel::Get(Engine::Resources::ResolvePath(model).string());
        Engine::GameObject& root = Engine::GameObject::Create(prefab, &parent);
        Engine::GameObject& body = renderModel->Instantiate(&root.GetTransform());
        const float scale = definition.Data.value("Scale", 1.0f);
        body.GetTransform().SetLocalScale(glm::vec3(scale));
        return &root;
    } catch (const std::exception& error) {
        ReportOnce(prefab, error.what());
        return nullptr;
    }
}

// A template that is unknown or names no node falls back to "WeaponSocket".
std::string WeaponNodeName(const std::string& characterPrefab) {
    if (!Engine::Prefabs::Has(characterPrefab)) return "WeaponSocket";
    return Engine::Prefabs::Get(characterPrefab).Data.value("WeaponNode", std::string("WeaponSocket"));
}

}  // namespace

void CharacterPreview::Show(Engine::Transform& spawnPlace, const Domain::PlayerModel& model) {
    InstantiatePlayer(spawnPlace, model);
    InstantiateWeapon(model);
}

void CharacterPreview::InstantiatePlayer(Engine::Transform& spawnPlace, const Domain::PlayerModel& model) {
    // The old character goes first, which also clears _weaponNode: if the new one cannot be
    // spawned, InstantiateWeapon finds no node and stops after removing the old weapon.
    DestroyPlayer();
    Engine::GameObject* player = Spawn(model.Prefab.Name, spawnPlace);
    if (!player) return;
    _player = player;
    Engine::Transform& transform = player->GetTransform();
    const int layer = model.Weapon ? model.Weapon->AnimationLayer : 0;
    transform.SetLocalScale(glm::vec3(kUnitScale));
    // Layer 0 faces 180 degrees; any other layer gives 180 + 60 = 240.
    transform.SetLocalEulerAngles({0.0f, kUnitRotationY + (layer != 0 ? kLongGunTurnY : 0.0f), 0.0f});
    // A window that gives the preview a room of its own fits it there: a side-on long gun reaches
    // far to the left of the feet.
    if (auto* room = spawnPlace.GetGameObject().GetComponent<PreviewRoom>()) {
        // A width of 700 centred on -183 spans -533 to 167, just enclosing the -517 to 150 that
        // the character and a long gun take up.
        if (layer != 0)
            room->SetFootprint(kLongGunFootprint, kLongGunMiddle, kUnitScale);
        else
            room->SetFootprint(kBodyFootprint, 0.0f, kUnitScale);
    }
    // This reaches only what exists now; the weapon is spawned later and gets the layer in
    // InstantiateWeapon.
    player->SetLayerRecursively(kPreviewLayer);
    if (auto* view = player->GetComponent<Game::Level::Player::PlayerView>()) {
        _playerView = view;
        _weaponNode = view->WeaponNode();
        view->PlayAnimation(Game::Level::Unit::AnimationClipType::Idle, layer, 0.0f);
    } else {
        // Without a PlayerView, as when only the model was spawned, the node is looked up by name
        // and no idle animation is started here.
        _weaponNode = FindByName(transform, WeaponNodeName(model.Prefab.Name));
    }
}

void CharacterPreview::InstantiateWeapon(const Domain::PlayerModel& model) {
    DestroyWeapon();
    if (!model.Weapon || !_weaponNode) return;
    Engine::GameObject* weapon = Spawn(model.Weapon->Prefab.Name, *_weaponNode);
    if (!weapon) return;
    _weapon = weapon;
    if (auto* view = _playerView.Get()) view->Weapon = weapon;
    // The socket carries a new gun: an animator that writes carried bones only must know it.
    if (Engine::GameObject* player = _player.Get())
        if (auto* animator = player->GetComponentInChildren<Engine::AnimatorComponent>())
            animator->RefreshBones();
    Engine::Transform& transform = weapon->GetTransform();
    // Clears whatever local placement the weapon was spawned with, so it sits exactly on the node
    // and takes its size from the character's scale.
    transform.SetLocalScale(glm::vec3(1.0f));
    transform.SetLocalPosition(glm::vec3(0.0f));
    transform.SetLocalEulerAngles(glm::vec3(0.0f));
    weapon->SetLayerRecursively(kPreviewLayer);
}

void CharacterPreview::DestroyPlayer() {
    // Hidden now: the destruction itself waits for the end of the frame, after it is drawn.
    if (Engine::GameObject* player = _player.Get()) {
        player->SetActive(false);
        Engine::Destroy(*player);
    }
    _player = nullptr;
    _playerView = nullptr;
    _weaponNode = nullptr;
}

void CharacterPreview::DestroyWeapon() {
    if (Engine::GameObject* weapon = _weapon.Get()) {
        weapon->SetActive(false);
        Engine::Destroy(*weapon);
    }
    _weapon = nullptr;
}

}  // namespace Game::UI::Hud
