#include "game/ui/hud/WeaponHudView.h"

#include "engine/scene/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "game/ui/hud/WeaponSlotView.h"

namespace Game::UI::Hud {

void WeaponHudView::ShowDetails(Domain::WeaponModel* weapon) {
    if (!_details) return;
    // The details observe the weapon while they show and let go of it before it goes.
    if (_details->Model() != weapon) _details->SetModel(weapon);
    _details->GetGameObject().SetActive(weapon != nullptr);
    if (_listWindow) {
        const glm::vec2 max = _listWindow->GetOffsetMax();
        _listWindow->SetOffsets(_listWindow->GetOffsetMin(),
                                {max.x, -(weapon ? _listTopUnderDetails : _listTop)});
    }
}

}  // namespace Game::UI::Hud
