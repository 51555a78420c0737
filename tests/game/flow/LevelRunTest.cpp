// A level through the real frame loop: the level clock, leaving, dying, walking, the screens
// and the way back to the menu, in a headless run of the game (seed 1, fixed 1/60 s frames).

#include "game/flow/LevelRunFixture.h"

#include "engine/base/ColdWork.h"

namespace {

using namespace LevelRunTests;

TEST_F(LevelRun, ALevelOfSixtySecondsIsWonOnceInTheFirstFramePastItsEnd) {
    game.Frames(2);
    ASSERT_FLOAT_EQ(Context().Get<Game::Config::GameConfig>()->Levels[0].Duration, 60.0f);
    const float start = StartLevel();
    GameOvers overs;
    Manager().ON_GAME_OVER += MakeDelegate<&GameOvers::OnGameOver>(&overs);
    Told told;
    Context().Get<Game::Level::LevelView>()->ON_TIME_ELAPSED += MakeDelegate<&Told::OnTime>(&told);
    const std::size_t mark = game.LogSize();
    game.Frames(60 * 60 + 30);
    ASSERT_EQ(overs.raises.size(), 1u);
    // The cleared beat, then the window.
    game.Frames(static_cast<int>(GamePlayState::kClearedBeatSeconds * 60) + 5);
    EXPECT_TRUE(overs.raises[0].isWin);
    const float dt = 1.0f / 60.0f;
    ASSERT_GE(told.remaining.size(), 2u);
    // The level ends 60 s after the frame it started on (the scene's load completes between
    // two frames, so `start` may be read a frame later).
    EXPECT_NEAR(told.remaining.front() + (told.times.front() - start), 60.0f, dt + 1e-3f);
    // The clock is told every frame up to the raise, and the raise comes on the first frame whose
    // remaining time is not above zero.
    EXPECT_LE(told.remaining.back(), 0.0f);
    EXPECT_GT(told.remaining[told.remaining.size() - 2], 0.0f);
    EXPECT_FLOAT_EQ(told.times.back(), overs.raises[0].time);
    EXPECT_NEAR(overs.raises[0].time - start, 60.0f, dt + 1e-3f);
    EXPECT_EQ(TimeShown(), "0:00");
    EXPECT_TRUE(Shown(kGameOver + "/Panel/WinText"));
    EXPECT_FALSE(Shown(kGameOver + "/Panel/LoseText"));
    EXPECT_EQ(SaveLines(mark), 1);
    // A death after the win ends nothing more.
    Player().Damage(100000);
    game.Frames(2);
    EXPECT_EQ(overs.raises.size(), 2u) << "the death still reports";
    EXPECT_EQ(SaveLines(mark), 1);
    EXPECT_EQ(OpenGameOverWindows(), 1);
    EXPECT_TRUE(Shown(kGameOver + "/Panel/WinText"));
}

TEST_F(LevelRun, LeavingAtFortySecondsSavesTheEarningsOnceAndStopsTheClock) {
    game.Frames(2);
    const Game::Domain::GameModel before = Stored();
    StartLevel();
    GameOvers overs;
    Manager().ON_GAME_OVER += MakeDelegate<&GameOvers::OnGameOver>(&overs);
    game.Frames(20 * 60);
    Manager().Model.CashLvl = 25;
    Manager().Model.EnemiesLvl = 3;
    const std::size_t mark = game.LogSize();
    Leave();
    const std::string shownAtLeave = TimeShown();
    EXPECT_TRUE(shownAtLeave == "0:40" || shownAtLeave == "0:39") << shownAtLeave;
    ASSERT_EQ(overs.raises.size(), 1u);
    EXPECT_FALSE(overs.raises[0].isWin);
    EXPECT_TRUE(Shown(kGameOver + "/Panel/LoseText"));
    EXPECT_FALSE(Shown(kGameOver + "/Panel/WinText"));
    EXPECT_EQ(game.Find(kGameOver + "/Panel/CashPanel/CashLvl")->GetComponent<Engine::UI::Text>()->GetText(),
              "25");
    EXPECT_EQ(
        game.Find(kGameOver + "/Panel/KillsPanel/KillsLvl")->GetComponent<Engine::UI::Text>()->GetText(),
        "3");
    EXPECT_EQ(Stored().Cash, before.Cash + 25);
    EXPECT_EQ(Stored().Enemies, before.Enemies + 3);
    EXPECT_EQ(SaveLines(mark), 1);

    // The leave button and its question again (under the window, so pressed directly), then the
    // clock's end.
    game.Find(kLeave)->GetComponent<Engine::UI::Button>()->onClick.Invoke();
    game.Frames(1);
    game.Find(kConfirmLeave)->GetComponent<Engine::UI::Button>()->onClick.Invoke();
    game.Frames(25 * 60);
    EXPECT_EQ(Stored().Cash, before.Cash + 25) << "nothing added twice";
    EXPECT_EQ(SaveLines(mark), 1);
    EXPECT_EQ(OpenGameOverWindows(), 1);
    EXPECT_EQ(overs.raises.size(), 2u) << "the second press reports, no win follows";
    EXPECT_FALSE(overs.raises[1].isWin);
    EXPECT_EQ(TimeShown(), shownAtLeave) << "the clock stopped";
}

TEST_F(LevelRun, AHitThatTakesTheLastHealthFlashesOnceKillsTheCharacterAndLosesTheLevel) {
    game.Frames(2);
    StartLevel();
    game.Frames(5);
    GameOvers overs;
    Manager().ON_GAME_OVER += MakeDelegate<&GameOvers::OnGameOver>(&overs);
    Counter hits;
    Player().ON_DAMAGE += MakeDelegate<&Counter::Count>(&hits);
    Player().Model.Health = 20;
    Player().Damage(30);
    EXPECT_EQ(hits.count, 1);
    EXPECT_EQ(Player().Model.Health, 0);
    EXPECT_NE(dynamic_cast<Game::Level::Player::PlayerDieState*>(Player().CurrentState()), nullptr);
    EXPECT_TRUE(View().IsDied()) << "a ragdoll";
    ASSERT_EQ(overs.raises.size(), 1u);
    EXPECT_FALSE(overs.raises[0].isWin);
    game.Frames(static_cast<int>(GamePlayState::kDeathBeatSeconds * 60) + 5);  // the fall is seen first
    EXPECT_TRUE(Shown(kGameOver + "/Panel/LoseText"));
    EXPECT_TRUE(Shown("DamageCanvas/DamageBorderHud")) << "the border flashed";
    Player().Damage(10);
    EXPECT_EQ(hits.count, 1) << "a dead character takes no hits";
    EXPECT_EQ(overs.raises.size(), 1u);
}

TEST_F(LevelRun, TheCharacterWalksAtItsSpeedAndStaysOnTheNavigationMesh) {
    game.Frames(2);
    StartLevel();
    game.Frames(3);
    // The stick straight up: the character first turns round (it starts facing the camera)...
    game.Run().HoldAxes(0.0f, 1.0f, 60);
    // ...then walks forward at full speed (the walk starts on the tick after the touch).
    const glm::vec3 from = View().Position();
    game.Run().HoldAxes(0.0f, 1.0f, 60);
    const glm::vec3 to = View().Position();
    const float speed = glm::length(glm::vec2(to.x - from.x, to.z - from.z)) / 1.0f;
    EXPECT_NEAR(speed, Context().Get<Game::Config::GameConfig>()->PlayerWalkSpeed * 59.0f / 60.0f, 0.25f);
    EXPECT_GT(to.z, from.z) << "up the screen is forward";

    // A finger dragged up the screen: once the knob is at its edge and the character faces the
    // drag, it walks at PlayerWalkSpeed (positions read after each frame's work).
    std::vector<glm::vec3> positions;
    const int recorder = game.Run().Loop().AddSystem(
        Engine::Phase::LateUpdate, "record", [&] { positions.push_back(View().Position()); },
        Engine::FrameLoop::kOrderLast);
    game.Run().Drag({960, 300}, {960, 600}, 90);
    game.Run().Loop().RemoveSystem(recorder);
    ASSERT_GE(positions.size(), 90u);
    const glm::vec3 a = positions[60];
    const glm::vec3 b = positions[89];
    const float dragSpeed = glm::length(glm::vec2(b.x - a.x, b.z - a.z)) / (29.0f / 60.0f);
    EXPECT_NEAR(dragSpeed, Context().Get<Game::Config::GameConfig>()->PlayerWalkSpeed, 0.3f);

    // A finger dragged far to the left and down, past fences and props, leaves the character on
    // the navigation mesh after every stretch.
    const Engine::Nav::NavMesh* mesh = Engine::Navigation::GetMesh();
    ASSERT_NE(mesh, nullptr);
    for (int stretch = 0; stretch < 6; ++stretch) {
        game.Run().Drag({900, 400}, {600, 300}, 40);
        const glm::vec3 at = View().Position();
        const std::optional<glm::vec3> onMesh = mesh->NearestPoint(at, {0.05f, 2.0f, 0.05f});
        EXPECT_TRUE(onMesh.has_value()) << "off the mesh at " << at.x << ", " << at.y << ", " << at.z;
    }
    EXPECT_TRUE(game.LogContains("Change state Game.Level.Player.PlayerWalkState"));
}

// A tap on the leave button is the button's, not the joystick's: the character does not walk.
// The gun is held in the hand: the socket's bone is written every frame (writing every bone
// moves nothing), for the gun the level starts with and for a gun put in the hand later.
TEST_F(LevelRun, TheGunStaysInTheHand) {
    game.Frames(2);
    StartLevel();
    auto* animator = View().GetGameObject().GetComponentInChildren<Engine::AnimatorComponent>();
    ASSERT_NE(animator, nullptr);
    auto held = [&] {
        game.Frames(20);
        const Engine::GameObject* weapon = View().Weapon.Get();
        if (!weapon) return -1.0f;
        const glm::vec3 before = weapon->GetTransform().GetPosition();
        animator->WriteAllBones();
        return glm::distance(before, weapon->GetTransform().GetPosition());
    };
    const float first = held();
    EXPECT_GE(first, 0.0f);
    EXPECT_LT(first, 1e-3f);
    Player().InstantiateWeapon(Context().Get<Game::Config::GameConfig>()->Weapons[2].Prefab);
    const float later = held();
    EXPECT_GE(later, 0.0f);
    EXPECT_LT(later, 1e-3f);
}

TEST_F(LevelRun, ATapOnTheLeaveButtonDoesNotWalkTheCharacter) {
    game.Frames(2);
    StartLevel();
    game.Frames(3);
    const glm::vec3 start = View().Position();
    const std::size_t mark = game.LogSize();
    Counter walks;
    game.Run().Tap(kLeave);
    EXPECT_EQ(View().Position(), start);
    for (const std::string& line : game.Lines(Engine::LogLevel::Info, mark))
        walks.count += line == "Change state Game.Level.Player.PlayerWalkState";
    EXPECT_EQ(walks.count, 0);
    EXPECT_TRUE(Shown(kQuestion)) << "the tap asks whether to leave";
}

TEST_F(LevelRun, BackAtTheMenuTheLevelIsGoneAndTheMenuShowsTheSavedTotals) {
    game.Frames(2);
    StartLevel();
    game.Frames(10);
    Manager().Model.CashLvl = 40;
    Leave();
    const int saved = Stored().Cash;
    game.Tap(kBackToMenu);
    game.Frames(2);
    EXPECT_NE(dynamic_cast<Game::States::GameMenuState*>(game.State()), nullptr);
    EXPECT_EQ(Engine::SceneManager::GetSceneCount(), 1u);
    EXPECT_FALSE(Context().Contains(typeid(Game::GameManager)));
    EXPECT_TRUE(Context().Contains(typeid(Game::Level::LevelView))) << "the last level's view stays";
    EXPECT_EQ(OpenGameOverWindows(), 0) << "the window is released with the level";
    EXPECT_FALSE(Shown(kGameOver));
    EXPECT_EQ(game.Find("MenuCanvas/SafeArea/Counters/Cash")->GetComponent<Engine::UI::Text>()->GetText(),
              std::to_string(saved));
}

TEST_F(LevelRun, TwoLevelsInARowShareThePlayStateAndItsModuleListHoldsOnlyTheSecondLevels) {
    game.Frames(2);
    StartLevel();
    GamePlayState* first = Play();
    const std::size_t modules = first->_levelModules.size();
    ASSERT_GE(modules, 1u);
    const std::string hint = "PlayCanvas/SafeArea/FirstLevelHint";
    auto hintStep = [&] {
        return game.Find(hint + "/Caption")->GetComponent<Engine::UI::LocalizedText>()->GetKey();
    };
    EXPECT_TRUE(Shown(hint)) << "a first level start shows the hint";
    EXPECT_EQ(hintStep(), "Drag anywhere to walk");
    game.Run().Drag({960, 300}, {1160, 300}, 20);  // the first walk takes the walk step away
    game.Frames(1);
    EXPECT_NE(hintStep(), "Drag anywhere to walk");
    Leave();
    game.Tap(kBackToMenu);
    game.Frames(2);
    EXPECT_TRUE(first->_levelModules.empty());
    StartLevel();
    EXPECT_EQ(Play(), first);
    EXPECT_EQ(Play()->_levelModules.size(), modules) << "only the second level's modules";
    EXPECT_EQ(std::count_if(Play()->_levelModules.begin(), Play()->_levelModules.end(),
                            [](const auto& module) {
                                return dynamic_cast<Game::Modules::FirstLevelHintModule*>(module.get()) !=
                                       nullptr;
                            }),
              1);
    EXPECT_NE(hintStep(), "Drag anywhere to walk") << "the walk step is taught once";
    EXPECT_EQ(Engine::SceneManager::GetSceneCount(), 2u);
}

// The loadout's filled cells in order, the first held; the ring shows its reach.
TEST_F(LevelRun, TheLoadoutGivesTheWeaponsInCellOrderAndTheRingTheHeldWeaponsReach) {
    game.Frames(2);
    game.Menu()->Model.SelectedWeapons = {-1, 3, -1, 1};
    game.Menu()->Model.Save();
    StartLevel();
    ASSERT_EQ(Player().Weapons.size(), 2u);
    EXPECT_EQ(Player().Weapons[0]->Type, 3);
    EXPECT_EQ(Player().Weapons[1]->Type, 1);
    ASSERT_NE(Player().Model.Weapon, nullptr);
    EXPECT_EQ(Player().Model.Weapon->Type, 3);
    EXPECT_TRUE(Player().Model.Weapon->IsActive);
    EXPECT_FALSE(Player().Weapons[1]->IsActive);
    Engine::GameObject* held = View().Weapon.Get();
    ASSERT_NE(held, nullptr);
    EXPECT_EQ(held->GetTransform().GetParent(), View().WeaponNode());

    const std::vector<glm::vec3>& ring = View().RangeLine()->GetPositions();
    ASSERT_EQ(ring.size(), 60u);
    EXPECT_NEAR(glm::distance(ring.front(), ring.back()), 0.0f, 1e-4f) << "a closed ring";
    const float radius = Player().Model.Weapon->MaxRange - 0.05f;
    for (const glm::vec3& point : ring) {
        EXPECT_NEAR(glm::length(glm::vec2(point.x, point.z)), radius, 1e-4f);
        EXPECT_FLOAT_EQ(point.y, 0.05f);
    }

    // The held weapon again: nothing is made anew. The other one: its object and its ring, with
    // nothing used for the first time (the level's start built it once).
    Player().SetActiveWeapon(Player().Weapons[0].get());
    EXPECT_EQ(View().Weapon.Get(), held);
    Engine::ColdWork::Take();
    Player().SetActiveWeapon(Player().Weapons[1].get());
    const Engine::ColdWork::Counts firstUse = Engine::ColdWork::Take();
    EXPECT_EQ(firstUse[Engine::ColdWork::Kind::SoundDecoded], 0) << Engine::ColdWork::Describe(firstUse);
    EXPECT_EQ(firstUse[Engine::ColdWork::Kind::ModelParsed], 0) << Engine::ColdWork::Describe(firstUse);
    EXPECT_NE(View().Weapon.Get(), held);
    EXPECT_TRUE(Player().Weapons[1]->IsActive);
    EXPECT_FALSE(Player().Weapons[0]->IsActive);
    EXPECT_NEAR(glm::length(glm::vec2(View().RangeLine()->GetPositions()[10].x,
                                      View().RangeLine()->GetPositions()[10].z)),
                Player().Weapons[1]->MaxRange - 0.05f, 1e-4f);
}

// The camera eases out for a long gun, so its ring is drawn wider in step with its radius (the
// same width on screen); a gun of the pistol's reach or less keeps the base width.
TEST_F(LevelRun, ALongGunsRingIsDrawnWiderInStepWithItsRadius) {
    game.Frames(2);
    game.Menu()->Model.SelectedWeapons = {1, 3, -1, -1};
    game.Menu()->Model.Save();
    StartLevel();
    ASSERT_EQ(Player().Weapons.size(), 2u);
    const Engine::LineRenderer& line = *View().RangeLine();
    ASSERT_LE(Player().Weapons[0]->MaxRange, 8.0f) << "the SMG reaches no farther than the pistol";
    EXPECT_FLOAT_EQ(line.StartWidth, 0.1f);
    EXPECT_FLOAT_EQ(line.EndWidth, 0.1f);

    Player().SetActiveWeapon(Player().Weapons[1].get());
    const float range = Player().Weapons[1]->MaxRange;
    ASSERT_GT(range, 8.0f) << "the assault rifle reaches farther";
    EXPECT_FLOAT_EQ(line.StartWidth, 0.1f * range / 8.0f);
    EXPECT_FLOAT_EQ(line.EndWidth, line.StartWidth) << "as wide all round";

    Player().SetActiveWeapon(Player().Weapons[0].get());
    EXPECT_FLOAT_EQ(line.StartWidth, 0.1f) << "back to the base width with the short gun";
}

// Two hits two frames apart give one flash, restarted from its fade-in by the second hit; it
// fades out and ends transparent.
TEST_F(LevelRun, ASecondHitDuringTheFlashRestartsItsFadeIn) {
    game.Frames(2);
    StartLevel();
    game.Frames(2);
    auto* border = game.Find("DamageCanvas/DamageBorderHud/Top")->GetComponent<Engine::UI::Image>();
    auto alpha = [&] { return border->GetColor().a; };
    Player().Damage(1);
    game.Frames(3);
    const float before = alpha();
    EXPECT_GT(before, 0.3f) << "fading in";
    Player().Damage(1);
    game.Frames(1);
    EXPECT_LT(alpha(), before) << "the fade-in starts again";
    EXPECT_GT(alpha(), 0.0f);
    game.Frames(12);
    EXPECT_FLOAT_EQ(alpha(), 0.0f) << "faded out";
    EXPECT_TRUE(Shown("DamageCanvas/DamageBorderHud")) << "shown but clear until the next hit";
}

// Shots as the weapon module would hear them.
struct Shots {
    std::vector<float> times;
    Game::Level::Enemy::EnemyController* lastTarget = nullptr;
    void OnAttack(Engine::Transform*, Game::Level::Enemy::EnemyController* target,
                  Game::Domain::WeaponModel*) {
        times.push_back(Engine::Time::GameTime());
        lastTarget = target;
    }
};

TEST_F(LevelWithEnemies, TheNearestEnemyIsTheFirstOfTheNearestInsideTheBandOnTheGround) {
    game.Frames(2);
    StartLevel();
    const glm::vec3 c = View().Position();
    EXPECT_EQ(Manager().FindNearestEnemy({2, 10}), nullptr) << "no enemies";
    Add(c + glm::vec3(1, 0, 0));
    Add(c + glm::vec3(0, 0, 12));
    Game::Level::Enemy::EnemyController* firstAtSeven = Add(c + glm::vec3(7, 0, 0));
    Add(c + glm::vec3(0, 0, -7));
    EXPECT_EQ(Manager().FindNearestEnemy({2, 10}), firstAtSeven);
    EXPECT_EQ(Manager().FindNearestEnemy({7.5f, 11}), nullptr) << "none inside the band";
    Game::Level::Enemy::EnemyController* above = Add(c + glm::vec3(0, 5, 0));
    EXPECT_EQ(Manager().FindNearestEnemy({0, 10}), above) << "height does not count";
}

// The aim turns at PlayerRotateSpeed x PlayerRotateSpeedKoef degrees per second, between 180 and
// 360: an enemy straight behind the character is shot after half a second to a second of turning.
TEST_F(LevelWithEnemies, AnEnemyStraightBehindIsShotAfterTheCharacterHasTurned) {
    game.Frames(2);
    StartLevel();
    auto* idle = dynamic_cast<Game::Level::Player::PlayerIdleAttackState*>(Player().CurrentState());
    ASSERT_NE(idle, nullptr);
    EXPECT_GE(idle->RotateSpeed(), 180.0f);
    EXPECT_LE(idle->RotateSpeed(), 360.0f);
    Shots shots;
    Player().ON_PLAYER_ATTACK += MakeDelegate<&Shots::OnAttack>(&shots);
    // The character faces -z (toward the camera); straight behind it is +z.
    Game::Level::Enemy::EnemyController* behind = Add(View().Position() + glm::vec3(0, 0, 4));
    const float start = Engine::Time::GameTime();
    game.Frames(90);
    ASSERT_FALSE(shots.times.empty());
    EXPECT_EQ(shots.lastTarget, behind);
    EXPECT_NEAR(shots.times.front() - start, 180.0f / idle->RotateSpeed(), 0.1f);
    Game::Domain::WeaponModel& weapon = *Player().Model.Weapon;
    EXPECT_EQ(static_cast<int>(shots.times.size()), weapon.Rounds - weapon.RoundsLeft);
    for (std::size_t i = 1; i < shots.times.size(); ++i)
        EXPECT_GE(shots.times[i] - shots.times[i - 1], weapon.FireRate - 1e-4f) << "shot " << i;
}

}  // namespace

TEST(PlayHudTime, RemainingSecondsShowAsMinutesAndTwoDigitSeconds) {
    struct Case {
        float seconds;
        const char* shown;
    };
    for (const Case& c :
         {Case{90.0f, "1:30"}, Case{75.9f, "1:15"}, Case{59.99f, "0:59"}, Case{60.0f, "1:00"},
          Case{0.4f, "0:00"}, Case{0.0f, "0:00"}, Case{-0.5f, "0:00"}, Case{605.0f, "10:05"}}) {
        EXPECT_EQ(Game::UI::Hud::GamePlayHudView::FormatTime(c.seconds), c.shown) << c.seconds;
    }
}
