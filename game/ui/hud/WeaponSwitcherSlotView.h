#pragma once
// One weapon of the loadout in the level's weapon switcher: its picture and name (in the player's
// language), a mark while
// it is held, its rounds (the cartridge icon and the number, with a bar) and, while it reloads,
// a bar that empties as the reload ends with the seconds left. A tap raises ON_SLOT_CLICK.

#include "engine/base/CallbackList.h"
#include "game/core/Action.h"
#include "game/core/ui/BaseHudWithModel.h"
#include "game/domain/WeaponModel.h"

#include <string>

namespace Engine {
class CloneMap;
class GameObject;
}  // namespace Engine
namespace Engine::UI {
class Button;
class Image;
class RawImage;
class RectTransform;
class Text;
}  // namespace Engine::UI

namespace Game::UI::Hud {

class WeaponSwitcherSlotView : public BaseHudWithModel<Domain::WeaponModel> {
public:
    static constexpr float _slotHeight = 0;

    Game::Core::Action<Domain::WeaponModel*> ON_SLOT_CLICK;

    // The slot's widgets, set by the scene's builder.
    struct Widgets {
        Engine::UI::RectTransform* Rect = nullptr;
        Engine::UI::Button* Button = nullptr;
        Engine::UI::RawImage* Icon = nullptr;
        Engine::GameObject* ActivatedImage = nullptr;
        Engine::UI::Text* LabelText = nullptr;
        Engine::UI::Text* RoundsText = nullptr;
        Engine::UI::Text* ReloadTimeElapsedText = nullptr;
        Engine::UI::Image* RoundsBarImage = nullptr;
        Engine::GameObject* ReloadBar = nullptr;
        Engine::UI::Image* ReloadBarImage = nullptr;
    };

    WeaponSwitcherSlotView() = default;
    explicit WeaponSwitcherSlotView(const Widgets& widgets) : _widgets(widgets) {}
    WeaponSwitcherSlotView(const WeaponSwitcherSlotView& other);

    const Widgets& Parts() const { return _widgets; }

    // "<cartridge> 29": the rounds text for `roundsLeft`.
    static std::string RoundsText(int roundsLeft);
    // The reload's seconds left with one decimal ("2.0").
    static std::string ReloadText(float seconds);

    void OnCloned(const Engine::CloneMap& map) override;

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnApplyModel(Domain::WeaponModel* model) override;
    void OnModelChanged(Domain::WeaponModel& model) override;

private:
    void OnButtonClick();
    void UpdateView(const Domain::WeaponModel& model);

    Widgets _widgets;
    int _clickListener = 0;
    Engine::Subscription _onLocale;
};

}  // namespace Game::UI::Hud
