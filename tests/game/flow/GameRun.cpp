#include "game/flow/GameRun.h"

#include "engine/resources/Localization.h"
#include "engine/runtime/Application.h"
#include "engine/runtime/HeadlessBackend.h"
#include "engine/runtime/Input.h"
#include "engine/runtime/Time.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/World.h"
#include "engine/storage/Storage.h"
#include "engine/tween/Tween.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UISystem.h"
#include "game/GameStartBehaviour.h"
#include "game/core/Context.h"
#include "game/managers/MenuManager.h"
#include "game/scenes/BuildList.h"
#include "game/settings/GameSettings.h"
#include "game/states/GameStateManager.h"

#include <gtest/gtest.h>

namespace {

void ResetEngine() {
    Engine::World::Get().Reset();
    Engine::TweenManager::Clear();
    Engine::UI::UISystem::Get().Reset();
    Engine::Input::SetSource(nullptr);
    Engine::Input::Reset();
    Engine::Time::Reset();
    Engine::Application::Reset();
    Engine::Screen::Reset();
}

}  // namespace

GameRun::GameRun(glm::ivec2 screen) : _log(std::make_unique<Engine::LogCapture>()) {
    ResetEngine();
    Engine::Storage::Shutdown();
    Engine::Storage::SetDataDirectory(_data.Path());
    Game::Settings::GameSettings::CloseDefault();
    // The process keeps the chosen language in memory: every run starts in English.
    Engine::Localization::Get().SetSelectedLocale("en");

    Engine::HeadlessOptions options;
    options.width = screen.x;
    options.height = screen.y;
    _loop = std::make_unique<Engine::FrameLoop>(std::make_unique<Engine::HeadlessBackend>(options));
    _systems = std::make_unique<Engine::EngineSystems>(*_loop);
    Engine::UI::UISystem::Get().SetScreenSizeOverride(glm::vec2(screen));
    Engine::Input::SetSource(&_script);
    Game::Scenes::RegisterBuildList();
    Engine::SceneManager::LoadScene(0, Engine::LoadSceneMode::Single);
}

GameRun::~GameRun() {
    ResetEngine();
    Engine::UI::UISystem::Get().SetScreenSizeOverride(std::nullopt);
    _systems.reset();
    _loop.reset();
    Game::Settings::GameSettings::CloseDefault();
    Engine::Storage::Shutdown();
    Engine::Storage::SetDataDirectory({});
}

void GameRun::Frames(int n) {
    for (int i = 0; i < n; ++i) {
        _loop->RunFrame();
        ++_frame;
    }
}

Engine::GameObject* GameRun::Find(const std::string& path) const { return Engine::GameObject::Find(path); }

glm::vec2 GameRun::CentreOf(const std::string& path) {
    Engine::GameObject* object = Find(path);
    if (!object) {
        ADD_FAILURE() << "no object at " << path;
        return glm::vec2(-1.0f);
    }
    auto* rect = object->GetComponent<Engine::UI::RectTransform>();
    if (!rect) {
        ADD_FAILURE() << path << " is not a UI object";
        return glm::vec2(-1.0f);
    }
    Engine::UI::UISystem::Get().Layout();
    glm::vec3 corners[4];
    rect->GetWorldCorners(corners);
    return (glm::vec2(corners[0]) + glm::vec2(corners[2])) * 0.5f;
}

void GameRun::Tap(const std::string& path) { TapAt(CentreOf(path)); }

void GameRun::TapAt(glm::vec2 point) {
    constexpr std::int64_t kFinger = 7;
    _script.AddTouch(_frame, kFinger, point, Engine::TouchPhase::Began);
    _script.AddTouch(_frame + 1, kFinger, point, Engine::TouchPhase::Ended);
    Frames(3);
}

Game::GameStartBehaviour* GameRun::Start() const {
    Engine::GameObject* entry = Find("GameStart");
    return entry ? entry->GetComponent<Game::GameStartBehaviour>() : nullptr;
}

Game::States::GameState* GameRun::State() const {
    Game::GameStartBehaviour* start = Start();
    if (!start || !start->Context()) return nullptr;
    return start->Context()->Get<Game::States::GameStateManager>()->Current();
}

Game::MenuManager* GameRun::Menu() const {
    Game::GameStartBehaviour* start = Start();
    if (!start || !start->Context()) return nullptr;
    const Injection::Context::Entry* entry = start->Context()->Find(typeid(Game::MenuManager));
    return entry ? entry->As<Game::MenuManager>() : nullptr;
}

Engine::KeyValueStore& GameRun::Store() const { return Engine::Storage::Default(); }
