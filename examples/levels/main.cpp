// levelview: a level scene with the character standing at its centre, holding a pistol, and a
// crowd of zombies taken from the level's pools walking in from its spawn points over the
// navigation mesh, some hurt (their bars show). Takes the engine's command line plus:
//   --level N     the level's build index, 1 to 6 (default 1)
//   --zombies N   how many zombies (default 20)
//
//   SDL_VIDEODRIVER=offscreen levelview --headless --frames 90 --screenshot gate.png --level 6

#include "app/Launch.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/Navigation.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSettings.h"
#include "engine/runtime/FrameLoop.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Prefabs.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"
#include "game/config/EnemyConfig.h"
#include "game/config/PrefabCatalog.h"
#include "game/core/ComponentPoolFactory.h"
#include "game/core/GameCaches.h"
#include "game/domain/EnemyModel.h"
#include "game/domain/PlayerModel.h"
#include "game/level/LevelView.h"
#include "game/level/camera/CameraController.h"
#include "game/level/enemy/EnemyModuleView.h"
#include "game/level/enemy/EnemyView.h"
#include "game/level/healthbar/HealthBarView.h"
#include "game/level/player/PlayerView.h"
#include "game/level/scenes/LevelScenes.h"
#include "game/prefabs/PrefabFactories.h"

#include <list>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace {

// The example's own flags, beside the engine's (CommandLine.h), listed by --help with them.
Engine::CommandLineTable ExampleFlags() {
    auto number = [](const char* flag) {
        return [flag](std::string_view text) { Engine::CommandLineNumber(flag, text, 0, 2000); };
    };
    Engine::CommandLineTable table;
    table.Flags = {{"--level", "N", "the level's build index, 1 to 6 (default 1)", number("--level")},
                   {"--zombies", "N", "how many zombies (default 20)", number("--zombies")}};
    return table;
}

int Number(const Engine::LaunchOptions& options, const char* flag, int fallback) {
    const std::optional<std::string_view> text = options.Value(flag);
    return text ? static_cast<int>(Engine::CommandLineNumber(flag, *text, 0, 2000)) : fallback;
}

// The play that the level run will do, in miniature: the character stands, the zombies walk to it.
struct Stage {
    Game::Domain::PlayerModel* Player = nullptr;
    // Health bars hold pointers to these models. A list never moves its elements as it grows,
    // whereas a vector could reallocate and leave the bars pointing at freed memory.
    std::list<Game::Domain::EnemyModel> Enemies;
    std::list<Game::Domain::PlayerModel> Players;
    std::vector<Game::Level::Enemy::EnemyView*> Views;
    Game::Level::CameraController* Rig = nullptr;
    Engine::Transform* Character = nullptr;

    // Runs once the scene is loaded, since it looks up the level's root object, spawn points and
    // pools there. The same root must carry both LevelView and EnemyModuleView. Throws when no
    // root has a LevelView.
    void Populate(int zombies) {
        using namespace Game::Level;
        Engine::GameObject* root = nullptr;
        for (Engine::GameObject* object : Engine::SceneManager::GetActiveScene().GetRootGameObjects())
            if (object->GetComponent<LevelView>()) root = object;
        if (!root) throw std::runtime_error("levelview: the level scene has no LevelView");
        auto& level = *root->GetComponent<LevelView>();
        auto& pools = *root->GetComponent<Enemy::EnemyModuleView>();

        Engine::GameObject& character =
            Engine::Instantiate("SurvivorRanger", {0.0f, 0.0f, 0.0f}, glm::quat(1, 0, 0, 0));
        auto& player = *character.GetComponent<Player::PlayerView>();
        Engine::GameObject& gun = Engine::Instantiate("WeaponPistol", player.WeaponNode());
        // The pistol is a child of the weapon node, so a zero local position puts it exactly
        // there.
        gun.GetTransform().SetLocalPosition(glm::vec3(0.0f));
        player.NavAgent()->SetEnabled(true);
        player.Idle(0);
        Character = &character.GetTransform();
        Game::Config::PlayerConfig ranger;
        ranger.Health = 100;
        Players.emplace_back(ranger);
        // Lowered after the model is built from a config with 100 health, so the character's bar
        // has a loss to show.
        Players.back().Health = 70;
        player.HealthBar()->SetModel(&Players.back());

        const auto& spawns = level.SpawnPoints();
        for (int i = 0; i < zombies; ++i) {
            auto& regular = pools.EnemiesMap.at(Enemy::EnemyType::Enemy);
            auto* view = regular[static_cast<std::size_t>(i) % regular.size()]->Get<Enemy::EnemyView>();
            // Spread over the spawn points, a few metres in, so the crowd is in view at once.
            const glm::vec3 spawn = spawns[static_cast<std::size_t>(i) % spawns.size()]->GetPosition();
            // A factor on the spawn position, so a share of the way out from the origin, where the
            // character stands. It cycles through 0.35, 0.43, 0.51, 0.59 and 0.67: a spawn point
            // 20 away gives distances from 7 to 13.4. The sideways shift of -1, 0 or 1 cycles by
            // three, so neighbours rarely share a spot.
            const float ring = 0.35f + 0.08f * static_cast<float>(i % 5);
            view->SetPosition(spawn * ring + glm::vec3(static_cast<float>(i % 3) - 1.0f, 0.0f, 0.0f));
            view->NavAgent()->SetEnabled(true);
            // The agent is moved to the view's new position before it gets a destination, so its
            // path starts from there.
            view->NavAgent()->Warp(view->Position());
            view->NavAgent()->SetDestination({0.0f, 0.0f, 0.0f});
            view->Walk(0);
            Enemies.emplace_back(view->Config());
            // Every third zombie is hurt, alternating between two thirds (i = 0, 6) and one third
            // (i = 3, 9) of nominal health. The multiplication must come first: 1 / 3 or 2 / 3
            // alone is integer division and gives 0.
            if (i % 3 == 0) Enemies.back().Health = Enemies.back().HealthNominal * (i % 2 ? 1 : 2) / 3;
            view->HealthBar()->SetModel(&Enemies.back());
            Views.push_back(view);
        }

        Engine::GameObject& rig = Engine::GameObject::Create("CameraRig");
        Engine::GameObject& eye = Engine::GameObject::Create("Main Camera", &rig.GetTransform());
        auto& camera = eye.AddComponent<Engine::Camera>();
        camera.SetFieldOfView(45.0f);
        camera.SetClipPlanes(0.5f, 120.0f);
        // Clearing with the fog colour lets distant, fogged geometry blend into the background.
        camera.SetBackgroundColor({Engine::RenderSettings::FogColor, 1.0f});
        eye.GetTransform().SetLocalPosition({0.0f, 19.0f, -15.0f});
        // The camera sits 19 above and 15 behind the rig. The angle down to the rig's origin is
        // atan(19 / 15), about 52 degrees, so this pitch keeps the rig's origin in the centre of
        // the view.
        eye.GetTransform().SetLocalEulerAngles({52.0f, 0.0f, 0.0f});
        Rig = &rig.AddComponent<CameraController>(&camera, ShakeSettings{});
        Rig->Bounds = level.CameraBoundsOfLevel();
        Rig->Sensitivity = 0.2f;
        Rig->Player = Engine::Handle<Engine::Transform>(Character);
    }
};

}  // namespace

int main(int argc, char** argv) {
    auto stage = std::make_unique<Stage>();
    Engine::LaunchSettings settings;
    settings.Program = "levelview";
    settings.WindowTitle = "Brindlefort level view";
    settings.CommandLine = ExampleFlags();
    settings.Setup = [&](Engine::FrameLoop&, const Engine::LaunchOptions& options) {
        const int zombies = Number(options, "--zombies", 20);
        Game::Prefabs::RegisterPrefabFactories();
        Game::Config::PrefabCatalog::LoadAll();
        Game::Level::Scenes::RegisterLevelScenes();
        Engine::SceneManager::SceneLoaded().Add(
            [&stage, zombies](Engine::Scene&, Engine::LoadSceneMode) { stage->Populate(zombies); });
        Engine::SceneManager::LoadScene(Number(options, "--level", 1));
    };
    // The models' bounds and the units' sounds, kept for the run.
    settings.OwnServices = [] { return std::make_shared<Game::Core::GameCaches>(); };
    // The stage goes while the engine's services still run; they tear down its objects after.
    settings.Teardown = [&] { stage.reset(); };
    return Engine::Launch(argc, argv, settings);
}
