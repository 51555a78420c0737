#pragma once
// Drives one weapon slot: gives the view its model, raises ON_SLOT_CLICK with itself when the
// slot is clicked, and moves the slot into a loadout cell (narrowed to the cell's width, its
// right part stretched) and back to the list (its made size again).
//
//   WeaponSlotController controller(slotView, model);
//   controller.PutToCell(*cells[0]);
//   controller.RemoveFromCell(*listContainer);   // back as the list's last slot
//   controller.Dispose();

#include "game/core/Action.h"

#include <glm/vec2.hpp>

namespace Engine::UI {
class RectTransform;
}
namespace Game::Domain {
class WeaponModel;
}

namespace Game::UI::Hud {

class WeaponCellView;
class WeaponSlotView;

class WeaponSlotController {
public:
    // Width of a slot sitting in a cell, canvas units.
    static constexpr float kCellWidth = 380.0f;
    // In a cell every name is drawn at this one size, so the four cells read alike.
    static constexpr int kCellNameSize = 28;
    // Room left between a name in a cell and the cell's right edge, canvas units.
    static constexpr float kCellTextMargin = 12.0f;

    Game::Core::Action<WeaponSlotController*> ON_SLOT_CLICK;

    WeaponSlotView* View;
    Domain::WeaponModel* Model;
    // The cell the slot sits in, or last sat in; none before the first.
    WeaponCellView* Cell = nullptr;
    bool IsInCell = false;
    glm::vec2 nominalSize{0.0f};
    glm::vec2 nominalAnchorMax{1.0f};
    glm::vec2 nominalOffsetMax{0.0f};

    WeaponSlotController(WeaponSlotView& view, Domain::WeaponModel& model);
    WeaponSlotController(const WeaponSlotController&) = delete;
    WeaponSlotController& operator=(const WeaponSlotController&) = delete;

    void PutToCell(WeaponCellView& cell);
    void RemoveFromCell(Engine::UI::RectTransform& parent);
    // Moves the slot under `parent` as its last child, at its origin and scale 1.
    void Parent(Engine::UI::RectTransform& parent);
    // Stops listening to the slot's button.
    void Dispose();

private:
    int _clickListener = 0;
};

}  // namespace Game::UI::Hud
