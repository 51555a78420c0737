// The first level teaches the loop through the real level: walk, shoot, then the guns' hand-over
// and the slots, each step once, in the strip under the joystick's band, and kept with the
// settings for the next run of the game on the same data folder.

#include "engine/resources/Resources.h"
#include "engine/storage/Json.h"
#include "engine/ui/LocalizedText.h"
#include "game/flow/LevelRunFixture.h"
#include "game/joystick/Joystick.h"
#include "game/settings/GameSettings.h"

#include <filesystem>

namespace {

using namespace LevelRunTests;
using Hint = Game::Modules::FirstLevelHintModule;

const std::string kHint = "PlayCanvas/SafeArea/FirstLevelHint";
const std::string kSlots = "WeaponSwitcherCanvas/SafeArea/WeaponSwitcher/Slots";

// The hint's caption each time it changed while shown, in order.
struct Seen {
    std::vector<std::string> keys;
    void Look(GameRun& game) {
        Engine::GameObject* hint = game.Find(kHint);
        if (!hint || !hint->ActiveInHierarchy()) return;
        const std::string& key =
            game.Find(kHint + "/Caption")->GetComponent<Engine::UI::LocalizedText>()->GetKey();
        if (keys.empty() || keys.back() != key) keys.push_back(key);
    }
};

glm::vec4 ScreenRect(Engine::GameObject& object) {  // left, bottom, right, top in pixels
    glm::vec3 corners[4];
    object.GetComponent<Engine::UI::RectTransform>()->GetWorldCorners(corners);
    return {corners[0].x, corners[0].y, corners[2].x, corners[2].y};
}

Engine::GameObject* FirstSlot(GameRun& game) {
    for (Engine::Transform* child : game.Find(kSlots)->GetTransform().GetChildren())
        if (child->GetGameObject().ActiveSelf()) return &child->GetGameObject();
    return nullptr;
}

class FirstLevelHint : public testing::Test {
protected:
    std::filesystem::path data =
        std::filesystem::path(testing::TempDir()) /
        ("brindlefort-hint-" + std::string(testing::UnitTest::GetInstance()->current_test_info()->name()));
    void SetUp() override { std::filesystem::remove_all(data); }
    void TearDown() override { std::filesystem::remove_all(data); }

    // The game on this test's data folder, as a second start of the same installation would be.
    std::unique_ptr<GameRun> Launch() {
        return std::make_unique<GameRun>(glm::ivec2(1920, 1080), false,
                                         std::vector<std::string>{"--data-dir", data.string()});
    }

    static Game::GameManager& Manager(GameRun& game) {
        return *dynamic_cast<GamePlayState*>(game.State())->GetGameManager();
    }
    static Hint* Module(GameRun& game) {
        auto* play = dynamic_cast<GamePlayState*>(game.State());
        for (const auto& module : play->_levelModules)
            if (auto* hint = dynamic_cast<Hint*>(module.get())) return hint;
        return nullptr;
    }

    // Runs frames (at most `seconds` of game time) until `done`, looking at the hint each frame.
    template <class Done>
    bool RunUntil(GameRun& game, Seen& seen, float seconds, Done done) {
        for (int i = 0; i < static_cast<int>(seconds * 60) && !done(); ++i) {
            game.Frames(1);
            seen.Look(game);
        }
        return done();
    }
};

TEST_F(FirstLevelHint, TheStepsComeInOrderOnTheirOwnActionsOnceAndStayDoneOnTheNextRun) {
    {
        auto game = Launch();
        game->Frames(2);
        StartFirstLevel(*game);
        Seen seen;
        seen.Look(*game);
        ASSERT_EQ(seen.keys, std::vector<std::string>{Hint::kTexts[Hint::kWalk]});

        // A tap does not walk: the first step stays.
        game->TapAt({960, 540});
        game->Frames(30);
        seen.Look(*game);
        EXPECT_EQ(Module(*game)->CurrentStep(), Hint::kWalk);

        game->Run().Drag({960, 540}, {1160, 560}, 20);
        seen.Look(*game);
        EXPECT_EQ(Module(*game)->CurrentStep(), Hint::kShoot) << "the drag walked";

        // Let go: the character shoots the first zombie that comes into the pistol's range.
        auto shot = [&] {
            const auto& pistol = *Manager(*game).Player->Weapons.front();
            return pistol.RoundsLeft < pistol.Rounds;
        };
        EXPECT_TRUE(RunUntil(*game, seen, 40, shot)) << "no zombie came in range";
        EXPECT_EQ(Module(*game)->CurrentStep(), Hint::kSwitch);
        game->Frames(1);
        EXPECT_FALSE(game->Find(kHint)->ActiveInHierarchy()) << "the last step waits for an empty gun";

        auto dry = [&] { return Manager(*game).Player->Weapons.front()->RoundsLeft == 0; };
        EXPECT_TRUE(RunUntil(*game, seen, 60, dry)) << "the pistol never ran dry";
        game->Frames(1);
        seen.Look(*game);
        EXPECT_TRUE(game->Find(kHint)->ActiveInHierarchy());

        Engine::GameObject* slot = FirstSlot(*game);
        ASSERT_NE(slot, nullptr);
        const glm::vec4 at = ScreenRect(*slot);
        game->TapAt({(at.x + at.z) * 0.5f, (at.y + at.w) * 0.5f});
        EXPECT_FALSE(game->Find(kHint)->ActiveInHierarchy()) << "the slot's tap ends the last step";
        EXPECT_EQ(Module(*game)->CurrentStep(), Hint::kStepCount);

        EXPECT_EQ(seen.keys, (std::vector<std::string>{Hint::kTexts[Hint::kWalk], Hint::kTexts[Hint::kShoot],
                                                       Hint::kTexts[Hint::kSwitch]}))
            << "each step once, in order";
        EXPECT_EQ(game->Settings().FirstLevelHintSteps(), Hint::kStepCount);
    }
    // The game started again on the same data folder: nothing more to teach.
    auto game = Launch();
    game->Frames(2);
    StartFirstLevel(*game);
    Seen seen;
    RunUntil(*game, seen, 10, [] { return false; });
    EXPECT_TRUE(seen.keys.empty());
    EXPECT_EQ(Module(*game)->CurrentStep(), Hint::kStepCount);
}

// A step the level's end cut short comes back in the next level; one done does not.
TEST_F(FirstLevelHint, AStepCutShortByTheLevelsEndComesBackInTheNextLevel) {
    auto game = Launch();
    game->Frames(2);
    StartFirstLevel(*game);
    game->Run().Drag({960, 540}, {1160, 540}, 20);
    game->Tap(kLeave);  // before any shot: the shoot step was shown but not done
    game->Tap(kConfirmLeave);
    game->Tap(kBackToMenu);
    game->Frames(2);
    StartFirstLevel(*game);
    Seen seen;
    seen.Look(*game);
    EXPECT_EQ(seen.keys, std::vector<std::string>{Hint::kTexts[Hint::kShoot]});
}

// The strip stays under the joystick's band (fingers from 12.5 % of the height up) and clear of
// the weapon switcher, on a wide phone and a tablet with safe-area margins; the texts are in
// both languages.
TEST(FirstLevelHintPlace, TheHintKeepsClearOfTheJoysticksBandAndTheSwitcher) {
    for (glm::ivec2 screen : {glm::ivec2(2340, 1080), glm::ivec2(1600, 1200)}) {
        SCOPED_TRACE(std::to_string(screen.x) + "x" + std::to_string(screen.y));
        GameRun game(screen, false, {"--safe-area", "60,0,60,20"});
        game.Frames(2);
        StartFirstLevel(game);
        game.Frames(1);
        Engine::GameObject* hint = game.Find(kHint);
        ASSERT_TRUE(hint && hint->ActiveInHierarchy());
        const glm::vec4 strip = ScreenRect(*hint);
        EXPECT_LE(strip.w, Joystick::minLimit * static_cast<float>(screen.y)) << "over the joystick's band";
        EXPECT_GE(strip.y, 20.0f) << "inside the safe area";
        const glm::vec4 switcher = ScreenRect(*game.Find("WeaponSwitcherCanvas/SafeArea/WeaponSwitcher"));
        EXPECT_TRUE(strip.z <= switcher.x || strip.w <= switcher.y) << "over the weapon switcher";
        EXPECT_GE(strip.x, 60.0f);
        EXPECT_LE(strip.z, static_cast<float>(screen.x) - 60.0f);
    }
    for (const char* table : {"Locales/en", "Locales/zh-Hans"})
        for (const char* key : Hint::kTexts)
            EXPECT_TRUE(Engine::Resources::LoadJson(table).contains(key))
                << table << " lacks \"" << key << "\"";
}

}  // namespace
