// The two shops and the cash prompt through the real frame loop and scripted taps, checked
// against what the store keeps: the per-item keys ("1Player", "2Weapon", "2Lvl") and the "model"
// document.

#include "engine/anim/AnimatorComponent.h"
#include "engine/render/Icons.h"
#include "engine/render/Texture.h"
#include "engine/resources/Localization.h"
#include "engine/scene/GameObject.h"
#include "engine/storage/KeyValueStore.h"
#include "engine/ui/Button.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/GameStartBehaviour.h"
#include "game/core/Context.h"
#include "game/domain/GameModel.h"
#include "game/domain/PlayerModel.h"
#include "game/domain/WeaponModel.h"
#include "game/flow/GameRun.h"
#include "game/level/GameManager.h"
#include "game/level/player/PlayerController.h"
#include "game/managers/HudManager.h"
#include "game/states/GameMenuState.h"
#include "game/states/GamePlayState.h"
#include "game/states/GameStateManager.h"
#include "game/ui/MenuManager.h"
#include "game/ui/hud/MenuController.h"
#include "game/ui/hud/PlayerMenuController.h"
#include "game/ui/hud/PlayerSlotView.h"
#include "game/ui/hud/PreviewRoom.h"
#include "game/ui/hud/WeaponHudView.h"
#include "game/ui/hud/WeaponSlotView.h"

#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include <nlohmann/json.hpp>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace {

const std::string kBar = "MenuCanvas/MainMenu/SafeArea/ButtonBar/";
const std::string kWindows = "MenuCanvas/MainMenu/Windows/";
const std::string kPlayerArea = kWindows + "PlayerWindow/Content/SafeArea/";
const std::string kPlayerList = kPlayerArea + "CharacterList/Content/";
const std::string kWeaponArea = kWindows + "WeaponWindow/Content/SafeArea/";
const std::string kWeaponList = kWeaponArea + "WeaponList/Content/";
const std::string kPrompt = "PromptCanvas/NotEnoughCash";
const std::string kPromptButtons = kPrompt + "/PromptPanel/";

constexpr int kShotgun = 2;  // 900 to buy, four levels
constexpr int kMedic = 1;    // 500 to buy

// A menu on screen with the given window open and the player holding `cash`.
class ShopScenario : public ::testing::Test {
protected:
    // A new run of the game (one lives at a time: the last one ends first).
    void Restart(glm::ivec2 screen = {1920, 1080}) {
        _run.reset();
        _run = std::make_unique<GameRun>(screen);
    }

    void Open(const char* barButton, int cash) {
        if (!_run) Restart();
        game().Frames(2);
        ASSERT_NE(game().Menu(), nullptr);
        SetCash(cash);
        game().Tap(kBar + barButton);
        game().Frames(20);  // the windows slide into place
    }

    void SetCash(int cash) {
        Game::Domain::GameModel& model = game().Menu()->Model;
        model.Cash = cash;
        model.SetChanged();
        model.Save();
    }

    nlohmann::json Stored() {
        return nlohmann::json::parse(game().Store().GetString(Game::Domain::GameModel::kModelKey, "{}"));
    }

    bool Shown(const std::string& path) {
        Engine::GameObject* object = game().Find(path);
        return object && object->ActiveInHierarchy();
    }

    std::string TextOf(const std::string& path) {
        return game().Find(path)->GetComponent<Engine::UI::Text>()->GetText();
    }

    Game::Managers::HudManager& Huds() {
        return *game().Start()->Context()->Get<Game::Managers::HudManager>();
    }

    Game::UI::Hud::WeaponSlotView& WeaponSlot(const std::string& path) {
        return *game().Find(path)->GetComponent<Game::UI::Hud::WeaponSlotView>();
    }

    // The weapon types in the list container, top to bottom.
    std::vector<std::string> ListOrder() {
        std::vector<std::string> names;
        for (Engine::Transform* child :
             game().Find(kWeaponList.substr(0, kWeaponList.size() - 1))->GetTransform().GetChildren())
            if (!child->GetGameObject().IsDestroyPending()) names.push_back(child->GetGameObject().GetName());
        return names;
    }

    // A finger drags the weapon list up until its last slots are in view.
    void ScrollWeaponListDown() {
        const glm::vec2 centre = game().Run().WidgetCentre(kWeaponArea + "WeaponList");
        game().Run().Drag(centre - glm::vec2(0, 200), centre + glm::vec2(0, 500), 20);
        game().Frames(60);  // the fling comes to rest at the end
    }

    GameRun& game() { return *_run; }

    std::unique_ptr<GameRun> _run;
};

}  // namespace

TEST_F(ShopScenario, TheCharacterWindowOpensOnTheChosenCharacter) {
    Open("PlayerButton", 100);
    const auto* ranger =
        game().Find(kPlayerList + "PlayerSlot0")->GetComponent<Game::UI::Hud::PlayerSlotView>();
    const auto* medic =
        game().Find(kPlayerList + "PlayerSlot1")->GetComponent<Game::UI::Hud::PlayerSlotView>();
    EXPECT_TRUE(ranger->HighlightedImage()->ActiveSelf());
    EXPECT_TRUE(ranger->SelectedText()->ActiveSelf());
    EXPECT_FALSE(ranger->LockedText()->ActiveSelf());
    EXPECT_EQ(ranger->Icon()->GetColor(), glm::vec4(1.0f));
    EXPECT_FALSE(medic->HighlightedImage()->ActiveSelf());
    EXPECT_TRUE(medic->LockedText()->ActiveSelf());
    EXPECT_EQ(medic->Icon()->GetColor(), glm::vec4(0.5f, 0.5f, 0.5f, 1.0f));
    EXPECT_EQ(TextOf(kPlayerList + "PlayerSlot1/Label"), "Medic");
    EXPECT_FALSE(Shown(kPlayerArea + "BuyCharacterButton"));
    EXPECT_FALSE(Shown(kPlayerArea + "SelectCharacterButton"));

    // The chosen character clicked again changes nothing, not even the preview.
    const std::string before = game().Menu()->Player->Model->Prefab.Name;
    game().Tap(kPlayerList + "PlayerSlot0");
    EXPECT_EQ(game().Menu()->Player->Model->Prefab.Name, before);
    EXPECT_FALSE(Shown(kPlayerArea + "SelectCharacterButton"));
}

TEST_F(ShopScenario, BuyingACharacterWithExactCashLeavesZeroAndSelectingChoosesIt) {
    Open("PlayerButton", 500);
    game().Tap(kPlayerList + "PlayerSlot1");
    EXPECT_EQ(game().Menu()->Player->Model->Prefab.Name, "SurvivorMedic")
        << "the preview shows the clicked one";
    ASSERT_TRUE(Shown(kPlayerArea + "BuyCharacterButton"));
    EXPECT_EQ(TextOf(kPlayerArea + "BuyCharacterButton/Price"), "500");
    EXPECT_FALSE(Shown(kPlayerArea + "SelectCharacterButton"));
    EXPECT_FALSE(game().Store().HasKey("1Player"));

    game().Tap(kPlayerArea + "BuyCharacterButton");
    EXPECT_EQ(game().Store().GetInt("1Player"), 1);
    EXPECT_EQ(Stored()["Cash"], 0);
    EXPECT_EQ(Stored()["SelectedPlayer"], 0) << "buying does not choose";
    EXPECT_EQ(TextOf("MenuCanvas/SafeArea/Counters/Cash"), "0");
    EXPECT_FALSE(Shown(kPlayerList + "PlayerSlot1/Locked"));
    EXPECT_FALSE(Shown(kPlayerArea + "BuyCharacterButton"));
    ASSERT_TRUE(Shown(kPlayerArea + "SelectCharacterButton"));

    game().Tap(kPlayerArea + "SelectCharacterButton");
    EXPECT_EQ(Stored()["SelectedPlayer"], kMedic);
    EXPECT_TRUE(Shown(kPlayerList + "PlayerSlot1/Selected"));
    EXPECT_FALSE(Shown(kPlayerList + "PlayerSlot0/Selected"));
    EXPECT_EQ(game().Find(kPlayerList + "PlayerSlot1/Icon")->GetComponent<Engine::UI::RawImage>()->GetColor(),
              glm::vec4(1.0f));
    EXPECT_FALSE(Shown(kPlayerArea + "SelectCharacterButton"));
}

// The Characters tab shows the chosen character: the Ranger at first, the Medic once chosen, and
// still the Medic when the menu opens again.
TEST_F(ShopScenario, TheCharactersTabShowsTheChosenCharacter) {
    _run = std::make_unique<GameRun>(glm::ivec2{1280, 720}, true, std::vector<std::string>{}, false);
    Open("PlayerButton", 500);
    const std::string tab = "MenuCanvas/MainMenu/SafeArea/ButtonBar/PlayerButton/Icon";
    auto picture = [&] { return game().Find(tab)->GetComponent<Engine::UI::RawImage>()->GetTexture(); };
    const unsigned ranger = Engine::Icons::Get("SurvivorRanger", Engine::IconView::Front)->GlName();
    const unsigned medic = Engine::Icons::Get("SurvivorMedic", Engine::IconView::Front)->GlName();
    ASSERT_NE(ranger, medic);
    EXPECT_EQ(picture(), ranger);
    game().Tap(kPlayerList + "PlayerSlot1");
    EXPECT_EQ(picture(), ranger) << "a click only shows it in the preview";
    game().Tap(kPlayerArea + "BuyCharacterButton");
    game().Tap(kPlayerArea + "SelectCharacterButton");
    EXPECT_EQ(picture(), medic);
    game().Start()->Reload();
    game().Frames(3);
    EXPECT_EQ(picture(), medic) << "the next visit of the menu";
}

// The preview faces the camera with a one-handed gun and turns a long one side-on.
TEST_F(ShopScenario, ThePreviewTurnsALongGunSideOn) {
    Open("WeaponButton", 0);
    auto turn = [&] {
        const auto* view = game()
                               .Find("MenuCanvas/MainMenu/Windows/WeaponWindow/Content")
                               ->GetComponent<Game::UI::Hud::WeaponHudView>();
        const Engine::GameObject* player = view->Preview().Player();
        if (!player) return -1.0f;
        // The yaw as a turn from facing the camera, in [0, 360).
        const float yaw =
            player->GetTransform().GetLocalEulerAngles().y - Game::UI::Hud::CharacterPreview::kUnitRotationY;
        return std::fmod(yaw + 720.0f, 360.0f);
    };
    game().Tap(kWeaponList + "WeaponSlot1");  // the SMG, one-handed
    EXPECT_NEAR(turn(), 0.0f, 0.01f);
    game().Tap(kWeaponList + "WeaponSlot3");  // the assault rifle
    EXPECT_NEAR(turn(), std::fmod(Game::UI::Hud::CharacterPreview::kLongGunTurnY + 360.0f, 360.0f), 0.01f);
}

// The preview's gun sits in the hand it hangs from after every change of gun: the hand's bone is
// written each frame, as a bone that carries something must be (writing every bone moves nothing).
TEST_F(ShopScenario, ThePreviewsGunStaysInTheHand) {
    Open("WeaponButton", 0);
    const auto* view = game()
                           .Find("MenuCanvas/MainMenu/Windows/WeaponWindow/Content")
                           ->GetComponent<Game::UI::Hud::WeaponHudView>();
    for (const char* slot : {"WeaponSlot1", "WeaponSlot3"}) {
        SCOPED_TRACE(slot);
        game().Tap(kWeaponList + slot);
        game().Frames(20);
        const Engine::GameObject* weapon = view->Preview().Weapon();
        const Engine::GameObject* player = view->Preview().Player();
        ASSERT_TRUE(weapon && player);
        auto* animator = player->GetComponentInChildren<Engine::AnimatorComponent>();
        ASSERT_NE(animator, nullptr);
        const glm::vec3 held = weapon->GetTransform().GetPosition();
        animator->WriteAllBones();
        EXPECT_LT(glm::distance(held, weapon->GetTransform().GetPosition()), 1e-3f);
    }
}

// The weapon window's preview stands between the loadout cells and the list, and is drawn
// smaller where that room is narrow: a 4:3 tablet shrinks a side-on long gun, the widest screens
// show even that at full size.
TEST_F(ShopScenario, ThePreviewFitsBetweenTheCellsAndTheList) {
    struct Case {
        glm::ivec2 screen;
        const char* slot;
        bool full;  // drawn at full size
    };
    const Case cases[] = {{{1024, 768}, "WeaponSlot3", false},  // the assault rifle
                          {{1024, 768}, "WeaponSlot1", false},  // the SMG, the body alone
                          {{2560, 1080}, "WeaponSlot3", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.screen.x) + "x" + std::to_string(c.screen.y) + " " + c.slot);
        Restart(c.screen);
        Open("WeaponButton", 0);
        game().Tap(kWeaponList + c.slot);
        game().Frames(3);
        const auto* view = game()
                               .Find("MenuCanvas/MainMenu/Windows/WeaponWindow/Content")
                               ->GetComponent<Game::UI::Hud::WeaponHudView>();
        Engine::GameObject& spawn = view->SpawnPlace()->GetGameObject();
        const auto* room = spawn.GetComponent<Game::UI::Hud::PreviewRoom>();
        ASSERT_NE(room, nullptr);
        glm::vec3 roomCorners[4], cellCorners[4], listCorners[4];
        spawn.GetComponent<Engine::UI::RectTransform>()->GetWorldCorners(roomCorners);
        game()
            .Find(kWeaponArea + "WeaponCell0")
            ->GetComponent<Engine::UI::RectTransform>()
            ->GetWorldCorners(cellCorners);
        game()
            .Find(kWeaponArea + "WeaponList")
            ->GetComponent<Engine::UI::RectTransform>()
            ->GetWorldCorners(listCorners);
        EXPECT_GT(roomCorners[0].x, cellCorners[2].x) << "the room starts right of the cells";
        EXPECT_LT(roomCorners[2].x, listCorners[0].x) << "the room ends left of the list";
        EXPECT_EQ(room->Fit() == 1.0f, c.full) << "fit " << room->Fit();
        const float scale = view->Preview().Player()->GetTransform().GetLocalScale().x;
        EXPECT_NEAR(scale, Game::UI::Hud::CharacterPreview::kUnitScale * room->Fit(), 0.01f);
    }
}

// Short cash opens the prompt and changes nothing; its close button only closes it, its second
// button also takes the menu to the level window.
TEST_F(ShopScenario, ShortCashOpensThePromptAndItsButtonsCloseOrGoToTheLevels) {
    struct Case {
        const char* window;
        const char* slot;
        const char* buy;
        const char* promptButton;
        int windowAfter;  // the main menu's window once the prompt is gone
    };
    const Case cases[] = {
        {"PlayerButton", "CharacterList/Content/PlayerSlot1", "BuyCharacterButton", "PromptCloseButton", 0},
        {"WeaponButton", "WeaponList/Content/WeaponSlot2", "BuyWeaponButton", "PromptCloseButton", 1},
        {"PlayerButton", "CharacterList/Content/PlayerSlot1", "BuyCharacterButton", "PromptEarnCashButton",
         2},
        {"WeaponButton", "WeaponList/Content/WeaponSlot2", "BuyWeaponButton", "PromptEarnCashButton", 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.window) + " " + c.promptButton);
        Restart();
        const bool weapons = std::string(c.window) == "WeaponButton";
        const std::string area = weapons ? kWeaponArea : kPlayerArea;
        Open(c.window, weapons ? 899 : 499);
        game().Tap(area + c.slot);
        game().Tap(area + c.buy);
        ASSERT_TRUE(Shown(kPrompt));
        EXPECT_EQ(Stored()["Cash"], weapons ? 899 : 499);
        EXPECT_FALSE(game().Store().HasKey(weapons ? "2Weapon" : "1Player"));

        game().Tap(kPromptButtons + c.promptButton);
        EXPECT_FALSE(Shown(kPrompt));
        EXPECT_EQ(Huds().OpenedHud(), nullptr);
        EXPECT_EQ(Huds().MainMenuController->CurrentButton(), c.windowAfter);
    }
}

TEST_F(ShopScenario, TheWeaponWindowOpensWithTheLoadoutInItsCellsAndNothingClicked) {
    Open("WeaponButton", 100);
    EXPECT_TRUE(Shown(kWeaponArea + "WeaponCell0/WeaponSlot0"));
    EXPECT_EQ(ListOrder(), (std::vector<std::string>{"WeaponSlot1", "WeaponSlot2", "WeaponSlot3",
                                                     "WeaponSlot4", "WeaponSlot5"}));
    for (const char* button :
         {"BuyWeaponButton", "UpgradeWeaponButton", "EquipWeaponButton", "RemoveWeaponButton"})
        EXPECT_FALSE(Shown(kWeaponArea + button)) << button;
    EXPECT_FALSE(Shown(kWeaponArea + "WeaponCell0/WeaponSlot0/Highlight"));

    // The pistol's strings at level 0 of five: 34 damage now, 40 next; 1.6 s reload, 1.5 next.
    Game::UI::Hud::WeaponSlotView& pistol = WeaponSlot(kWeaponArea + "WeaponCell0/WeaponSlot0");
    EXPECT_EQ(pistol.LvlText()->GetText(), "Upgrade 0/4");
    EXPECT_EQ(pistol.DamageValueText()->GetText(), "<color=yellow>34</color>   <color=green>40</color>");
    EXPECT_EQ(pistol.ReloadTimeValueText()->GetText(),
              "<color=yellow>1.6</color>   <color=green>1.5</color>");
    // Its real fire rate (0.45 s between shots) and reach.
    EXPECT_EQ(pistol.FireRateValueText()->GetText(), "<color=yellow>2.2</color>/s");
    EXPECT_EQ(pistol.RangeMaxValueText()->GetText(), "<color=yellow>8</color>");
    EXPECT_TRUE(pistol.StatsHolder()->ActiveSelf());
    EXPECT_FALSE(WeaponSlot(kWeaponList + "WeaponSlot2").StatsHolder()->ActiveSelf()) << "not owned";

    // The only weapon in a cell cannot be taken out.
    game().Tap(kWeaponArea + "WeaponCell0/WeaponSlot0");
    EXPECT_TRUE(Shown(kWeaponArea + "WeaponCell0/WeaponSlot0/Highlight"));
    EXPECT_EQ(game().Menu()->Player->Model->Weapon->Prefab.Name, "WeaponPistol");
    EXPECT_TRUE(Shown(kWeaponArea + "UpgradeWeaponButton"));
    EXPECT_FALSE(Shown(kWeaponArea + "RemoveWeaponButton"));
    EXPECT_FALSE(Shown(kWeaponArea + "EquipWeaponButton"));

    // The clicked slot clicked again rebuilds nothing: the preview keeps its weapon object.
    const auto* view =
        game().Find(kWindows + "WeaponWindow/Content")->GetComponent<Game::UI::Hud::WeaponHudView>();
    const Engine::GameObject* held = view->Preview().Weapon();
    ASSERT_NE(held, nullptr);
    game().Tap(kWeaponArea + "WeaponCell0/WeaponSlot0");
    EXPECT_EQ(view->Preview().Weapon(), held);
}

TEST_F(ShopScenario, BuyingWithExactCashThenUpgradingToTheTopShowsMax) {
    Open("WeaponButton", 900);
    const std::string shotgun = kWeaponList + "WeaponSlot2";
    game().Tap(shotgun);
    EXPECT_EQ(game().Menu()->Player->Model->Weapon->Prefab.Name, "WeaponShotgun")
        << "shown in the hand unowned";
    EXPECT_EQ(TextOf(kWeaponArea + "BuyWeaponButton/Price"), "900");
    game().Tap(kWeaponArea + "BuyWeaponButton");
    EXPECT_EQ(game().Store().GetInt("2Weapon"), 1);
    EXPECT_EQ(Stored()["Cash"], 0);
    EXPECT_EQ(Stored()["SelectedWeapons"], nlohmann::json::parse("[0,-1,-1,-1]")) << "bought, not equipped";
    EXPECT_FALSE(Shown(kWeaponArea + "BuyWeaponButton"));
    EXPECT_TRUE(Shown(kWeaponArea + "EquipWeaponButton"));
    ASSERT_TRUE(Shown(kWeaponArea + "UpgradeWeaponButton"));

    Game::UI::Hud::WeaponSlotView& slot = WeaponSlot(shotgun);
    const Game::Domain::WeaponModel& model = *slot.Model();
    for (int level = 1; level <= 3; ++level) {
        SCOPED_TRACE(level);
        // Exactly the next level's price each time.
        SetCash(model.LvlConfigNext.PriceUpgrade);
        EXPECT_EQ(TextOf(kWeaponArea + "UpgradeWeaponButton/Price"),
                  std::to_string(model.LvlConfigNext.PriceUpgrade));
        game().Tap(kWeaponArea + "UpgradeWeaponButton");
        EXPECT_EQ(game().Store().GetInt("2Lvl"), level);
        EXPECT_EQ(Stored()["Cash"], 0);
    }
    EXPECT_EQ(slot.LvlText()->GetText(), "Upgrade <color=green>MAX</color>");
    EXPECT_FALSE(Shown(kWeaponArea + "UpgradeWeaponButton"));
    EXPECT_EQ(slot.DamageValueText()->GetText().find("green"), std::string::npos) << "no next level to show";
    EXPECT_EQ(slot.ReloadTimeValueText()->GetText().find("green"), std::string::npos);
}

TEST_F(ShopScenario, EquipFillsTheLowestFreeCellAndRemoveMovesTheSelection) {
    Open("WeaponButton", 900);
    game().Tap(kWeaponList + "WeaponSlot2");
    game().Tap(kWeaponArea + "BuyWeaponButton");
    game().Tap(kWeaponArea + "EquipWeaponButton");
    EXPECT_TRUE(Shown(kWeaponArea + "WeaponCell1/WeaponSlot2"));
    EXPECT_EQ(Stored()["SelectedWeapons"], nlohmann::json::parse("[0,2,-1,-1]"));
    EXPECT_FALSE(Shown(kWeaponArea + "EquipWeaponButton"));
    EXPECT_TRUE(Shown(kWeaponArea + "RemoveWeaponButton")) << "two cells filled";

    // Out of its cell the pistol goes to the end of the list; the shotgun, the first equipped
    // weapon left, becomes the clicked one.
    game().Tap(kWeaponArea + "WeaponCell0/WeaponSlot0");
    game().Tap(kWeaponArea + "RemoveWeaponButton");
    EXPECT_EQ(Stored()["SelectedWeapons"], nlohmann::json::parse("[-1,2,-1,-1]"));
    EXPECT_EQ(ListOrder().back(), "WeaponSlot0");
    EXPECT_TRUE(Shown(kWeaponArea + "WeaponCell1/WeaponSlot2/Highlight"));
    EXPECT_EQ(game().Menu()->Player->Model->Weapon->Prefab.Name, "WeaponShotgun");
    EXPECT_FALSE(Shown(kWeaponArea + "RemoveWeaponButton")) << "one weapon left";

    // Equipped again, the pistol takes the lowest free cell, 0.
    ScrollWeaponListDown();
    game().Tap(kWeaponList + "WeaponSlot0");
    game().Tap(kWeaponArea + "EquipWeaponButton");
    EXPECT_TRUE(Shown(kWeaponArea + "WeaponCell0/WeaponSlot0"));
    EXPECT_EQ(Stored()["SelectedWeapons"], nlohmann::json::parse("[0,2,-1,-1]"));
}

// What the next visit (and the next level, which reads the same stored loadout) gets: the
// weapons in cell order, sitting in the cells they were put in.
TEST_F(ShopScenario, TheChangedLoadoutIsWhatTheNextMenuVisitHolds) {
    Open("WeaponButton", 900);
    game().Tap(kWeaponList + "WeaponSlot2");
    game().Tap(kWeaponArea + "BuyWeaponButton");
    game().Tap(kWeaponArea + "EquipWeaponButton");
    game().Tap(kWeaponArea + "WeaponCell0/WeaponSlot0");
    game().Tap(kWeaponArea + "RemoveWeaponButton");  // [-1, 2]
    ScrollWeaponListDown();
    game().Tap(kWeaponList + "WeaponSlot0");
    game().Tap(kWeaponArea + "EquipWeaponButton");  // [0, 2]
    game().Tap(kWeaponArea + "WeaponCell1/WeaponSlot2");
    game().Tap(kWeaponArea + "RemoveWeaponButton");  // [0]
    ScrollWeaponListDown();
    game().Tap(kWeaponList + "WeaponSlot2");
    game().Tap(kWeaponArea + "EquipWeaponButton");  // the shotgun back into cell 1
    ASSERT_EQ(Stored()["SelectedWeapons"], nlohmann::json::parse("[0,2,-1,-1]"));

    // A new visit to the menu reads the stored progress afresh.
    auto* states = game().Start()->Context()->Get<Game::States::GameStateManager>();
    states->SwitchToState(std::make_unique<Game::States::GameMenuState>());
    game().Frames(2);
    ASSERT_NE(game().Menu(), nullptr);
    std::vector<int> held;
    for (const auto& weapon : game().Menu()->Player->Weapons) held.push_back(weapon->Type);
    EXPECT_EQ(held, (std::vector<int>{0, kShotgun}));
    EXPECT_EQ(game().Menu()->Player->Model->Weapon->Type, 0) << "the preview holds the first cell's weapon";
    game().Tap(kBar + std::string("WeaponButton"));
    game().Frames(20);
    EXPECT_TRUE(Shown(kWeaponArea + "WeaponCell0/WeaponSlot0"));
    EXPECT_TRUE(Shown(kWeaponArea + "WeaponCell1/WeaponSlot2"));
    EXPECT_EQ(ListOrder().size(), 4u);

    // The new visit's shop answers each tap once: a listener left from the first visit would
    // charge twice and find the cash short.
    SetCash(500);
    game().Tap(kBar + std::string("PlayerButton"));
    game().Frames(20);
    game().Tap(kPlayerList + "PlayerSlot1");
    game().Tap(kPlayerArea + "BuyCharacterButton");
    EXPECT_EQ(Stored()["Cash"], 0);
    EXPECT_EQ(Huds().OpenedHud(), nullptr);
}

// A change of language redraws the open shop's names, level lines and captions at once.
TEST_F(ShopScenario, TheShopsFollowTheLanguage) {
    Open("WeaponButton", 100);
    const std::string pistol = kWeaponArea + "WeaponCell0/WeaponSlot0";
    ASSERT_EQ(TextOf(pistol + "/Right/Label"), "Pistol");
    for (const Engine::Locale& locale : Engine::Localization::AvailableLocales())
        if (locale.Code == "zh-Hans") Engine::Localization::Get().SetSelectedLocale(locale);
    game().Frames(1);
    EXPECT_EQ(TextOf(pistol + "/Right/Label"), "手枪");
    EXPECT_EQ(TextOf(pistol + "/Right/Level"), "升级 0/4");
    EXPECT_EQ(TextOf(pistol + "/Stats/DamageCaption"), "伤害");
    EXPECT_EQ(TextOf(kPlayerList + "PlayerSlot3/Label"), "侦察兵");
    // The prompt, hidden until now, shows in the new language.
    game().Tap(kWeaponList + "WeaponSlot2");
    game().Tap(kWeaponArea + "BuyWeaponButton");
    EXPECT_EQ(TextOf(kPromptButtons + "PromptEarnCashButton/Earn cash"), "赚取金币");
}

// The loadout built in the shop is what the next level's character holds, in cell order (not
// configuration order), the first cell's weapon in hand.
TEST_F(ShopScenario, TheNextLevelIsPlayedWithTheNewLoadoutInCellOrder) {
    Open("WeaponButton", 900 + 350);
    const std::string smg = kWeaponList + "WeaponSlot1";
    const std::string shotgun = kWeaponList + "WeaponSlot2";
    game().Tap(shotgun);
    game().Tap(kWeaponArea + "BuyWeaponButton");
    game().Tap(kWeaponArea + "EquipWeaponButton");  // [0, 2]
    game().Tap(kWeaponArea + "WeaponCell0/WeaponSlot0");
    game().Tap(kWeaponArea + "RemoveWeaponButton");  // [-1, 2]
    game().Tap(smg);
    game().Tap(kWeaponArea + "BuyWeaponButton");
    game().Tap(kWeaponArea + "EquipWeaponButton");  // [1, 2]
    ScrollWeaponListDown();
    game().Tap(kWeaponList + "WeaponSlot0");
    game().Tap(kWeaponArea + "EquipWeaponButton");  // [1, 2, 0]
    ASSERT_EQ(Stored()["SelectedWeapons"], nlohmann::json::parse("[1,2,0,-1]"));

    game().Tap(kBar + std::string("WorldButton"));
    game().Frames(20);
    Engine::GameObject* firstLevel = nullptr;
    for (Engine::Transform* child :
         game().Find(kWindows + "WorldWindow/Content/SafeArea/LevelGrid")->GetTransform().GetChildren())
        if (!firstLevel && !child->GetGameObject().IsDestroyPending()) firstLevel = &child->GetGameObject();
    ASSERT_NE(firstLevel, nullptr);
    glm::vec3 corners[4];
    firstLevel->GetComponent<Engine::UI::RectTransform>()->GetWorldCorners(corners);
    game().TapAt((glm::vec2(corners[0]) + glm::vec2(corners[2])) * 0.5f);
    game().Frames(4);

    auto* play = dynamic_cast<Game::States::GamePlayState*>(game().State());
    ASSERT_NE(play, nullptr);
    const Game::Level::Player::PlayerController* player = play->GetGameManager()->Player;
    ASSERT_NE(player, nullptr);
    std::vector<int> held;
    for (const auto& weapon : player->Weapons) held.push_back(weapon->Type);
    EXPECT_EQ(held, (std::vector<int>{1, kShotgun, 0}));
    ASSERT_TRUE(player->Model.Weapon);
    EXPECT_EQ(player->Model.Weapon->Type, 1) << "the first cell's weapon is in hand";
}
