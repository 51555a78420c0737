/*
 * Ties one slot view to one weapon model and moves the slot between the list and a loadout cell.
 * The constructor records the slot's list layout, PutToCell overrides parts of it, and
 * RemoveFromCell writes the recorded values back. Both moves go through Parent and keep the cell's
 * IsOccupied flag in step with IsInCell.
 */
#include "game/ui/hud/WeaponSlotController.h"

#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/core/ActionExtentions.h"
#include "game/domain/WeaponModel.h"
#include "game/ui/hud/WeaponCellView.h"
#include "game/ui/hud/WeaponSlotView.h"

namespace Game::UI::Hud {

// The layout is recorded here, so the slot must still have its list shape when the controller is
// made.
WeaponSlotController::WeaponSlotController(WeaponSlotView& view, Domain::WeaponModel& model)
    : View(&view), Model(&model) {
    if (Engine::UI::RectTransform* base = view.TransformBase()) nominalSize = base->GetSizeDelta();
    if (Engine::UI::RectTransform* right = view.TransformRight()) {
        nominalAnchorMax = right->GetAnchorMax();
        nominalOffsetMax = right->GetOffsetMax();
    }
    view.SetModel(&model);
    if (Engine::UI::Button* button = view.Button())
        _clickListener = button->onClick.AddListener(
            [this] { Game::Core::ActionExtentions::SafeInvoke(ON_SLOT_CLICK, this); });
}

void WeaponSlotController::PutToCell(WeaponCellView& cell) {
    Cell = &cell;
    cell.IsOccupied = true;
    IsInCell = true;
    Parent(cell.Transform());
    Model->SetChanged();
    // Only the width changes: a slot made 900 by 160 becomes 380 by 160 in the cell.
    if (Engine::UI::RectTransform* base = View->TransformBase())
        base->Place({0.5f, 0.5f}, {0.5f, 0.5f}, {0.0f, 0.0f}, {kCellWidth, nominalSize.y});
    // In a cell the name and level end just inside the cell's right edge.
    if (Engine::UI::RectTransform* right = View->TransformRight()) {
        right->SetAnchorMax({1.0f, nominalAnchorMax.y});
        right->SetOffsets(right->GetOffsetMin(), {-kCellTextMargin, nominalOffsetMax.y});
    }
    if (Engine::UI::Text* label = View->LabelText()) {
        // Best fit goes off so that the fixed size set next counts. Its limits are passed back
        // unchanged, since RemoveFromCell turns best fit on again with them.
        label->SetBestFit(false, label->GetBestFitMinSize(), label->GetBestFitMaxSize());
        label->SetFontSize(kCellNameSize);
    }
}

void WeaponSlotController::RemoveFromCell(Engine::UI::RectTransform& parent) {
    // The cell is marked free, but Cell keeps pointing to it: the mediator reads its ID
    // afterwards.
    if (Cell) Cell->IsOccupied = false;
    IsInCell = false;
    Parent(parent);
    Model->SetChanged();
    if (Engine::UI::RectTransform* base = View->TransformBase()) base->SetSizeDelta(nominalSize);
    if (Engine::UI::RectTransform* right = View->TransformRight()) {
        right->SetAnchorMax(nominalAnchorMax);
        right->SetOffsets(right->GetOffsetMin(), nominalOffsetMax);
    }
    if (Engine::UI::Text* label = View->LabelText())
        label->SetBestFit(true, label->GetBestFitMinSize(), label->GetBestFitMaxSize());
}

void WeaponSlotController::Parent(Engine::UI::RectTransform& parent) {
    Engine::UI::RectTransform* base = View->TransformBase();
    if (!base) return;
    // Position and scale are set after the change of parent, so the slot starts at the new
    // parent's origin.
    base->SetParent(&parent);
    base->GetTransform().SetAsLastSibling();
    base->SetAnchoredPosition({0.0f, 0.0f});
    base->GetTransform().SetLocalScale(glm::vec3(1.0f));
}

// The button's listener captures this controller, so it must come off before the controller is
// destroyed. Zeroing the id makes a second call harmless.
void WeaponSlotController::Dispose() {
    if (_clickListener && View->Button()) View->Button()->onClick.RemoveListener(_clickListener);
    _clickListener = 0;
}

}  // namespace Game::UI::Hud
