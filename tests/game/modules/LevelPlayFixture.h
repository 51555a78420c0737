#pragma once
// A level scene built from its data with the character standing in it, the level's manager,
// the frame timer and the root context the modules and enemies are injected from; frames are
// stepped by hand (time, timer, behaviours, tweens, navigation) at a chosen rate. The game's
// services (its settings in the fixture's own data folder, its caches) come with it.

#include "game/GameServices.h"
#include "game/config/GameConfig.h"
#include "game/core/Context.h"
#include "game/core/ITimerClock.h"
#include "game/core/Injector.h"
#include "game/core/Timer.h"
#include "game/domain/ProgressService.h"
#include "game/level/GameManager.h"
#include "game/level/LevelView.h"
#include "game/level/enemy/EnemyController.h"
#include "game/level/enemy/EnemyModuleView.h"
#include "game/level/player/PlayerController.h"
#include "game/settings/GameSettings.h"

#include "game/level/LevelTestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <optional>

namespace Game::Level::Weapon {
class WeaponModuleView;
}

namespace LevelPlay {

class LevelPlayFixture : public LevelTest::UnitFixture {
protected:
    LevelPlayFixture() : UnitFixture(false) {}
    void SetUp() override;
    void TearDown() override;

    // One frame of dt seconds of game time.
    void Step(float dt = 1.0f / 60.0f);
    // Frames of dt until `seconds` of game time have passed.
    void Run(float seconds, float dt = 1.0f / 60.0f);

    // A body from the level's first regular (or sub-enemy) pool.
    Game::Level::Enemy::EnemyView& TakeBody(
        Game::Level::Enemy::EnemyType type = Game::Level::Enemy::EnemyType::Enemy, int pool = 0);
    // An enemy made directly (not by the module) at `position`, owned by the fixture.
    Game::Level::Enemy::EnemyController& MakeEnemy(const glm::vec3& position);
    glm::vec3 CharacterPosition() const;
    void PlaceCharacter(const glm::vec3& position);
    Game::Level::Weapon::WeaponModuleView& WeaponModuleView();

    struct Clock : Game::Core::ITimerClock {
        float GetTime() const override;
    };

    std::optional<Game::GameServices> game{std::in_place};
    // The player's settings, in `folder`.
    Game::Settings::GameSettings& Settings() { return game->Settings(); }

    std::filesystem::path folder;
    Game::Config::GameConfig config;
    Engine::GameObject* levelRoot = nullptr;
    Game::Level::LevelView* level = nullptr;
    Game::Level::Enemy::EnemyModuleView* enemyPools = nullptr;
    Clock clock;
    std::unique_ptr<Game::Core::Timer> timer;
    std::unique_ptr<Injection::Context> context;
    std::unique_ptr<Injection::Injector> injector;
    std::unique_ptr<Game::Domain::ProgressService> progress;
    std::unique_ptr<Game::GameManager> manager;
    std::unique_ptr<Game::Level::Player::PlayerController> player;
    std::vector<std::unique_ptr<Game::Level::Enemy::EnemyController>> enemies;
    Game::Level::Weapon::WeaponModuleView* weaponView = nullptr;
    float realtime = 0;
};

}  // namespace LevelPlay
