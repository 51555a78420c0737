// An enemy's life: the drop, the chase's blows with their delay and rate, a blow cancelled by a
// character out of reach, death with its credit, and the drop's end after the walk was left.

#include "LevelPlayFixture.h"

#include "engine/nav/NavMeshAgent.h"
#include "engine/runtime/Time.h"
#include "game/core/Delegate.h"
#include "game/level/enemy/enemystates/EnemyIdleState.h"
#include "game/level/enemy/enemystates/EnemyWalkState.h"
#include "game/level/player/PlayerView.h"

using namespace Game::Level::Enemy;
using Game::Level::Enemy::EnemyStates::EnemyIdleState;
using Game::Level::Enemy::EnemyStates::EnemyWalkState;

namespace {

struct BlowLog {
    std::vector<float> times;
    void OnDamage() { times.push_back(Engine::Time::GameTime()); }
};

class EnemyStatesTest : public LevelPlay::LevelPlayFixture {
protected:
    // An enemy standing (speed 0) one unit from the character, with the given attack timing.
    EnemyController& StandingEnemy(float range, float rate, float delay) {
        EnemyController& enemy = MakeEnemy(CharacterPosition() + glm::vec3(1.0f, 0.0f, 0.0f));
        enemy.Model.WalkSpeed = 0;
        enemy.Model.AttackRange = range;
        enemy.Model.AttackRate = rate;
        enemy.Model.AttackAnimationDelay = delay;
        enemy.Model.Damage = 1;
        enemy.SwitchToState(std::make_unique<EnemyWalkState>());
        player->ON_DAMAGE += Game::Core::MakeDelegate<&BlowLog::OnDamage>(&blows);
        return enemy;
    }
    void TearDown() override {
        if (player) player->ON_DAMAGE -= Game::Core::MakeDelegate<&BlowLog::OnDamage>(&blows);
        LevelPlayFixture::TearDown();
    }
    BlowLog blows;
};

TEST_F(EnemyStatesTest, TheFirstBlowLandsAfterTheDelayThenOneEveryRate) {
    EnemyController& enemy = StandingEnemy(1.5f, 2.0f, 0.5f);
    const float start = Engine::Time::GameTime();
    EXPECT_EQ(enemy.View()->CurrentState, "Game.Level.Enemy.EnemyStates.EnemyWalkState");
    Run(0.9f);
    EXPECT_TRUE(blows.times.empty()) << "no blow during the drop";
    EXPECT_FALSE(enemy.View()->NavAgent()->IsEnabled());
    Run(5.0f);
    // The chase starts at 1 s; the attack at once; blows 0.5 s later, then every 2 s.
    // Each comparison is strict, so an attack may start a frame after its time has come.
    ASSERT_EQ(blows.times.size(), 3u);
    const float frame = 1.0f / 60.0f;
    EXPECT_NEAR(blows.times[0] - start, 1.5f, 4.0f * frame);
    for (int i = 1; i < 3; ++i) EXPECT_NEAR(blows.times[i] - blows.times[i - 1], 2.0f, 1.5f * frame) << i;
}

TEST_F(EnemyStatesTest, ABlowIsCancelledWhenTheCharacterLeftTheReachBeforeItLanded) {
    EnemyController& enemy = StandingEnemy(1.5f, 2.0f, 0.5f);
    Run(1.1f);
    auto* walk = dynamic_cast<EnemyWalkState*>(enemy.CurrentState());
    ASSERT_NE(walk, nullptr);
    ASSERT_TRUE(walk->IsAttack()) << "the attack started";
    const glm::vec3 home = CharacterPosition();
    PlaceCharacter(home + glm::vec3(-4.0f, 0.0f, 0.0f));
    Step();
    Run(1.0f);
    EXPECT_TRUE(blows.times.empty());
    EXPECT_FALSE(walk->IsAttack());
    PlaceCharacter(home);
    Run(2.0f);
    EXPECT_EQ(blows.times.size(), 1u) << "the next attack starts once back in reach and its rate has passed";
}

TEST_F(EnemyStatesTest, AnAttackRestartedBeforeItsBlowNeverDealsDamage) {
    StandingEnemy(1.5f, 0.4f, 0.6f);
    Run(4.0f);
    EXPECT_TRUE(blows.times.empty());
}

TEST_F(EnemyStatesTest, DeathTakesHealthToZeroOnceAndCreditsTheKillAtOnce) {
    EnemyController& enemy = MakeEnemy(CharacterPosition() + glm::vec3(4.0f, 0.0f, 0.0f));
    enemy.Model.Health = 20;
    enemy.Model.Reward = 10;
    int died = 0;
    struct Counter {
        int* count;
        void On(EnemyController*) { ++*count; }
    } counter{&died};
    enemy.ON_ENEMY_DIED += Game::Core::MakeDelegate<&Counter::On>(&counter);
    enemy.Damage(30);
    EXPECT_EQ(enemy.Model.Health, 0);
    EXPECT_EQ(died, 1);
    EXPECT_EQ(manager->Model.CashLvl, 10);
    EXPECT_EQ(manager->Model.EnemiesLvl, 1);
    EXPECT_TRUE(enemy.View()->IsDied());
    enemy.Damage(30);
    EXPECT_EQ(died, 1) << "a second hit on the ragdoll changes nothing";
    EXPECT_EQ(manager->Model.CashLvl, 10);
    EXPECT_EQ(enemy.View()->CurrentState, "Game.Level.Enemy.EnemyStates.EnemyDieState");
}

// Killed or frozen within its first second, an enemy never starts chasing when the drop ends:
// the drop's tween goes with the walk state.
TEST_F(EnemyStatesTest, TheDropEndingAfterTheWalkWasLeftIsIgnored) {
    struct Case {
        const char* name;
        bool kill;
    };
    for (const Case& c : {Case{"killed", true}, Case{"frozen", false}}) {
        SCOPED_TRACE(c.name);
        EnemyController& enemy = StandingEnemy(1.5f, 1.0f, 0.2f);
        Run(0.3f);
        if (c.kill)
            enemy.Damage(enemy.Model.Health);
        else
            enemy.SwitchToState(std::make_unique<EnemyIdleState>());
        const glm::vec3 at = enemy.View()->Position();
        Run(3.0f);
        EXPECT_FALSE(enemy.View()->NavAgent()->IsEnabled());
        EXPECT_TRUE(blows.times.empty()) << "it struck the character from where it stood";
        if (!c.kill) {
            EXPECT_LT(glm::distance(enemy.View()->Position(), at), 1e-3f);
        }
        enemy.Dispose();
        blows.times.clear();
        player->ON_DAMAGE -= Game::Core::MakeDelegate<&BlowLog::OnDamage>(&blows);
    }
}

}  // namespace
