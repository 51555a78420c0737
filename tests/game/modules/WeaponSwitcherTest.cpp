// The level's weapon switcher: a slot per loadout weapon in order with the held one marked, the
// rounds text and bar, the reload bar and its countdown, and a tap that takes a weapon in hand.

#include "LevelPlayFixture.h"

#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/core/ui/GameView.h"
#include "game/scenes/WeaponSwitcherScene.h"
#include "game/ui/GameConstants.h"
#include "game/ui/hud/WeaponSwitcherHudMediator.h"
#include "game/ui/hud/WeaponSwitcherHudView.h"
#include "game/ui/hud/WeaponSwitcherSlotView.h"

using namespace Game::UI::Hud;

namespace {

// Drives the weapon switcher HUD with no frames run: the fixture builds it into a fresh game view,
// a mediator links it to the player's weapons, and the tests read the slot widgets back. Data
// flows both ways: a change to a weapon model must reach its slot's texts and bars, and a click on
// a slot must change the weapon the player holds. Each test prepares the loadout first and then
// calls Show, since the slots come with the mediator.
class WeaponSwitcherTest : public LevelPlay::LevelPlayFixture {
protected:
    void SetUp() override {
        LevelPlayFixture::SetUp();
        Engine::GameObject& holder = Engine::GameObject::Create("GameStart");
        gameView = &holder.AddComponent<Game::UI::GameView>();
        Game::Scenes::BuildWeaponSwitcher(*gameView, {1920, 1080});
        // The switcher is read back as the last HUD of the view, so nothing may add another in
        // between. A HUD of another type casts to null, and the assertion then keeps the test body
        // from running.
        view = dynamic_cast<WeaponSwitcherHudView*>(gameView->Huds.back());
        ASSERT_NE(view, nullptr);
    }
    void TearDown() override {
        // Null if a test never called Show. The first test has already hidden its mediator, so
        // InternalHide must bear a second call.
        if (mediator) mediator->InternalHide();
        mediator.reset();
        LevelPlayFixture::TearDown();
    }
    // Kept out of SetUp so that a test can change the loadout first. Injection comes before the
    // view is attached and shown.
    void Show() {
        mediator = std::make_unique<WeaponSwitcherHudMediator>();
        injector->Inject(mediator.get());
        mediator->Mediate(view);
        mediator->InternalShow();
    }
    // Looked up anew on each use, because hiding drops the slots; at() throws for an index without
    // one.
    const WeaponSwitcherSlotView::Widgets& Slot(std::size_t i) { return view->SlotViews().at(i)->Parts(); }

    Game::UI::GameView* gameView = nullptr;
    WeaponSwitcherHudView* view = nullptr;
    std::unique_ptr<WeaponSwitcherHudMediator> mediator;
};

TEST_F(WeaponSwitcherTest, ASlotPerLoadoutWeaponInOrderTheHeldOneMarked) {
    ASSERT_EQ(player->Weapons.size(), 1u) << "the default loadout";
    Show();
    ASSERT_EQ(view->SlotViews().size(), 1u);
    EXPECT_EQ(Slot(0).LabelText->GetText(), player->Weapons[0]->Label);
    EXPECT_TRUE(Slot(0).ActivatedImage->ActiveSelf());
    mediator->InternalHide();
    EXPECT_TRUE(view->SlotViews().empty()) << "the slots go with the switcher";
}

TEST_F(WeaponSwitcherTest, RoundsAndTheReloadCountdownAreDrawnFromTheWeapon) {
    Show();
    Game::Domain::WeaponModel& weapon = *player->Weapons[0];
    weapon.Rounds = 30;
    weapon.RoundsLeft = 29;
    weapon.LvlConfig.ReloadTime = 2.0f;
    weapon.ReloadTimeElapsed = 0;
    // The fields above are plain writes; the slot is expected to redraw inside this call.
    weapon.SetChanged();
    EXPECT_EQ(Slot(0).RoundsText->GetText(), Game::GameConstants::CartridgeIconString() + " 29");
    EXPECT_FLOAT_EQ(Slot(0).RoundsBarImage->GetFillAmount(), 29.0f / 30.0f);
    EXPECT_FALSE(Slot(0).ReloadBar->ActiveSelf());
    struct Case {
        float elapsed;
        bool shown;
        float fill;
        const char* text;
    };
    // The elapsed value counts down, and the fill is its share of the 2 s reload: 1.0 / 2.0 = 0.5,
    // 0.04 / 2.0 = 0.02. At 0.04 the text already rounds to "0.0" while the bar still shows; only
    // 0 hides it, even with no rounds left.
    for (const Case& c : {Case{2.0f, true, 1.0f, "2.0"}, Case{1.0f, true, 0.5f, "1.0"},
                          Case{0.04f, true, 0.02f, "0.0"}, Case{0.0f, false, 0.0f, "0.0"}}) {
        weapon.RoundsLeft = 0;
        weapon.ReloadTimeElapsed = c.elapsed;
        weapon.SetChanged();
        EXPECT_EQ(Slot(0).ReloadBar->ActiveSelf(), c.shown) << c.elapsed;
        EXPECT_NEAR(Slot(0).ReloadBarImage->GetFillAmount(), c.fill, 1e-5f) << c.elapsed;
        EXPECT_EQ(Slot(0).ReloadTimeElapsedText->GetText(), c.text) << c.elapsed;
    }
}

TEST_F(WeaponSwitcherTest, ATapOnASlotTakesThatWeaponIntoHand) {
    player->Weapons.push_back(
        std::make_unique<Game::Domain::WeaponModel>(config.WeaponsMap.at(1), manager->Model));
    Show();
    ASSERT_EQ(view->SlotViews().size(), 2u);
    EXPECT_TRUE(Slot(0).ActivatedImage->ActiveSelf());
    EXPECT_FALSE(Slot(1).ActivatedImage->ActiveSelf());
    // Invokes the click directly, so no layout or hit test takes part.
    Slot(1).Button->onClick.Invoke();
    EXPECT_EQ(player->Model.Weapon, player->Weapons[1].get());
    EXPECT_FALSE(Slot(0).ActivatedImage->ActiveSelf());
    EXPECT_TRUE(Slot(1).ActivatedImage->ActiveSelf());
    Slot(1).Button->onClick.Invoke();  // the held one: nothing changes
    EXPECT_EQ(player->Model.Weapon, player->Weapons[1].get());
}

}  // namespace
