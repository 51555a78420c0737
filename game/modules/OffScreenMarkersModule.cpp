/*
 * Rebuilds the set of edge arrows from scratch on each tick. OnTick projects every listed enemy to
 * the screen, lets the view's Place decide whether it is off screen and where its arrow goes, then
 * shows the nearest ones. Nothing but the candidate buffer's memory carries over between ticks.
 */
#include "game/modules/OffScreenMarkersModule.h"

#include "engine/render/Camera.h"
#include "engine/runtime/Application.h"
#include "game/core/Delegate.h"
#include "game/level/camera/CameraController.h"
#include "game/level/enemy/EnemyController.h"
#include "game/level/player/PlayerController.h"
#include "game/level/player/PlayerView.h"

#include <glm/geometric.hpp>

#include <algorithm>

namespace Game::Modules {

void OffScreenMarkersModule::Initialize() {
    _candidates.reserve(64);
    _view->SetVisible(true);
    _timer->TICK().Add(Core::MakeDelegate<&OffScreenMarkersModule::OnTick>(this));
}

void OffScreenMarkersModule::OnTick() {
    Level::CameraController* rig = _gameView->CameraController;
    Engine::Camera* camera = rig ? rig->Camera() : nullptr;
    Level::Player::PlayerView* character = _gameManager->Player ? _gameManager->Player->View() : nullptr;
    if (!camera || !character) {
        // Without a camera or a character there is nothing to project or measure from, so arrows
        // of the previous tick are cleared rather than left standing.
        _view->ShowMarkers(0);
        return;
    }
    const glm::vec2 size(static_cast<float>(Engine::Screen::Width()),
                         static_cast<float>(Engine::Screen::Height()));
    const glm::vec3 from = character->Position();
    _candidates.clear();
    for (const Level::Enemy::EnemyController* enemy : _gameManager->Enemies) {
        const Level::Enemy::EnemyView* body = enemy->View();
        if (!body) continue;
        const glm::vec3 at = body->Position();
        const glm::vec3 screen = camera->WorldToScreenPoint(at);
        // The sign of the depth goes along because x and y alone cannot tell a point ahead of the
        // camera from one behind it.
        const auto placement = UI::Hud::OffScreenMarkersView::Place({screen.x, screen.y}, screen.z < 0, size);
        if (placement.OffScreen) _candidates.push_back({glm::distance(at, from), placement});
    }
    const std::size_t count = std::min(_candidates.size(), UI::Hud::OffScreenMarkersView::kMaxMarkers);
    // Orders just the first count entries by distance; the rest stay unsorted as they are never
    // drawn. When fewer candidates exist than the limit, all of them are sorted.
    std::partial_sort(_candidates.begin(), _candidates.begin() + static_cast<std::ptrdiff_t>(count),
                      _candidates.end(),
                      [](const Candidate& a, const Candidate& b) { return a.Distance < b.Distance; });
    _view->ShowMarkers(count);
    for (std::size_t i = 0; i < count; ++i)
        _view->PlaceMarker(i, _candidates[i].Placement.Position, _candidates[i].Placement.Direction);
}

void OffScreenMarkersModule::Dispose() {
    _timer->TICK().Remove(Core::MakeDelegate<&OffScreenMarkersModule::OnTick>(this));
    _view->ShowMarkers(0);
    _view->SetVisible(false);
}

}  // namespace Game::Modules
