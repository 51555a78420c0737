/*
 * Builds a playable level without the game's main loop and drives it frame by frame. SetUp moves
 * storage to a private folder, loads the config and scene, then wires timer, manager and level
 * into one context from which the character is made. Step advances every system once in a fixed
 * order, and Run repeats it until enough game time has passed. TearDown takes things apart with
 * the users before what they use, and deletes the folder last.
 */
#include "LevelPlayFixture.h"

#include "engine/runtime/Time.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Prefabs.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"
#include "engine/storage/Storage.h"
#include "engine/tween/Tween.h"
#include "game/core/ComponentPoolFactory.h"
#include "game/level/enemy/EnemyView.h"
#include "game/level/player/PlayerView.h"
#include "game/level/scenes/LevelScenes.h"
#include "game/level/weapon/WeaponModuleSetup.h"
#include "game/level/weapon/WeaponModuleView.h"

#include <random>

namespace LevelPlay {

using namespace Game;

// The timer reads the same game time that Step sets, so its delays advance only with stepped
// frames.
float LevelPlayFixture::Clock::GetTime() const { return Engine::Time::GameTime(); }

void LevelPlayFixture::SetUp() {
    UnitFixture::SetUp();
    std::random_device device;
    // A random suffix keeps test processes running side by side out of each other's data.
    folder = std::filesystem::temp_directory_path() / ("brindlefort-levelplay-" + std::to_string(device()));
    Engine::Storage::Shutdown();
    Engine::Storage::SetDataDirectory(folder);

    config = Config::GameConfig::Load();
    const auto levels = Level::Scenes::LoadLevelScenes();
    levelRoot = &Level::Scenes::BuildLevelScene(levels.front(), {.UseNavCache = false});
    level = levelRoot->GetComponent<Level::LevelView>();
    enemyPools = levelRoot->GetComponent<Level::Enemy::EnemyModuleView>();
    level->SetLvlConfig(config.Levels.front());

    timer = std::make_unique<Game::Core::Timer>(clock);
    context = std::make_unique<Injection::Context>();
    injector = std::make_unique<Injection::Injector>(*context);
    progress = std::make_unique<Domain::ProgressService>(config, Engine::Storage::Default());
    manager = std::make_unique<GameManager>(*progress);
    // Everything injected later is looked up here, so the installed objects must exist by now; the
    // character's controller below already takes the context.
    context->Install(injector.get(), timer.get(), manager.get(), &config, level);

    const Config::PlayerConfig& playerConfig = config.PlayersMap.at(manager->Model.SelectedPlayer);
    Engine::GameObject& character =
        Engine::Instantiate(playerConfig.Prefab.Name, glm::vec3(0.0f), glm::quat(1, 0, 0, 0));
    player = std::make_unique<Level::Player::PlayerController>(
        *character.GetComponent<Level::Player::PlayerView>(), playerConfig, *context);
    manager->Player = player.get();
    Step();
}

// Enemies go before the player, and the manager before the progress service it refers to. Storage
// is closed before its folder is deleted, and the error code keeps a failed deletion from
// throwing.
void LevelPlayFixture::TearDown() {
    for (auto& enemy : enemies) enemy->Dispose();
    enemies.clear();
    if (player) player->Dispose();
    player.reset();
    manager.reset();
    progress.reset();
    UnitFixture::TearDown();
    game.reset();  // after the engine's services, as the launch code does: closes the settings
    Engine::Storage::Shutdown();
    Engine::Storage::SetDataDirectory({});
    std::error_code error;
    std::filesystem::remove_all(folder, error);
}

// Time moves first because the rest reads it. Destroyed objects are flushed last, so nothing in
// the frame meets a freed one.
void LevelPlayFixture::Step(float dt) {
    realtime += dt;
    Engine::Time::BeginFrame(dt, realtime);
    timer->AdvanceFrame();
    Engine::World::Get().RunUpdate();
    Engine::TweenManager::Update(dt, dt);
    Engine::Navigation::Update(dt);
    Engine::World::Get().RunLateUpdate();
    timer->LateFrame();
    Engine::World::Get().FlushDestroyed();
}

void LevelPlayFixture::Run(float seconds, float dt) {
    // The small slack absorbs rounding in the summed steps, which could otherwise cost an extra
    // frame. A length that isn't a multiple of dt overshoots: 0.25 s in steps of 0.1 takes three.
    const float end = Engine::Time::GameTime() + seconds;
    while (Engine::Time::GameTime() < end - 1e-4f) Step(dt);
}

Level::Enemy::EnemyView& LevelPlayFixture::TakeBody(Level::Enemy::EnemyType type, int pool) {
    auto* view = enemyPools->EnemiesMap.at(type).at(pool)->Get<Level::Enemy::EnemyView>();
    if (!view) throw std::runtime_error("no enemy body in the pool");
    return *view;
}

Level::Enemy::EnemyController& LevelPlayFixture::MakeEnemy(const glm::vec3& position) {
    // Held by pointer, so the returned reference stays valid as the list grows, until TearDown.
    enemies.push_back(std::make_unique<Level::Enemy::EnemyController>(
        TakeBody(), Level::Enemy::EnemyType::Enemy, 0, position, *context));
    return *enemies.back();
}

glm::vec3 LevelPlayFixture::CharacterPosition() const { return player->View()->Position(); }

void LevelPlayFixture::PlaceCharacter(const glm::vec3& position) { player->View()->SetPosition(position); }

Level::Weapon::WeaponModuleView& LevelPlayFixture::WeaponModuleView() {
    // Built on first use and kept, so repeated calls share one view.
    if (!weaponView) {
        Engine::GameObject& holder = Engine::GameObject::Create("GameView");
        weaponView = &Level::Weapon::AddWeaponModuleView(holder, {"BulletRound", "BulletTracer"}, 4);
    }
    return *weaponView;
}

}  // namespace LevelPlay
