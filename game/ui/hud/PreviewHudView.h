#pragma once
// Base of the two shop windows that show the menu's preview character in 3D (the character and
// weapon windows): its model is the preview character; the preview is rebuilt whenever the
// model is marked changed and goes when the window hides.

#include "game/core/ui/BaseHudWithModel.h"
#include "game/domain/PlayerModel.h"
#include "game/ui/hud/CharacterPreview.h"

namespace Engine {
class Transform;
}
namespace Game::Scenes {
class GameSceneBuilder;
}

namespace Game::UI::Hud {

class PreviewHudView : public BaseHudWithModel<Domain::PlayerModel> {
public:
    static constexpr float kUnitScale = CharacterPreview::kUnitScale;
    static constexpr float kUnitRotationY = CharacterPreview::kUnitRotationY;

    Engine::Transform* SpawnPlace() const { return _spawnPlace; }
    const CharacterPreview& Preview() const { return _preview; }

    void InstantiatePlayer(Domain::PlayerModel& model) {
        if (_spawnPlace) _preview.Show(*_spawnPlace, model);
    }
    void DestroyPlayer() { _preview.DestroyPlayer(); }
    void DestroyWeapon() { _preview.DestroyWeapon(); }

protected:
    void OnEnable() override {}
    void OnDisable() override {
        DestroyPlayer();
        DestroyWeapon();
    }
    void OnModelChanged(Domain::PlayerModel& model) override { InstantiatePlayer(model); }

private:
    friend class Game::Scenes::GameSceneBuilder;

    Engine::Transform* _spawnPlace = nullptr;
    CharacterPreview _preview;
};

}  // namespace Game::UI::Hud
