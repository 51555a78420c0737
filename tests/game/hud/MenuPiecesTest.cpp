// Pieces of the main menu on their own: the preview character's loadout, the bar's layout and
// the press animation.

#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "engine/storage/Storage.h"
#include "engine/storage/TempFolder.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Button.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/RectTransform.h"
#include "game/config/GameConfig.h"
#include "game/core/Context.h"
#include "game/domain/ProgressService.h"
#include "game/ui/MenuManager.h"
#include "game/ui/hud/ButtonAnimation.h"
#include "game/ui/hud/MenuController.h"
#include "game/ui/hud/PlayerMenuController.h"

#include "support/EngineFixture.h"

#include <gtest/gtest.h>

// Two of the four cells hold a weapon, so exactly two models are expected, in cell order: type 2,
// then type 0. The preview's own weapon is checked against the first of them.
TEST(PlayerMenuController, OneWeaponModelPerFilledCellAndThePreviewHoldsTheFirst) {
    StorageTest::TempFolder data;
    Engine::Storage::Shutdown();
    // The folder is declared outside the inner block and the storage is shut down before the
    // directory changes, so `Default()` is asked for only once the temporary path is set.
    Engine::Storage::SetDataDirectory(data.Path());
    {
        Engine::Services services;  // the prefabs the configuration reads
        Game::Config::GameConfig config = Game::Config::GameConfig::Load();
        Game::Domain::ProgressService progress(config, Engine::Storage::Default());
        Game::MenuManager menu(progress);
        // Weapon type 0 is a real weapon and -1 an empty cell, so a test for non-zero instead of
        // non-negative would lose the last cell.
        menu.Model.SelectedWeapons = {2, -1, -1, 0};
        Injection::Context context;
        context.Install(&menu, &config);
        Game::UI::Hud::PlayerMenuController player(config.PlayersMap.at(1), context);
        ASSERT_EQ(player.Weapons.size(), 2u);
        EXPECT_EQ(player.Weapons[0]->Type, 2);
        EXPECT_EQ(player.Weapons[1]->Type, 0);
        ASSERT_NE(player.Model->Weapon, nullptr);
        EXPECT_EQ(player.Model->Weapon->Type, 2);
        EXPECT_NE(player.Model->Weapon, player.Weapons[0].get()) << "a model of its own";
        EXPECT_EQ(player.Model->Type, 1);
        player.Dispose();
        EXPECT_TRUE(player.Weapons.empty());
    }
    // The block has ended, so the services and the progress that was handed the storage are
    // destroyed before it shuts down.
    Engine::Storage::Shutdown();
    Engine::Storage::SetDataDirectory({});
}

// With three buttons a share is one third. The chosen one takes 1.4 / 3 = 0.466667 and the other
// two split the remaining 1.6 shares, 0.8 / 3 = 0.266667 each. Each pair is a button's start and
// end along the bar, and a button starts where the one before it ends.
TEST(MenuController, TheChosenButtonTakesOnePointFourShares) {
    struct Case {
        int clicked;
        std::vector<glm::vec2> anchors;
    };
    const Case cases[] = {{0, {{0, 0.466667f}, {0.466667f, 0.733333f}, {0.733333f, 1}}},
                          {1, {{0, 0.266667f}, {0.266667f, 0.733333f}, {0.733333f, 1}}},
                          {2, {{0, 0.266667f}, {0.266667f, 0.533333f}, {0.533333f, 1}}}};
    for (const Case& c : cases) {
        const std::vector<glm::vec2> layout = Game::UI::Hud::MenuController::ButtonLayout(c.clicked, 3);
        ASSERT_EQ(layout.size(), 3u);
        for (std::size_t i = 0; i < 3; ++i) {
            EXPECT_NEAR(layout[i].x, c.anchors[i].x, 1e-5f) << c.clicked << " " << i;
            EXPECT_NEAR(layout[i].y, c.anchors[i].y, 1e-5f) << c.clicked << " " << i;
        }
    }
    EXPECT_TRUE(Game::UI::Hud::MenuController::ButtonLayout(0, 0).empty());
}

class ButtonAnimationTest : public EngineFixture {
protected:
    // The button and its state are in place before the animation component is added; the flag is
    // set straight after, before any pointer event.
    ButtonAnimation& Make(bool withButton, bool interactable, bool dependsOnInteractability) {
        Engine::GameObject& object = Engine::GameObject::Create("Button");
        object.AddComponent<Engine::UI::RectTransform>();
        if (withButton) object.AddComponent<Engine::UI::Button>().SetInteractable(interactable);
        auto& animation = object.AddComponent<ButtonAnimation>();
        animation._depensOnInteactability = dependsOnInteractability;
        return animation;
    }
    static float Scale(ButtonAnimation& animation) { return animation.GetTransform().GetLocalScale().x; }
    // Steps of 5 ms imitate frames. The small margin absorbs rounding in the running sum, so 0.1 s
    // gives 20 steps and not 21.
    static void Advance(float seconds) {
        for (float t = 0; t < seconds - 1e-6f; t += 0.005f) Engine::TweenManager::Update(0.005f, 0.005f);
    }
    Engine::UI::PointerEventData data;
};

// A disabled button holds still even with the flag off, while a missing button blocks the
// animation only with the flag on.
TEST_F(ButtonAnimationTest, AnimatesOnlyWhenTheButtonLetsIt) {
    struct Case {
        bool withButton, interactable, depends, animates;
    };
    const Case cases[] = {{false, false, true, false},
                          {false, false, false, true},
                          {true, false, false, false},
                          {true, true, true, true}};
    for (const Case& c : cases) {
        ButtonAnimation& animation = Make(c.withButton, c.interactable, c.depends);
        animation.OnPointerDown(data);
        Advance(0.1f);
        EXPECT_NEAR(Scale(animation), c.animates ? 0.9f : 1.0f, 1e-4f)
            << c.withButton << c.interactable << c.depends;
    }
}

TEST_F(ButtonAnimationTest, AReleaseDuringThePressStartsFromWhereThePressStopped) {
    ButtonAnimation& animation = Make(true, true, true);
    animation.OnPointerDown(data);
    Advance(0.025f);
    // After 25 ms the press is still under way, so the scale lies strictly between rest and the
    // full 0.9.
    const float pressed = Scale(animation);
    EXPECT_LT(pressed, 1.0f);
    EXPECT_GT(pressed, 0.9f);
    animation.OnPointerUp(data);
    EXPECT_EQ(Engine::ActiveTweenCount(&animation.GetTransform()), 1) << "the press tween was stopped";
    // An update of zero length applies the new tween's starting value without letting time pass; a
    // release that began from 0.9 or 1 would show as a jump here.
    Engine::TweenManager::Update(0.0f, 0.0f);
    EXPECT_NEAR(Scale(animation), pressed, 1e-4f);
    Advance(0.2f);
    EXPECT_NEAR(Scale(animation), 1.0f, 1e-4f);
}
