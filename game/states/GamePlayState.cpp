#include "game/states/GamePlayState.h"

#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/runtime/StateHash.h"
#include "engine/runtime/Time.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Prefabs.h"
#include "engine/scene/Rotation.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/Transform.h"
#include "game/config/GameConfig.h"
#include "game/core/Delegate.h"
#include "game/core/Timer.h"
#include "game/core/TypeName.h"
#include "game/core/ui/GameView.h"
#include "game/domain/WeaponModel.h"
#include "game/joystick/Joystick.h"
#include "game/level/GameManager.h"
#include "game/level/LevelView.h"
#include "game/level/camera/CameraController.h"
#include "game/level/enemy/EnemyModuleView.h"
#include "game/level/player/PlayerController.h"
#include "game/level/player/PlayerIdleAttackState.h"
#include "game/level/player/PlayerView.h"
#include "game/level/weapon/WeaponModuleView.h"
#include "game/managers/HudManager.h"
#include "game/modules/EnemyModule.h"
#include "game/modules/FirstLevelHintModule.h"
#include "game/modules/OffScreenMarkersModule.h"
#include "game/modules/WeaponModule.h"
#include "game/states/LevelControls.h"
#include "game/ui/hud/DamageBorderHudMediator.h"
#include "game/ui/hud/GameOverHudMediator.h"
#include "game/ui/hud/GamePlayHudMediator.h"
#include "game/ui/hud/PauseHudMediator.h"
#include "game/ui/hud/PlayerStatsHudMediator.h"
#include "game/ui/hud/WeaponSwitcherHudMediator.h"

namespace Game::States {

using Game::Level::Player::PlayerController;
using Game::Level::Player::PlayerView;
using namespace Game::UI::Hud;

GamePlayState::GamePlayState() = default;
GamePlayState::~GamePlayState() = default;

// Null before Initialize() and after Dispose(), so callers must check.
PlayerView* GamePlayState::GetPlayerView() const { return _player ? _player->View() : nullptr; }

void GamePlayState::Initialize() {
    _isGameOver = false;
    _inEndBeat = false;
    _slowMotion = false;
    if (Engine::GameObject* light = _levelView->Light()) light->SetActive(true);

    _gameManager = std::make_unique<GameManager>(*_progress);
    _context->Install(_gameManager.get());

    const Game::Config::PlayerConfig& playerConfig =
        _config->PlayersMap.at(_gameManager->Model.SelectedPlayer);
    Engine::GameObject& character =
        Engine::Instantiate(playerConfig.Prefab.Name, glm::vec3(0.0f), glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    _playerView = character.GetComponent<PlayerView>();
    if (!_playerView) {
        Engine::Destroy(character);
        throw std::logic_error("Character template \"" + playerConfig.Prefab.Name + "\" has no PlayerView");
    }
    _playerView->SetEuler({0.0f, 180.0f, 0.0f});

    _player = std::make_unique<PlayerController>(*_playerView, playerConfig, *_context);
    _gameManager->Player = _player.get();

    if (Game::Level::CameraController* rig = _gameView->CameraController) {
        rig->Player = Engine::Handle<Engine::Transform>(&_playerView->GetTransform());
        rig->Bounds = _levelView->CameraBoundsOfLevel();
        rig->Ground = _levelView->DrawnGround();
        rig->FramedRadius = HeldWeaponReach();
        rig->SetEnabled(true);
    }

    InitLevelModules();

    _hudManager->ShowAdditional<GamePlayHudMediator>();
    _hudManager->ShowAdditional<PlayerStatsHudMediator>();
    _hudManager->ShowAdditional<WeaponSwitcherHudMediator>();
    _hudManager->ShowAdditional<DamageBorderHudMediator>();

    JoystickVisibility(true);
    _player->SwitchToState(std::make_unique<Game::Level::Player::PlayerIdleAttackState>());

    _duration = _levelView->Duration();
    _endTime = Engine::Time::GameTime() + _duration;

    _gameManager->ON_GAME_OVER += Game::Core::MakeDelegate<&GamePlayState::OnGameOver>(this);
    _player->ON_DAMAGE += Game::Core::MakeDelegate<&GamePlayState::OnPlayerDamage>(this);
    _timer->TICK().Add(Game::Core::MakeDelegate<&GamePlayState::OnTick>(this));
    _controls = std::make_unique<LevelControls>(*_player, *_gameManager, *_hudManager, *_timer,
                                                [this] { return _isGameOver; });

    // What the level adds to the run's state hash: the counters, the character and its weapons,
    // where the shared random generator stands.
    _stateHashId = Engine::StateHash::AddContributor("level", [this](Engine::StateHasher& h) {
        h.Add(_gameManager->Model.CashLvl);
        h.Add(_gameManager->Model.EnemiesLvl);
        h.Add(static_cast<int>(_gameManager->Enemies.size()));
        h.Add(_isGameOver);
        h.Add(_player->Model.Health);
        if (const PlayerView* view = _player->View()) {
            h.Add(view->Position());
            h.Add(view->CurrentStateName());
        }
        for (const auto& weapon : _player->Weapons) {
            h.Add(weapon->Type);
            h.Add(weapon->RoundsLeft);
            h.Add(weapon->ReloadTimeElapsed);
        }
        h.Add(Engine::Random::StateDigest());
    });
}

void GamePlayState::InitLevelModules() {
    // The enemy module is tied to the level's view, which goes away with the level scene; the
    // other three use the game view. The modules must therefore be disposed before the scene is
    // unloaded.
    AddModule<Game::Modules::EnemyModule, Game::Level::Enemy::EnemyModuleView>(*_levelView);
    AddModule<Game::Modules::WeaponModule, Game::Level::Weapon::WeaponModuleView>(*_gameView);
    AddModule<Game::Modules::OffScreenMarkersModule, Game::UI::Hud::OffScreenMarkersView>(*_gameView);
    AddModule<Game::Modules::FirstLevelHintModule, Game::Modules::FirstLevelHintView>(*_gameView);
}

float GamePlayState::HeldWeaponReach() const {
    return _player && _player->Model.Weapon ? _player->Model.Weapon->MaxRange : 0.0f;
}

void GamePlayState::OnTick() {
    // The camera keeps the held weapon's whole reach in view (a field write; it works the zoom out
    // only when the reach changed).
    if (Game::Level::CameraController* rig = _gameView->CameraController)
        rig->FramedRadius = HeldWeaponReach();
    const float remaining = _endTime - Engine::Time::GameTime();
    _levelView->FireTimeElapsed(remaining);
    if (!(remaining > 0)) _gameManager->FireGameOver(true);
}

void GamePlayState::OnGameOver(bool isWin) {
    // A level ends once: a death after the win, or the leave button after the clock ran out,
    // must neither add the earnings again nor open a second window.
    if (_isGameOver) return;
    _isGameOver = true;
    _timer->TICK().Remove(Game::Core::MakeDelegate<&GamePlayState::OnTick>(this));
    JoystickVisibility(false);
    _hudManager->HideAdditional<PauseHudMediator>();
    // Leaving is the player's own choice: its window opens at once. A death and a win get their
    // beat first, so the fall or the cleared banner is seen before the window covers the level.
    const bool died = !isWin && _player && _player->Model.Health <= 0;
    if (!died && !isWin) return ShowGameOver(false);
    _inEndBeat = true;
    _endBeatWin = isWin;
    _endBeatElapsed = 0;
    if (died) {
        _slowMotion = true;
        Engine::Time::SetTimeScale(kSlowMotionScale);
        if (Game::Level::CameraController* rig = _gameView->CameraController)
            rig->FramedRadius = kDeathFraming;
    }
    if (isWin) SetClearedBanner(true);
    _timer->TICK().Add(Game::Core::MakeDelegate<&GamePlayState::OnEndBeatTick>(this));
}

void GamePlayState::OnEndBeatTick() {
    // A paused game (time scale 0: the pause window, the application in the background) holds
    // the beat where it is.
    if (Engine::Time::TimeScale() <= 0.0f) return;
    _endBeatElapsed += Engine::Time::UnscaledDeltaTime();
    if (_slowMotion && _endBeatElapsed >= kSlowMotionSeconds) EndSlowMotion();
    if (_endBeatElapsed < (_endBeatWin ? kClearedBeatSeconds : kDeathBeatSeconds)) return;
    _timer->TICK().Remove(Game::Core::MakeDelegate<&GamePlayState::OnEndBeatTick>(this));
    _inEndBeat = false;
    if (_endBeatWin) SetClearedBanner(false);
    ShowGameOver(_endBeatWin);
}

void GamePlayState::EndSlowMotion() {
    if (!_slowMotion) return;
    _slowMotion = false;
    // Only the scale this beat set goes back; a pause that came meanwhile keeps its own.
    if (Engine::Time::TimeScale() == kSlowMotionScale) Engine::Time::SetTimeScale(1.0f);
}

void GamePlayState::SetClearedBanner(bool shown) {
    for (Game::UI::Hud::BaseHud* hud : _gameView->Huds)
        if (auto* stats = dynamic_cast<PlayerStatsHudView*>(hud)) stats->ShowClearedBanner(shown);
}

void GamePlayState::ShowGameOver(bool isWin) { _hudManager->ShowAdditional<GameOverHudMediator>(isWin); }

void GamePlayState::OnPlayerDamage() {
    if (Game::Level::CameraController* rig = _gameView->CameraController) rig->Shake();
}

void GamePlayState::DisposeLevelModules() {
    // Two passes: every module is disposed while all the others still exist, and only then are
    // they destroyed.
    for (const auto& module : _levelModules) module->Dispose();
    _levelModules.clear();
}

void GamePlayState::JoystickVisibility(bool value) {
    ::Joystick* joystick = _gameView->Joystick;
    if (!joystick) return;
    joystick->SetEnabled(value);
    // Clears the input in both directions, so a stick held at the moment of hiding leaves no
    // movement behind and a new level starts from rest.
    joystick->IsTouched = false;
    joystick->Horizontal = joystick->Vertical = 0.0f;
    joystick->GetGameObject().SetActive(value);
}

void GamePlayState::Dispose() {
    if (!_gameManager) return;  // never initialised, or disposed already
    if (_stateHashId) Engine::StateHash::RemoveContributor(_stateHashId);
    _stateHashId = 0;
    if (Engine::GameObject* light = _levelView ? _levelView->Light() : nullptr) light->SetActive(false);
    if (Game::Level::CameraController* rig = _gameView->CameraController) {
        rig->SetEnabled(false);
        rig->Player = {};
    }

    _timer->TICK().Remove(Game::Core::MakeDelegate<&GamePlayState::OnEndBeatTick>(this));
    _inEndBeat = false;
    EndSlowMotion();
    SetClearedBanner(false);

    DisposeLevelModules();
    _controls.reset();  // closes the pause window and gives the arrows back to the menu's focus

    _hudManager->HideAdditional<GamePlayHudMediator>();
    _hudManager->HideAdditional<PlayerStatsHudMediator>();
    _hudManager->HideAdditional<WeaponSwitcherHudMediator>();
    _hudManager->HideAdditional<DamageBorderHudMediator>();
    // The game-over window's own button only hides it; leaving the level releases it, so that no
    // finished level's manager or view stays referenced.
    _hudManager->HideAdditional<GameOverHudMediator>();
    // A question left open (or closed but still recorded) asked about this level.
    _hudManager->HideSingle();

    JoystickVisibility(false);

    _gameManager->ON_GAME_OVER -= Game::Core::MakeDelegate<&GamePlayState::OnGameOver>(this);
    _timer->TICK().Remove(Game::Core::MakeDelegate<&GamePlayState::OnTick>(this));
    // A level whose start failed half way (ErrorScreen) has no character yet.
    if (_player) {
        _player->ON_DAMAGE -= Game::Core::MakeDelegate<&GamePlayState::OnPlayerDamage>(this);
        _player->Dispose();
    }
    _gameManager->Player = nullptr;
    _context->Uninstall(_gameManager.get());
    _player.reset();
    _playerView = nullptr;
    _gameManager.reset();

    UnloadLevelScene();
}

void GamePlayState::UnloadLevelScene() {
    // With fewer than two scenes only the game scene is loaded, and it must stay. The level was
    // added next to it, hence index 1 below.
    if (Engine::SceneManager::GetSceneCount() < 2) return;
    Engine::Scene& level = Engine::SceneManager::GetSceneAt(1);
    // A copy, so the name stays valid while the scene it came from is being unloaded.
    const std::string name = level.GetName();
    // The message reads "The current scene's name is:".
    Engine::Log::Info("当前场景名称为：" + name);
    Engine::SceneManager::UnloadScene(name);
}

}  // namespace Game::States
