#pragma once
// The fixture of the level-run scenarios: the game headless (seed 1, fixed 1/60 s frames), a
// level started through the real menu, and what the tests look at in it.

#include "engine/anim/AnimatorComponent.h"
#include "engine/nav/NavMesh.h"
#include "engine/nav/Navigation.h"
#include "engine/render/LineRenderer.h"
#include "engine/runtime/FrameLoop.h"
#include "engine/runtime/Time.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Prefabs.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/GameStartBehaviour.h"
#include "game/config/GameConfig.h"
#include "game/core/Context.h"
#include "game/core/Delegate.h"
#include "game/domain/GameModel.h"
#include "game/flow/GameRun.h"
#include "game/level/GameManager.h"
#include "game/level/LevelView.h"
#include "game/level/enemy/EnemyController.h"
#include "game/level/enemy/EnemyView.h"
#include "game/level/enemy/enemystates/EnemyIdleState.h"
#include "game/level/player/PlayerController.h"
#include "game/level/player/PlayerDieState.h"
#include "game/level/player/PlayerIdleAttackState.h"
#include "game/level/player/PlayerView.h"
#include "game/managers/HudManager.h"
#include "game/modules/FirstLevelHintModule.h"
#include "game/states/GameMenuState.h"
#include "game/states/GamePlayState.h"
#include "game/ui/MenuManager.h"
#include "game/ui/hud/DamageBorderHudMediator.h"
#include "game/ui/hud/GameOverHudMediator.h"
#include "game/ui/hud/GamePlayHudView.h"

#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include <algorithm>
#include <string>
#include <vector>

namespace LevelRunTests {

using Game::Core::MakeDelegate;
using Game::States::GamePlayState;

const std::string kWorldButton = "MenuCanvas/MainMenu/SafeArea/ButtonBar/WorldButton";
const std::string kLeave = "PlayCanvas/GamePlayHud/SafeArea/LeaveButton";
const std::string kQuestion = "ConfirmCanvas/ConfirmHud";
const std::string kConfirmLeave = kQuestion + "/Panel/ConfirmButton";
const std::string kTime = "PlayCanvas/GamePlayHud/SafeArea/TimePanel/LevelTime";
const std::string kGameOver = "GameOverCanvas/GameOverHud";
const std::string kBackToMenu = kGameOver + "/Panel/BackToMenuButton";

// Every raise of a level's ON_GAME_OVER, with the game time it came at.
struct GameOvers {
    struct Raise {
        bool isWin;
        float time;
    };
    std::vector<Raise> raises;
    void OnGameOver(bool isWin) { raises.push_back({isWin, Engine::Time::GameTime()}); }
};

// What the level view tells each frame: the remaining seconds and when.
struct Told {
    std::vector<float> remaining;
    std::vector<float> times;
    void OnTime(float time) {
        remaining.push_back(time);
        times.push_back(Engine::Time::GameTime());
    }
};

struct Counter {
    int count = 0;
    void Count() { ++count; }
};

// Taps the first level's slot and runs until the level has started (its scene loads in a later
// frame); returns the game time of the frame it started on.
inline float StartFirstLevel(GameRun& game) {
    auto playing = [&] { return dynamic_cast<GamePlayState*>(game.State()) != nullptr; };
    game.Tap(kWorldButton);
    EXPECT_TRUE(game.TapFirstLevelSlot()) << "no level slot shown";
    for (int i = 0; i < 30 && !playing(); ++i) game.Frames(1);
    EXPECT_TRUE(playing()) << "the level did not start";
    return Engine::Time::GameTime();
}

class LevelRun : public testing::Test {
protected:
    GameRun game;

    Injection::Context& Context() { return *game.Start()->Context(); }
    GamePlayState* Play() { return dynamic_cast<GamePlayState*>(game.State()); }
    Game::GameManager& Manager() { return *Play()->GetGameManager(); }
    Game::Level::Player::PlayerController& Player() { return *Manager().Player; }
    Game::Level::Player::PlayerView& View() { return *Play()->GetPlayerView(); }

    float StartLevel() { return StartFirstLevel(game); }

    // The leave button, then "Leave" in the question it asks.
    void Leave() {
        game.Tap(kLeave);
        game.Tap(kConfirmLeave);
    }

    int SaveLines(std::size_t from) const {
        int n = 0;
        for (const std::string& line : game.Lines(Engine::LogLevel::Info, from))
            n += line == "GameModel. Save.";
        return n;
    }

    Game::Domain::GameModel Stored() {
        return Game::Domain::GameModel::Load(*Context().Get<Game::Config::GameConfig>(), game.Store());
    }

    int OpenGameOverWindows() {
        int n = 0;
        for (const auto& mediator : Context().Get<Game::Managers::HudManager>()->AdditionalHuds())
            n += dynamic_cast<Game::UI::Hud::GameOverHudMediator*>(mediator.get()) != nullptr;
        return n;
    }

    bool Shown(const std::string& path) {
        Engine::GameObject* object = game.Find(path);
        return object && object->ActiveInHierarchy();
    }

    std::string TimeShown() { return game.Find(kTime)->GetComponent<Engine::UI::Text>()->GetText(); }
};

// Standing enemies put into the level's list by hand, where the enemy module would put them.
class LevelWithEnemies : public LevelRun {
protected:
    std::vector<std::unique_ptr<Game::Level::Enemy::EnemyController>> enemies;

    Game::Level::Enemy::EnemyController* Add(glm::vec3 at) {
        Engine::GameObject& object = Engine::Instantiate("ZombieWalker", at, glm::quat(1, 0, 0, 0));
        enemies.push_back(std::make_unique<Game::Level::Enemy::EnemyController>(
            *object.GetComponent<Game::Level::Enemy::EnemyView>(), Game::Level::Enemy::EnemyType::Enemy, 0,
            at, Context()));
        // They stand where they are put.
        enemies.back()->SwitchToState(std::make_unique<Game::Level::Enemy::EnemyStates::EnemyIdleState>());
        Manager().Enemies.push_back(enemies.back().get());
        return enemies.back().get();
    }
    void TearDown() override {
        if (Play()) {
            auto& list = Manager().Enemies;
            for (const auto& enemy : enemies)
                list.erase(std::remove(list.begin(), list.end(), enemy.get()), list.end());
        }
        for (const auto& enemy : enemies) enemy->Dispose();
    }
};

}  // namespace LevelRunTests
