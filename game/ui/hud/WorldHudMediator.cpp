/*
 * Fills the level window with a slot and a model for each configured level, and empties it again
 * on hiding. The mediator owns the models, while the slots hold plain pointers to them. Clicks
 * come back through a delegate to OnLevelClick, which decides whether the level may load.
 */
#include "game/ui/hud/WorldHudMediator.h"

#include "engine/base/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Prefabs.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "game/config/GameConfig.h"
#include "game/core/Delegate.h"
#include "game/managers/HudManager.h"
#include "game/ui/MenuManager.h"
#include "game/ui/hud/LevelSlotView.h"
#include "game/ui/hud/SettingsHudMediator.h"

namespace Game::UI::Hud {

namespace {
using ClickHandler = Game::Core::Delegate<void(LevelSlotModel*)>;
}

void WorldHudMediator::Show() {
    const ClickHandler onClick = ClickHandler::Bind<&WorldHudMediator::OnLevelClick>(this);
    for (const Game::Config::LevelConfig& level : _config->Levels) {
        LevelSlotView& slot =
            Engine::Instantiate(*_view->LevelSlotPrefab(), &_view->Container()->GetTransform());
        slot.GetGameObject().SetActive(true);
        auto model = std::make_unique<LevelSlotModel>(level, _menuManager->Model.Enemies);
        slot.SetModel(model.get());
        // Moving the unique_ptr leaves the model at the same address, so the slot's pointer stays
        // good even when the vector grows.
        _models.push_back(std::move(model));
        _view->AddMissionSlot(&slot);
        slot.ON_SLOT_CLICK += onClick;
    }
    _settingsListener = _view->SettingsButton()->onClick.AddListener(
        [this] { _hudManager->ShowAdditional<SettingsHudMediator>(); });
}

void WorldHudMediator::Hide() {
    // Bound to the same method and object as in Show, so that -= finds the handler added there.
    const ClickHandler onClick = ClickHandler::Bind<&WorldHudMediator::OnLevelClick>(this);
    for (LevelSlotView* slot : _view->SlotViews()) {
        slot->ON_SLOT_CLICK -= onClick;
        // The slot lets go of its model before _models.clear() frees it.
        slot->SetModel(nullptr);
        Engine::Destroy(slot->GetGameObject());
    }
    _view->SlotViews().clear();
    _models.clear();
    if (_settingsListener) _view->SettingsButton()->onClick.RemoveListener(_settingsListener);
    _settingsListener = 0;
}

void WorldHudMediator::OnLevelClick(LevelSlotModel* model) {
    if (!model || !model->IsAvailable) return;
    // An open level still needs a scene index of 1 or more; otherwise the click is logged and the
    // menu stays.
    if (model->Config.SceneIndex <= 0) {
        Engine::Log::Error("Incorrect index of the loaded scene. See README.");
        return;
    }
    _flow->LoadLevel(model->Config);
}

}  // namespace Game::UI::Hud
