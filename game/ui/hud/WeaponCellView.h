#pragma once
// One of the weapon window's four loadout cells: the rectangle an equipped weapon's slot sits
// in, whether one does, and the index of the cell in the stored loadout.

#include "engine/scene/Behaviour.h"

namespace Engine::UI {
class RectTransform;
}

namespace Game::UI::Hud {

class WeaponCellView : public Engine::Behaviour {
public:
    explicit WeaponCellView(Engine::UI::RectTransform& rect, int id) : ID(id), _rect(&rect) {}

    Engine::UI::RectTransform& Transform() const { return *_rect; }

    // A slot sits in this cell.
    bool IsOccupied = false;
    // Index of this cell in GameModel::SelectedWeapons.
    int ID = 0;

private:
    Engine::UI::RectTransform* _rect;
};

}  // namespace Game::UI::Hud
