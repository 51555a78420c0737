#pragma once
// What the player sees when the game or a level cannot start (its content, the data folder or
// the store failed to load): the message, naming the file and what is wrong, and one way on.
// Every such failure ends here, so a run never waits on a screen that will not come.
//
//   Game::UI::ErrorScreen::Show("The level could not start", error.what(), [this] { BackToMenu(); });
//   Game::UI::ErrorScreen::Show("The game could not start", error.what(), {});   // quit only
//
// Headless there is nobody to read it: the message is logged and the run ends with
// Engine::kExitCannotStart. In a window the screen covers everything else until its button is
// pressed: "Back to menu" runs `backToMenu` (the menu still works), else "Quit" ends the run with
// the same code (as does closing the window then).

#include <functional>
#include <string>

namespace Game::UI::ErrorScreen {

// `title` is a locale table key; `message` is shown as it stands.
void Show(const std::string& title, const std::string& message, std::function<void()> backToMenu);
// Whether the screen is up (until its button is pressed).
bool IsShown();

}  // namespace Game::UI::ErrorScreen
