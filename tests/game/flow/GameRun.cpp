/*
 * Starts the game inside a scenario and lets tests drive it by taps and frames. Taps go through
 * the scenario and are followed by one frame, so their effects can be checked straight after. The
 * game's objects are looked up again on each call and not kept, because states and menus come and
 * go while the game runs. The lookups build on each other: the entry object leads to its context,
 * and the context to the state manager and the menu.
 */
#include "game/flow/GameRun.h"

#include "engine/resources/Localization.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/ui/RectTransform.h"
#include "game/GameStartBehaviour.h"
#include "game/core/Context.h"
#include "game/settings/GameSettings.h"
#include "game/states/GameStateManager.h"
#include "game/ui/MenuManager.h"

namespace {

std::unique_ptr<Scenario> StartGame(glm::ivec2 screen, bool rendering, std::vector<std::string> extra,
                                    bool drawing) {
    ScenarioOptions options;
    options.rendering = rendering;
    options.drawing = drawing;
    std::vector<std::string> args{"--screensize", std::to_string(screen.x) + "x" + std::to_string(screen.y)};
    // The extra arguments go after the screen size, in the order given.
    args.insert(args.end(), extra.begin(), extra.end());
    auto scenario = std::make_unique<Scenario>(args, App::GameLaunchSettings(), options);
    // The process remembers the last run's language; the game starts on the first frame.
    Engine::Localization::Get().SetSelectedLocale("en");
    return scenario;
}

}  // namespace

GameRun::GameRun(glm::ivec2 screen, bool rendering, std::vector<std::string> extra, bool drawing)
    : _scenario(StartGame(screen, rendering, std::move(extra), drawing)) {}

GameRun::~GameRun() { _scenario.reset(); }

void GameRun::Tap(const std::string& path) {
    _scenario->Tap(path);
    _scenario->RunFrames(1);
}

void GameRun::TapAt(glm::vec2 point) {
    _scenario->TapAt(point);
    _scenario->RunFrames(1);
}

bool GameRun::TapFirstLevelSlot() {
    Engine::GameObject* grid = Find("MenuCanvas/MainMenu/Windows/WorldWindow/Content/SafeArea/LevelGrid");
    if (!grid) return false;
    for (Engine::Transform* child : grid->GetTransform().GetChildren()) {
        Engine::GameObject& slot = child->GetGameObject();
        // A slot waiting to be destroyed can still be among the grid's children, and a tap on it
        // would not reach a live level.
        if (!slot.ActiveSelf() || slot.IsDestroyPending()) continue;
        glm::vec3 corners[4];
        slot.GetComponent<Engine::UI::RectTransform>()->GetWorldCorners(corners);
        // Corners 0 and 2 lie diagonally opposite, so their mean is the middle: (100, 200) and
        // (300, 260) give (200, 230).
        TapAt((glm::vec2(corners[0]) + glm::vec2(corners[2])) * 0.5f);
        return true;
    }
    return false;
}

Engine::GameObject* GameRun::Find(const std::string& path) const { return Engine::GameObject::Find(path); }

std::vector<std::string> GameRun::Lines(Engine::LogLevel level, std::size_t from) const {
    std::vector<std::string> lines;
    const auto& all = _scenario->LogLines();
    // A start index at or past the end of the log gives an empty list.
    for (std::size_t i = from; i < all.size(); ++i)
        if (all[i].level == level) lines.push_back(all[i].text);
    return lines;
}

Game::Settings::GameSettings& GameRun::Settings() { return Game::Settings::GameSettings::Get(); }

Game::GameStartBehaviour* GameRun::Start() const {
    Engine::GameObject* entry = Find("GameStart");
    return entry ? entry->GetComponent<Game::GameStartBehaviour>() : nullptr;
}

Game::States::GameState* GameRun::State() const {
    Game::GameStartBehaviour* start = Start();
    // Null until the entry object exists and has built its context, so callers may ask early.
    if (!start || !start->Context()) return nullptr;
    return start->Context()->Get<Game::States::GameStateManager>()->Current();
}

Game::MenuManager* GameRun::Menu() const {
    Game::GameStartBehaviour* start = Start();
    if (!start || !start->Context()) return nullptr;
    // Looks for the entry first, so that a context without a menu manager gives null here.
    const Injection::Context::Entry* entry = start->Context()->Find(typeid(Game::MenuManager));
    return entry ? entry->As<Game::MenuManager>() : nullptr;
}
