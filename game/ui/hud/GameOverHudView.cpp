/*
 * Puts the level's picture, result and earnings into the game-over window's widgets. Each setter
 * checks its pointers first, so a layout may leave out any of these widgets.
 */
#include "game/ui/hud/GameOverHudView.h"

#include "engine/scene/GameObject.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/Text.h"
#include "game/config/ImageRef.h"
#include "game/ui/IconImage.h"

#include <string>

namespace Game::UI::Hud {

void GameOverHudView::SetLevelIcon(const Game::Config::ImageRef& image) {
    if (_lvlIcon) Game::UI::ShowIcon(*_lvlIcon, image);
}

void GameOverHudView::SetLvlResultText(bool isWin) {
    // Both captions are set on each call, so one left active by the scene or by an earlier result
    // is switched off.
    if (_winText) _winText->SetActive(isWin);
    if (_loseText) _loseText->SetActive(!isWin);
}

void GameOverHudView::SetStats(int cashLvl, int enemiesLvl) {
    if (_cashLvlText) _cashLvlText->SetText(std::to_string(cashLvl));
    if (_enemiesLvlText) _enemiesLvlText->SetText(std::to_string(enemiesLvl));
}

}  // namespace Game::UI::Hud
