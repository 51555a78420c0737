#pragma once
// The window that asks before something that cannot be undone: a title, a line saying what
// happens, the button that goes ahead and the one that keeps things as they are. One view serves
// every question; the mediator that shows it gives the words (keys of the locale tables).

#include "game/core/ui/BaseHud.h"

#include <string>

namespace Engine::UI {
class Button;
class LocalizedText;
}  // namespace Engine::UI
namespace Game::Scenes {
struct ConfirmWindowParts;
}

namespace Game::UI::Hud {

class ConfirmHudView : public BaseHud {
public:
    struct Words {
        std::string Title, Info, Confirm, Cancel;  // keys of the locale tables
    };
    // Shows these words, each in the player's language.
    void SetWords(const Words& words);

    Engine::UI::Button* ConfirmButton() const { return _confirmButton; }
    Engine::UI::Button* CancelButton() const { return _cancelButton; }

protected:
    void OnEnable() override {}
    void OnDisable() override {}

private:
    friend struct Game::Scenes::ConfirmWindowParts;

    Engine::UI::LocalizedText* _title = nullptr;
    Engine::UI::LocalizedText* _info = nullptr;
    Engine::UI::LocalizedText* _confirmLabel = nullptr;
    Engine::UI::LocalizedText* _cancelLabel = nullptr;
    Engine::UI::Button* _confirmButton = nullptr;
    Engine::UI::Button* _cancelButton = nullptr;
};

}  // namespace Game::UI::Hud
