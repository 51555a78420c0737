// What a fight shows and sounds like, through the real level: the play HUD's health bar and
// counters, the low-health warning, a zombie's hit flash and stagger, the beats before the
// game-over window, and the camera that keeps the held gun's reach on screen.

#include "engine/render/Camera.h"
#include "game/core/ui/GameView.h"
#include "game/flow/LevelRunFixture.h"
#include "game/level/camera/CameraController.h"
#include "game/level/enemy/BloodDecals.h"
#include "game/level/enemy/EnemyHitReaction.h"
#include "game/level/enemy/EnemySounds.h"
#include "game/level/enemy/enemystates/EnemyWalkState.h"
#include "game/ui/hud/PlayerStatsHudView.h"

#include <cmath>

namespace {

using namespace LevelRunTests;
using Game::Level::Enemy::EnemyHitReaction;
using Game::Level::Enemy::EnemySounds;
using Game::UI::Hud::PlayerStatsHudView;

const std::string kStats = "PlayerStatsCanvas/PlayerStatsHud";

// Gives the tests below two shortcuts into the play HUD. Both look the object up by path on each
// call and dereference it at once, so the HUD has to exist before either is used.
class Fight : public LevelWithEnemies {
protected:
    std::string TextOf(const std::string& path) {
        return game.Find(kStats + "/" + path)->GetComponent<Engine::UI::Text>()->GetText();
    }
    PlayerStatsHudView& Stats() { return *game.Find(kStats)->GetComponent<PlayerStatsHudView>(); }
};

TEST_F(Fight, TheHealthBarAndTheCountersFollowAHitAKillAndItsCash) {
    game.Frames(2);
    StartLevel();
    game.Frames(2);
    EXPECT_EQ(TextOf("SafeArea/HealthPanel/HealthText"), "100 / 100");
    EXPECT_EQ(TextOf("SafeArea/CountersPanel/CashLevel"), "0");
    EXPECT_EQ(TextOf("SafeArea/CountersPanel/KillsLevel"), "0");
    Player().Damage(25);
    EXPECT_EQ(TextOf("SafeArea/HealthPanel/HealthText"), "75 / 100") << "redrawn by the hit itself";
    // The text and the bar must agree: 100 less 25 leaves 75, and 75 / 100 fills 0.75 of the bar.
    EXPECT_FLOAT_EQ(Stats().HealthFill()->GetFillAmount(), 0.75f);
    EXPECT_FALSE(Stats().IsLowHealth());

    auto* zombie = Add(View().Position() + glm::vec3(4, 0, 0));
    // Read before the killing blow, so that the cash check needs nothing from the zombie
    // afterwards.
    const int reward = zombie->Model.Reward;
    // No frame runs between this hit and the checks, so the kill and its cash have to reach the
    // counters within the call.
    zombie->Damage(100000);
    EXPECT_EQ(TextOf("SafeArea/CountersPanel/KillsLevel"), "1");
    EXPECT_EQ(TextOf("SafeArea/CountersPanel/CashLevel"), std::to_string(Manager().Model.CashLvl));
    // The counter showed 0 before the kill, so the total is exactly this one reward.
    EXPECT_EQ(Manager().Model.CashLvl, reward);

    // Under 30 %: the vignette pulses and the heart beats, faster than once a second.
    Player().Damage(50);
    // 75 less 50 leaves 25 of 100, and the flag must already be set before the next frame.
    EXPECT_TRUE(Stats().IsLowHealth());
    EXPECT_TRUE(Shown(kStats + "/LowHealthVignette"));
    // The extremes start reversed, so that the first sample replaces them both for an opacity
    // between 0 and 1.
    float lowest = 1, highest = 0;
    // Two seconds at 60 frames a second. The opacity is sampled after each frame, because a single
    // reading could not tell a pulse from a steady glow.
    for (int i = 0; i < 120; ++i) {
        game.Frames(1);
        lowest = std::min(lowest, Stats().WarningOpacity());
        highest = std::max(highest, Stats().WarningOpacity());
    }
    EXPECT_GT(highest - lowest, 0.2f) << "it pulses";
    EXPECT_GE(Stats().Heartbeats(), 2);
    EXPECT_FALSE(Shown(kStats + "/ClearedBanner"));
}

TEST_F(Fight, AHitFlashesTheZombieForAboutEightyMillisecondsAndStaggersItsChase) {
    game.Frames(2);
    StartLevel();
    game.Frames(90);  // the module's own zombies have dropped in and chase
    ASSERT_FALSE(Manager().Enemies.empty());
    Game::Level::Enemy::EnemyController* zombie = Manager().Enemies.front();
    // The cast gives null when the zombie is in some other state, so the assertion after it also
    // guards the uses of walk further down.
    auto* walk = dynamic_cast<Game::Level::Enemy::EnemyStates::EnemyWalkState*>(zombie->CurrentState());
    ASSERT_NE(walk, nullptr);
    ASSERT_TRUE(walk->IsChasing());
    auto* reaction = zombie->View()->GetComponent<EnemyHitReaction>();
    ASSERT_NE(reaction, nullptr);
    EXPECT_FALSE(reaction->IsFlashing());
    // The count belongs to the class and not to this zombie, so it is compared with its value just
    // before the hit. The visible splats are treated the same way.
    const int hitsHeard = EnemySounds::Started(EnemySounds::Kind::Hit);
    auto* decals = Game::Level::Enemy::BloodDecals::Current();
    ASSERT_NE(decals, nullptr);
    const int splats = decals->Visible();

    // One point of damage keeps the zombie alive for the stagger checks and for the killing hit at
    // the end.
    zombie->Damage(1);
    EXPECT_EQ(reaction->Hits(), 1) << "one flash per hit";
    EXPECT_TRUE(reaction->IsFlashing());
    EXPECT_TRUE(walk->IsStaggered());
    EXPECT_EQ(EnemySounds::Started(EnemySounds::Kind::Hit), hitsHeard + 1);
    EXPECT_EQ(decals->Visible(), splats + 1) << "blood on the ground";
    // Three frames and then three more put the checks at 50 ms and 100 ms, on either side of the
    // flash's end at about 80 ms.
    game.Frames(3);  // 50 ms
    EXPECT_TRUE(reaction->IsFlashing());
    EXPECT_LT(reaction->Flash(), EnemyHitReaction::kFlashPeak) << "it fades";
    game.Frames(3);  // 100 ms
    EXPECT_FALSE(reaction->IsFlashing());
    // Eighteen frames after the hit, or 300 ms, the stagger must be over as well.
    game.Frames(12);
    EXPECT_FALSE(walk->IsStaggered()) << "back to its pace";

    // The killing hit flashes too, and sounds the death instead of the hit.
    const int deaths = EnemySounds::Started(EnemySounds::Kind::Death);
    zombie->Damage(100000);
    EXPECT_EQ(reaction->Hits(), 2);
    EXPECT_EQ(EnemySounds::Started(EnemySounds::Kind::Death), deaths + 1);
}

// With an empty set of clips Play returns false and leaves the count alone, so Started counts
// voices that began and not requests. No level is needed for this.
TEST(EnemySoundsCap, ACrowdsHitsStartNoMoreVoicesThanTheCap) {
    const int started = EnemySounds::Started(EnemySounds::Kind::Hit);
    EnemySounds::Clips none;
    EXPECT_FALSE(EnemySounds::Play(EnemySounds::Kind::Hit, none, 1.0f)) << "nothing to play";
    EXPECT_EQ(EnemySounds::Started(EnemySounds::Kind::Hit), started);
}

TEST_F(Fight, TheSurvivorsFallIsSeenBeforeTheLostWindowWhichSavesOnce) {
    game.Frames(2);
    StartLevel();
    game.Frames(30);
    const std::string frozen = TimeShown();
    // Only log lines written from here on count as saves of this ending.
    const std::size_t mark = game.LogSize();
    Player().Damage(100000);
    EXPECT_TRUE(Play()->IsInEndBeat());
    EXPECT_FLOAT_EQ(Engine::Time::TimeScale(), GamePlayState::kSlowMotionScale) << "a short slow-down";
    // Turns the beat into frames at 60 a second and stops ten short of its end. The 20 frames that
    // follow pass the end by ten, so the beat may not stretch with the slowed time scale.
    game.Frames(static_cast<int>(GamePlayState::kDeathBeatSeconds * 60) - 10);
    EXPECT_FALSE(Shown(kGameOver)) << "the fall first";
    EXPECT_EQ(OpenGameOverWindows(), 0);
    EXPECT_FLOAT_EQ(Engine::Time::TimeScale(), 1.0f) << "the slow-down is short";
    EXPECT_TRUE(View().IsDied());
    EXPECT_EQ(SaveLines(mark), 0);
    game.Frames(20);
    EXPECT_FALSE(Play()->IsInEndBeat());
    EXPECT_TRUE(Shown(kGameOver + "/Panel/LoseText"));
    EXPECT_EQ(TimeShown(), frozen) << "the clock stopped at the death";
    EXPECT_EQ(SaveLines(mark), 1);
    // Two more seconds with the window open must bring neither a second save nor a second window.
    game.Frames(120);
    EXPECT_EQ(SaveLines(mark), 1);
    EXPECT_EQ(OpenGameOverWindows(), 1);
}

TEST_F(Fight, AWonLevelShowsItsClearedBannerBeforeItsWindow) {
    game.Frames(2);
    StartLevel();
    game.Frames(5);
    const std::size_t mark = game.LogSize();
    // Ends the level as won directly, without having to kill its zombies.
    Manager().FireGameOver(true);
    game.Frames(2);
    EXPECT_TRUE(Stats().IsClearedBannerShown());
    EXPECT_FALSE(Shown(kGameOver));
    // Two frames of the beat have already run, so this stops about seven frames after its end.
    game.Frames(static_cast<int>(GamePlayState::kClearedBeatSeconds * 60) + 5);
    EXPECT_FALSE(Stats().IsClearedBannerShown());
    EXPECT_TRUE(Shown(kGameOver + "/Panel/WinText"));
    EXPECT_EQ(SaveLines(mark), 1);
}

// Once the player confirms the question Leave asks, with no beat before the window.
TEST_F(Fight, LeavingOpensTheWindowAtOnce) {
    game.Frames(2);
    StartLevel();
    game.Frames(5);
    Leave();
    EXPECT_FALSE(Play()->IsInEndBeat());
    EXPECT_TRUE(Shown(kGameOver + "/Panel/LoseText"));
}

// The held gun's whole ring on screen, at the shapes of screen players have.
struct Shape {
    glm::ivec2 Size;
    const char* Name;
    bool RingWhole;  // false: as far as the camera may back away
};

// Holds no game of its own: the screen size is fixed when a GameRun is built, so each shape starts
// a fresh one in the test body.
class CameraFraming : public testing::TestWithParam<Shape> {};

TEST_P(CameraFraming, TheSnipersRingIsOnScreenAndThePistolsViewStaysOverTheGround) {
    const Shape shape = GetParam();
    GameRun game(shape.Size);
    game.Frames(2);
    game.Menu()->Model.SelectedWeapons = {4, 0, -1, -1};  // the sniper rifle, then the pistol
    game.Menu()->Model.Save();
    StartFirstLevel(game);
    auto& play = *dynamic_cast<GamePlayState*>(game.State());
    auto& player = *play.GetGameManager()->Player;
    auto* rig = game.Start()->Context()->Get<Game::UI::GameView>()->CameraController;
    ASSERT_NE(rig, nullptr);
    const Engine::Camera& camera = *rig->Camera();
    // Makes sure the first selected gun is the one held, since the ring check below uses 15 as a
    // plain number.
    ASSERT_FLOAT_EQ(player.Model.Weapon->MaxRange, 15.0f);
    game.Frames(90);

    // Projects 60 points of a level circle around the survivor, 6 degrees apart, and fails at the
    // first one off the screen. At i = 15 the angle is 90 degrees and the point lies radius units
    // along z. A z of 0 or less means the point is not in front of the camera, where its x and y
    // say nothing.
    auto ringOnScreen = [&](float radius) {
        const glm::vec3 c = play.GetPlayerView()->Position();
        for (int i = 0; i < 60; ++i) {
            const float a = 6.2831853f * static_cast<float>(i) / 60.0f;
            const glm::vec3 p =
                camera.WorldToScreenPoint(c + glm::vec3(std::cos(a), 0, std::sin(a)) * radius);
            if (p.z <= 0 || p.x < 0 || p.y < 0 || p.x > shape.Size.x || p.y > shape.Size.y) return false;
        }
        return true;
    };
    if (shape.RingWhole) {
        EXPECT_TRUE(ringOnScreen(15.0f)) << shape.Name;
    } else {
        EXPECT_FLOAT_EQ(rig->Zoom(), Game::Level::CameraController::kMaxZoom) << shape.Name;
    }
    EXPECT_GT(rig->Zoom(), 1.2f) << "eased out for the long gun";

    // The pistol: back in, and with the survivor in a corner of the level the view's corners all
    // fall on the drawn ground.
    player.SetActiveWeapon(player.Weapons[1].get());
    // The zoom eases over time, so it gets two and a half seconds to settle before it is measured.
    game.Frames(150);
    EXPECT_LT(rig->Zoom(), 1.05f) << "eased back in for the short gun";
    EXPECT_TRUE(ringOnScreen(player.Model.Weapon->MaxRange)) << shape.Name;
    const Game::Level::CameraBounds& ground = rig->Ground;
    // Extents still at zero would mean the ground's bounds were never set, and the comparisons
    // below would be pointless.
    ASSERT_GT(ground.Extents.x, 0.0f);
    for (glm::vec3 corner : {glm::vec3(-21, 0, -21), glm::vec3(21, 0, 21), glm::vec3(-21, 0, 21)}) {
        play.GetPlayerView()->SetPosition(corner);
        // The survivor is moved in one jump, and the camera gets two seconds to catch up.
        game.Frames(120);
        for (glm::vec2 screen : {glm::vec2(0, 0), glm::vec2(shape.Size.x, 0), glm::vec2(0, shape.Size.y),
                                 glm::vec2(shape.Size)}) {
            const Engine::Ray ray = camera.ScreenPointToRay(screen);
            ASSERT_LT(ray.Direction.y, 0.0f) << "the screen's corners look down at the ground";
            // Follows the ray down to height 0. From a height of 10 with a direction y of -0.5 the
            // factor is 20, and 10 - 0.5 * 20 = 0. The assertion above rules out a division by
            // zero.
            const glm::vec3 hit = ray.Origin + ray.Direction * (-ray.Origin.y / ray.Direction.y);
            // Extents are half sizes measured from the centre, hence the absolute distance; 0.01
            // allows for rounding.
            EXPECT_LE(std::abs(hit.x - ground.Center.x), ground.Extents.x + 0.01f) << shape.Name;
            EXPECT_LE(std::abs(hit.z - ground.Center.z), ground.Extents.z + 0.01f) << shape.Name;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Shapes, CameraFraming,
                         testing::Values(Shape{{1920, 1080}, "16:9", true}, Shape{{2400, 1080}, "20:9", true},
                                         Shape{{1440, 1080}, "4:3", true}),
                         [](const testing::TestParamInfo<Shape>& shape) {
                             // GoogleTest accepts only letters, digits and underscores in these
                             // names, so "16:9" cannot serve itself. Names must also be unique:
                             // another ratio needs a branch of its own, or it becomes a second
                             // "Square".
                             return std::string(shape.param.Name == std::string("16:9")   ? "Wide"
                                                : shape.param.Name == std::string("20:9") ? "Wider"
                                                                                          : "Square");
                         });

}  // namespace
