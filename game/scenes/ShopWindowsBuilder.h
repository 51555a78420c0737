#pragma once
// Builds the contents of the two shop windows and the not-enough-cash prompt into the game
// scene: the slot templates (character slot, weapon slot), the scrolling lists they are made
// into, the four loadout cells, the action buttons and the prompt on its own canvas above the
// menu. Called by GameSceneBuilder once the windows and their previews exist.

namespace Engine::UI {
class Button;
class RectTransform;
class Text;
}  // namespace Engine::UI
namespace Game::UI {
class GameView;
}
namespace Game::UI::Hud {
class PlayerHudView;
class PlayerSlotView;
class WeaponHudView;
class WeaponSlotView;
}  // namespace Game::UI::Hud

namespace Game::Scenes {

class ShopWindowsBuilder {
public:
    // `bottomReserve`: the height kept free at the bottom of a window for the menu's bar.
    ShopWindowsBuilder(Game::UI::GameView& gameView, float bottomReserve)
        : _gameView(&gameView), _bottomReserve(bottomReserve) {}

    // `area` is the window's safe area.
    void BuildCharacterShop(Game::UI::Hud::PlayerHudView& view, Engine::UI::RectTransform& area);
    void BuildWeaponShop(Game::UI::Hud::WeaponHudView& view, Engine::UI::RectTransform& area);
    // The prompt's canvas, `sortingOrder` above the menu's; its view joins GameView.Huds.
    void BuildCashPrompt(int sortingOrder);

private:
    Game::UI::Hud::PlayerSlotView& BuildPlayerSlotTemplate(Engine::UI::RectTransform& parent);
    Game::UI::Hud::WeaponSlotView& BuildWeaponSlotTemplate(Engine::UI::RectTransform& parent);
    Engine::UI::RectTransform& BuildList(Engine::UI::RectTransform& area, const char* name, float left,
                                         float right, float bottom);
    // A button with its caption in the player's language and, when `value` is given, a second
    // line for a price.
    Engine::UI::Button& ActionButton(Engine::UI::RectTransform& parent, const char* name, const char* key,
                                     const char* sprite, Engine::UI::Text** value = nullptr);

    Game::UI::GameView* _gameView;
    float _bottomReserve;
};

}  // namespace Game::Scenes
