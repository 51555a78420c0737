// The built-in player: reads the screens and the scene after each frame and scripts the next.

#include "game/autoplay/AutoplayBot.h"

#include "engine/base/Log.h"
#include "engine/nav/NavMesh.h"
#include "engine/nav/Navigation.h"
#include "engine/runtime/FrameLoop.h"
#include "engine/runtime/Time.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UISystem.h"
#include "game/GameStartBehaviour.h"
#include "game/autoplay/EscapeRoute.h"
#include "game/core/Context.h"
#include "game/core/Delegate.h"
#include "game/domain/WeaponModel.h"
#include "game/level/GameManager.h"
#include "game/level/enemy/EnemyController.h"
#include "game/level/enemy/EnemyView.h"
#include "game/level/player/PlayerController.h"
#include "game/level/player/PlayerView.h"
#include "game/states/GameMenuState.h"
#include "game/states/GamePlayState.h"
#include "game/states/GameStateManager.h"
#include "game/ui/MenuManager.h"
#include "game/ui/hud/LevelSlotView.h"
#include "game/ui/hud/PlayerSlotView.h"
#include "game/ui/hud/WeaponSlotView.h"

#include <glm/geometric.hpp>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <iostream>

namespace Game::Autoplay {

namespace {

const std::string kBar = "MenuCanvas/MainMenu/SafeArea/ButtonBar/";
const std::string kWorldButton = kBar + "WorldButton";
const std::string kWeaponArea = "MenuCanvas/MainMenu/Windows/WeaponWindow/Content/SafeArea/";
const std::string kPlayerArea = "MenuCanvas/MainMenu/Windows/PlayerWindow/Content/SafeArea/";
const std::string kPromptClose = "PromptCanvas/NotEnoughCash/PromptPanel/PromptCloseButton";
const std::string kBackToMenu = "GameOverCanvas/GameOverHud/Panel/BackToMenuButton";

// Frames to let a screen's tweens settle after a tap before the next one.
constexpr int kSettleFrames = 20;
// How far the finger moves the joystick's knob, in pixels (the knob stops at 85 overlay units).
constexpr float kStickReach = 80.0f;
// The character walks away while the nearest zombie is closer than this share of its weapon's
// reach, and stands to fire again once it is farther than the second share: the gap keeps it
// from stopping and starting on alternate frames.
constexpr float kFleeShare = 0.45f;
constexpr float kStandShare = 0.7f;
// Frames between two choices of the way out: often enough to dodge, seldom enough to walk on.
constexpr int kEscapeEveryFrames = 6;

Injection::Context* GameContext() {
    Engine::GameObject* entry = Engine::GameObject::Find("GameStart");
    auto* start = entry ? entry->GetComponent<GameStartBehaviour>() : nullptr;
    return start ? start->Context() : nullptr;
}

States::GameState* CurrentState() {
    Injection::Context* context = GameContext();
    auto* states = context ? context->Get<States::GameStateManager>() : nullptr;
    return states ? states->Current() : nullptr;
}

// The menu's copy of the progress: what the shops spend from.
Domain::GameModel* MenuProgress() {
    Injection::Context* context = GameContext();
    const Injection::Context::Entry* entry = context ? context->Find(typeid(MenuManager)) : nullptr;
    MenuManager* menu = entry ? entry->As<MenuManager>() : nullptr;
    return menu ? &menu->Model : nullptr;
}

// The centre of a widget on screen, when it is up and a tap there reaches it.
std::optional<glm::vec2> TappableCentre(Engine::UI::RectTransform& rect) {
    if (!rect.GetGameObject().ActiveInHierarchy()) return std::nullopt;
    Engine::UI::UISystem& ui = Engine::UI::UISystem::Get();
    ui.Layout();
    glm::vec3 corners[4];
    rect.GetWorldCorners(corners);
    const glm::vec2 centre = (glm::vec2(corners[0]) + glm::vec2(corners[2])) * 0.5f;
    const glm::vec2 screen = ui.ScreenSize();
    if (centre.x < 0 || centre.y < 0 || centre.x >= screen.x || centre.y >= screen.y) return std::nullopt;
    const Engine::UI::Graphic* hit = ui.RaycastGraphic(centre);
    for (const Engine::Transform* t = hit ? &hit->GetTransform() : nullptr; t; t = t->GetParent())
        if (t == &rect.GetTransform()) return centre;
    return std::nullopt;  // covered, or nothing there takes taps
}

// Whether the widget at `path` is up and in front: a tap at its centre reaches it or a child.
bool InFront(const std::string& path) {
    Engine::GameObject* object = Engine::GameObject::Find(path);
    auto* rect = object ? object->GetComponent<Engine::UI::RectTransform>() : nullptr;
    return rect && TappableCentre(*rect).has_value();
}

// Where a walk over the level's ground from `from` towards `to` ends (x, z), at `height`.
glm::vec2 Slide(glm::vec2 from, glm::vec2 to, float height) {
    const Engine::Nav::NavMesh* mesh = Engine::Navigation::GetMesh();
    if (!mesh) return to;
    const std::optional<glm::vec3> start = mesh->NearestPoint({from.x, height, from.y}, {0.5f, 2.0f, 0.5f});
    if (!start) return from;
    const glm::vec3 end = mesh->MoveAlongSurface(*start, {to.x, start->y, to.y});
    return {end.x, end.z};
}

bool Shown(const std::string& path) {
    Engine::GameObject* object = Engine::GameObject::Find(path);
    return object && object->ActiveInHierarchy();
}

}  // namespace

AutoplayStyle ParseAutoplayStyle(std::string_view name) {
    if (name == "stand") return AutoplayStyle::Stand;
    if (name == "kite") return AutoplayStyle::Kite;
    return AutoplayStyle::Fight;
}

std::string FormatLevelReport(const LevelReport& report) {
    char line[160];
    std::snprintf(line, sizeof line,
                  "level %d: %s, %.1f s, %d kills, %d cash earned, %d frames, worst frame %.1f ms",
                  report.Level, report.Won ? "won" : "lost", report.Seconds, report.Kills, report.CashEarned,
                  report.Frames, report.WorstFrameMs);
    return line;
}

AutoplayBot::AutoplayBot(Engine::FrameLoop& loop, AutoplaySettings settings)
    : _loop(loop), _settings(std::move(settings)), _lastStep(std::chrono::steady_clock::now()) {
    if (!_settings.Print) _settings.Print = [](const std::string& line) { std::cout << line << std::endl; };
    Engine::Input::SetSource(this);
    // Last of the frame: the screens, the scene and the layout are as the next frame starts.
    _systemId = _loop.AddSystem(
        Engine::Phase::LateUpdate, "autoplay", [this] { Step(); }, Engine::FrameLoop::kOrderLast);
    Engine::Log::Info("Autoplay: the built-in player drives the input");
}

AutoplayBot::~AutoplayBot() {
    _loop.RemoveSystem(_systemId);
    if (Engine::Input::GetSource() == this) Engine::Input::SetSource(nullptr);
}

void AutoplayBot::Next(int frame, Engine::InputSnapshot& out) {
    _script.Next(frame, out);
    _nextFrame = frame + 1;
    _script.DropBefore(_nextFrame);
}

void AutoplayBot::Step() {
    const auto now = std::chrono::steady_clock::now();
    const double frameMs = std::chrono::duration<double, std::milli>(now - _lastStep).count();
    _lastStep = now;
    if (_watched && !_levelOver) _current.WorstFrameMs = std::max(_current.WorstFrameMs, frameMs);

    States::GameState* state = CurrentState();
    if (auto* play = dynamic_cast<States::GamePlayState*>(state)) {
        _inMenu = false;
        PlayLevel(*play);
    } else {
        LiftFinger();
        _watched = nullptr;
        if (!dynamic_cast<States::GameMenuState*>(state)) _inMenu = false;
        if (auto* menu = dynamic_cast<States::GameMenuState*>(state)) PlayMenu(*menu);
    }
}

void AutoplayBot::PlayMenu(States::GameMenuState&) {
    if (!_inMenu) {
        _inMenu = true;
        _errand = Errand::Weapons;
    }
    if (_quitting || Busy()) return;
    if (_settings.Levels > 0 && static_cast<int>(_reports.size()) >= _settings.Levels) {
        _quitting = true;
        _loop.RequestQuit();
        return;
    }
    // A prompt over the shop (cash short after all) is closed first.
    if (Shown("PromptCanvas/NotEnoughCash")) {
        TapWidget(kPromptClose);
        return;
    }
    if (_settings.Shop && _errand != Errand::Level && Shop()) return;
    _errand = Errand::Level;
    PickLevel();
}

bool AutoplayBot::Shop() {
    while (_errand != Errand::Level) {
        bool working = false;
        switch (_errand) {
            case Errand::Weapons:
                working = ShopWeapons(false);
                break;
            case Errand::Characters:
                working = ShopCharacters();
                break;
            case Errand::Upgrades:
                working = ShopWeapons(true);
                break;
            case Errand::Level:
                break;
        }
        if (working) return true;
        _errand = static_cast<Errand>(static_cast<int>(_errand) + 1);
    }
    return false;
}

// Weapons: the cheapest one the cash buys, then the owned ones into free loadout cells; with
// `upgrades`, the cheapest affordable upgrade. Each is a tap on its slot, then on the button.
bool AutoplayBot::ShopWeapons(bool upgrades) {
    Domain::GameModel* progress = MenuProgress();
    if (!progress) return false;
    const auto& cells = progress->SelectedWeapons;
    const bool freeCell = std::find(cells.begin(), cells.end(), Domain::GameModel::kEmptyCell) != cells.end();
    UI::Hud::WeaponSlotView* chosen = nullptr;
    const char* button = nullptr;
    int best = 0;
    if (!InFront(kWeaponArea + "WeaponList")) return TapWidget(kBar + "WeaponButton");
    Engine::World::Get().ForEach<UI::Hud::WeaponSlotView>([&](UI::Hud::WeaponSlotView& slot) {
        const Domain::WeaponModel* weapon = slot.Model();
        if (!weapon || !slot.GetGameObject().ActiveInHierarchy()) return;
        const bool equipped = std::find(cells.begin(), cells.end(), weapon->Type) != cells.end();
        int price = 0;
        const char* action = nullptr;
        if (upgrades) {
            if (!weapon->IsAvailable || weapon->IsUpgradedMax()) return;
            price = weapon->LvlConfigNext.PriceUpgrade;
            action = "UpgradeWeaponButton";
        } else if (!weapon->IsAvailable) {
            price = weapon->PricePurchase;
            action = "BuyWeaponButton";
        } else if (!equipped && freeCell) {
            action = "EquipWeaponButton";
        } else {
            return;
        }
        if (price > progress->Cash || (chosen && price >= best)) return;
        chosen = &slot;
        button = action;
        best = price;
    });
    if (!chosen) return false;
    if (!chosen->Model()->IsHighlighted) {
        auto* rect = chosen->GetGameObject().GetComponent<Engine::UI::RectTransform>();
        const std::optional<glm::vec2> centre = rect ? TappableCentre(*rect) : std::nullopt;
        return centre && TapAt(*centre);  // a slot scrolled out of view is left for later
    }
    return TapWidget(kWeaponArea + button);
}

// Characters: the cheapest one the cash buys, then the one with the most health chosen.
bool AutoplayBot::ShopCharacters() {
    Domain::GameModel* progress = MenuProgress();
    if (!progress) return false;
    UI::Hud::PlayerSlotView* buy = nullptr;
    UI::Hud::PlayerSlotView* strongest = nullptr;
    if (!InFront(kPlayerArea + "CharacterList")) return TapWidget(kBar + "PlayerButton");
    Engine::World::Get().ForEach<UI::Hud::PlayerSlotView>([&](UI::Hud::PlayerSlotView& slot) {
        const Domain::PlayerModel* character = slot.Model();
        if (!character || !slot.GetGameObject().ActiveInHierarchy()) return;
        if (!character->IsAvailable) {
            if (character->Price <= progress->Cash && (!buy || character->Price < buy->Model()->Price))
                buy = &slot;
        } else if (!strongest || character->HealthNominal > strongest->Model()->HealthNominal) {
            strongest = &slot;
        }
    });
    UI::Hud::PlayerSlotView* target = buy ? buy : strongest;
    const char* button = buy ? "BuyCharacterButton" : "SelectCharacterButton";
    if (!target || (!buy && target->Model()->IsSelected)) return false;
    if (!target->Model()->IsClicked) {
        auto* rect = target->GetGameObject().GetComponent<Engine::UI::RectTransform>();
        const std::optional<glm::vec2> centre = rect ? TappableCentre(*rect) : std::nullopt;
        return centre && TapAt(*centre);
    }
    return TapWidget(kPlayerArea + button);
}

void AutoplayBot::PickLevel() {
    // The next level of the order (or the asked-for level) when it is open, else the highest open
    // level of the window.
    const auto& order = _settings.LevelOrder;
    const int wanted = order.empty() ? _settings.Level : order[_reports.size() % order.size()];
    Engine::UI::RectTransform* best = nullptr;
    int bestNumber = 0;
    int number = 0;
    bool found = false;
    Engine::World::Get().ForEach<UI::Hud::LevelSlotView>([&](UI::Hud::LevelSlotView& slot) {
        if (!slot.GetGameObject().ActiveInHierarchy() || !slot.Model()) return;
        ++number;
        if (found || !slot.Model()->IsAvailable) return;
        if (number > bestNumber || number == wanted) {
            bestNumber = number;
            best = slot.GetGameObject().GetComponent<Engine::UI::RectTransform>();
            found = number == wanted;
        }
    });
    // Slots of a window that is not in front take no taps: the level window opens first.
    const std::optional<glm::vec2> centre = best ? TappableCentre(*best) : std::nullopt;
    if (!centre) {
        TapWidget(kWorldButton);
        return;
    }
    if (TapAt(*centre)) _pickedLevel = bestNumber;
}

void AutoplayBot::PlayLevel(States::GamePlayState& play) {
    GameManager* manager = play.GetGameManager();
    if (manager && manager != _watched) WatchLevel(*manager);
    if (!manager) return;
    if (!_levelOver) {
        if (_settings.Style == AutoplayStyle::Stand)
            LiftFinger();  // never touches the screen
        else
            Kite(*manager);
        return;
    }
    LiftFinger();
    if (!Busy()) TapWidget(kBackToMenu);
}

void AutoplayBot::WatchLevel(GameManager& manager) {
    _watched = &manager;
    _levelOver = false;
    _levelWon = false;
    _fleeing = false;
    _escape = glm::vec2(0.0f);
    _escapeFrame = 0;
    _current = LevelReport{};
    _current.Level = _pickedLevel;
    _levelStart = Engine::Time::GameTime();
    _levelStartFrame = Engine::Time::FrameCount();
    manager.ON_GAME_OVER += Core::MakeDelegate<&AutoplayBot::OnGameOver>(this);
}

void AutoplayBot::OnGameOver(bool isWin) {
    if (_levelOver || !_watched) return;
    _levelOver = true;
    _current.Won = isWin;
    _current.Seconds = Engine::Time::GameTime() - _levelStart;
    _current.Frames = Engine::Time::FrameCount() - _levelStartFrame + 1;
    _current.Kills = _watched->Model.EnemiesLvl;
    _current.CashEarned = _watched->Model.CashLvl;
    _reports.push_back(_current);
    const std::string line = FormatLevelReport(_current);
    Engine::Log::Info("Autoplay: " + line);
    _settings.Print(line);
    Wait(kSettleFrames);
}

void AutoplayBot::Kite(GameManager& manager) {
    Level::Player::PlayerController* player = manager.Player;
    Level::Player::PlayerView* view = player ? player->View() : nullptr;
    Level::Enemy::EnemyController* nearest = manager.FindNearestEnemy({0.0f, 1e9f});
    const Level::Enemy::EnemyView* enemy = nearest ? nearest->View() : nullptr;
    const bool onlyRuns = _settings.Style == AutoplayStyle::Kite;
    if (!view || !enemy) {
        if (onlyRuns && view)
            HoldStill();
        else
            LiftFinger();
        return;
    }
    const float reach = player->Model.Weapon ? player->Model.Weapon->MaxRange : 5.0f;
    const glm::vec3 me = view->Position();
    const glm::vec3 them = enemy->Position();
    glm::vec2 away(me.x - them.x, me.z - them.z);
    const float distance = glm::length(away);
    _fleeing = onlyRuns || (_fleeing ? distance < kStandShare * reach : distance < kFleeShare * reach);
    if (!_fleeing || distance < 1e-4f) {
        if (onlyRuns)
            HoldStill();
        else
            LiftFinger();
        return;
    }
    if (!_escape.x && !_escape.y) _escape = away / distance;
    if (_nextFrame >= _escapeFrame) {
        std::vector<glm::vec2> zombies;
        for (const Level::Enemy::EnemyController* zombie : manager.Enemies)
            if (const Level::Enemy::EnemyView* body = zombie ? zombie->View() : nullptr)
                zombies.emplace_back(body->Position().x, body->Position().z);
        const float height = me.y;
        _escape =
            EscapeRoute::Choose(glm::vec2(me.x, me.z), zombies, _escape,
                                [height](glm::vec2 from, glm::vec2 to) { return Slide(from, to, height); });
        _escapeFrame = _nextFrame + kEscapeEveryFrames;
    }
    const glm::vec2 walk = _escape;
    // The walk turns the stick's x into world x and its y into world z.
    const int frame = _nextFrame;
    if (!_stick) {
        const glm::vec2 screen = Engine::UI::UISystem::Get().ScreenSize();
        _stickAnchor = {screen.x * 0.3f, screen.y * 0.4f};
        _stick = _nextFinger++;
        _script.AddTouch(frame, *_stick, _stickAnchor, Engine::TouchPhase::Began);
        return;
    }
    _script.AddTouch(frame, *_stick, _stickAnchor + walk * kStickReach, Engine::TouchPhase::Moved);
}

void AutoplayBot::HoldStill() {
    if (!_stick) {
        const glm::vec2 screen = Engine::UI::UISystem::Get().ScreenSize();
        _stickAnchor = {screen.x * 0.3f, screen.y * 0.4f};
        _stick = _nextFinger++;
        _script.AddTouch(_nextFrame, *_stick, _stickAnchor, Engine::TouchPhase::Began);
        return;
    }
    _script.AddTouch(_nextFrame, *_stick, _stickAnchor, Engine::TouchPhase::Moved);
}

void AutoplayBot::LiftFinger() {
    if (!_stick) return;
    _script.AddTouch(_nextFrame, *_stick, _stickAnchor, Engine::TouchPhase::Ended);
    _stick.reset();
}

bool AutoplayBot::TapWidget(const std::string& path) {
    Engine::GameObject* object = Engine::GameObject::Find(path);
    auto* rect = object ? object->GetComponent<Engine::UI::RectTransform>() : nullptr;
    const std::optional<glm::vec2> centre = rect ? TappableCentre(*rect) : std::nullopt;
    return centre && TapAt(*centre);
}

bool AutoplayBot::TapAt(glm::vec2 position) {
    if (_stick) return false;
    _script.Hold(_nextFrame, _nextFinger++, position, 1);
    Wait(kSettleFrames);
    return true;
}

}  // namespace Game::Autoplay
