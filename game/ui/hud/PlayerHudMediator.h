#pragma once
// The character shop: a slot per configured character, the click that shows a character in the
// preview, buying (with the cash prompt when cash is short) and choosing the character to play.
// Every purchase and choice is saved at once.

#include "game/ui/hud/PlayerHudView.h"
#include "game/ui/hud/PreviewHudMediator.h"

#include <memory>
#include <vector>

namespace Game::UI::Hud {

class PlayerHudMediator : public PreviewHudMediator<PlayerHudView> {
public:
    PlayerHudMediator();
    ~PlayerHudMediator() override;

    // The clicked character; a placeholder of Type -1 until the first click.
    const Domain::PlayerModel& ClickedModel() const { return *_clickedModel; }

protected:
    void Show() override;
    void Hide() override;

private:
    void InstantiateSlots();
    void OnSlotClick(Domain::PlayerModel* model);
    void OnBuy();
    void OnSelect();
    void UpdateButtons();
    void MarkSelected(Domain::PlayerModel& chosen, std::size_t modelsSoFar);

    std::vector<std::unique_ptr<Domain::PlayerModel>> _models;
    std::unique_ptr<Domain::PlayerModel> _placeholder;
    Domain::PlayerModel* _clickedModel = nullptr;
    int _buyListener = 0;
    int _selectListener = 0;
};

}  // namespace Game::UI::Hud
