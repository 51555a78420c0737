#pragma once
// One weapon in the weapon window: icon, name, upgrade level and, for an owned weapon, its stats
// now and after the next upgrade; a locked text for a weapon not owned; lit while clicked. Its
// root rectangle moves between the list and a loadout cell (WeaponSlotController moves it).

#include "engine/base/CallbackList.h"
#include "game/core/ui/BaseHudWithModel.h"
#include "game/domain/WeaponModel.h"

namespace Engine {
class CloneMap;
class GameObject;
}  // namespace Engine
namespace Engine::UI {
class Button;
class LocalizedText;
class RawImage;
class RectTransform;
class Text;
}  // namespace Engine::UI
namespace Game::Scenes {
class ShopWindowsBuilder;
}

namespace Game::UI::Hud {

class WeaponSlotView : public BaseHudWithModel<Domain::WeaponModel> {
public:
    WeaponSlotView() = default;
    WeaponSlotView(const WeaponSlotView& other);

    Engine::UI::RectTransform* TransformBase() const { return _transformBase; }
    Engine::UI::RectTransform* TransformRight() const { return _transformRight; }
    Engine::UI::Button* Button() const { return _button; }
    Engine::GameObject* HighlightedImage() const { return _highlightedImage; }
    Engine::GameObject* StatsHolder() const { return _statsHolder; }
    Engine::GameObject* LockedText() const { return _lockedText; }
    Engine::UI::Text* LabelText() const { return _labelText; }
    Engine::UI::Text* LvlText() const { return _lvlText; }
    Engine::UI::Text* DamageValueText() const { return _damageValueText; }
    Engine::UI::Text* FireRateValueText() const { return _fireRateValueText; }
    Engine::UI::Text* ReloadTimeValueText() const { return _reloadTimeValueText; }
    Engine::UI::Text* RangeMaxValueText() const { return _rangeMaxValueText; }

    void OnCloned(const Engine::CloneMap& map) override;

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnApplyModel(Domain::WeaponModel* model) override;
    void OnModelChanged(Domain::WeaponModel& model) override;

private:
    friend class Game::Scenes::ShopWindowsBuilder;

    void Draw(const Domain::WeaponModel& model);

    Engine::UI::RectTransform* _transformBase = nullptr;
    Engine::UI::RectTransform* _transformRight = nullptr;
    Engine::UI::Button* _button = nullptr;
    Engine::UI::RawImage* _icon = nullptr;
    Engine::GameObject* _highlightedImage = nullptr;
    Engine::GameObject* _statsHolder = nullptr;
    Engine::GameObject* _lockedText = nullptr;
    Engine::UI::Text* _labelText = nullptr;
    Engine::UI::Text* _lvlText = nullptr;
    Engine::UI::LocalizedText* _damageText = nullptr;
    Engine::UI::Text* _damageValueText = nullptr;
    Engine::UI::LocalizedText* _fireRateText = nullptr;
    Engine::UI::Text* _fireRateValueText = nullptr;
    Engine::UI::LocalizedText* _reloadTimeText = nullptr;
    Engine::UI::Text* _reloadTimeValueText = nullptr;
    Engine::UI::LocalizedText* _rangeMaxText = nullptr;
    Engine::UI::Text* _rangeMaxValueText = nullptr;
    Engine::Subscription _onLocale;
};

}  // namespace Game::UI::Hud
