// The bar over a unit: filled to the health share in the model's colour, the number beside it,
// shown only while the unit is hurt and alive.

#include "LevelTestSupport.h"

#include "engine/scene/GameObject.h"
#include "engine/ui/WorldBar.h"
#include "game/domain/HealthBarModel.h"
#include "game/level/enemy/EnemyView.h"
#include "game/level/healthbar/HealthBarView.h"

using Game::Level::HealthBar::HealthBarView;

namespace {

// Gives health models to the bar of an instantiated walker and reads the drawn result back from
// the world bar inside it. The bar observes the model passed to SetModel: the tests write the
// model's fields, call SetChanged and expect the bar to be up to date when that call returns.
// SetModel itself draws too, and it moves the observation from the old model to the new one. The
// observer count shows who is still attached.
class HealthBarViewTest : public LevelTest::UnitFixture {
protected:
    HealthBarView& Bar() {
        Engine::GameObject& zombie = Engine::Instantiate("ZombieWalker");
        return *zombie.GetComponent<Game::Level::Enemy::EnemyView>()->HealthBar();
    }

    // Outlive the world's tear-down, as a unit's models outlive its body in the game.
    Game::Domain::HealthBarModel model, player, enemy;
};

}  // namespace

TEST_F(HealthBarViewTest, ShowsTheShareAndNumberWhileHurtAndAlive) {
    struct Case {
        int health, nominal;
        bool shown;
        float fill;
        const char* text;
    };
    // The bar shows only for health above zero and below nominal, yet the fill and the number are
    // kept up while it is hidden, as 100 of 100 and 0 of 100 show. In the last row the nominal is
    // zero: 5 of 0 has to give a fill of 0 instead of dividing by it.
    const Case cases[] = {
        {40, 100, true, 0.4f, "40"},     {100, 100, false, 1.0f, "100"},        {0, 100, false, 0.0f, "0"},
        {1, 300, true, 1.0f / 300, "1"}, {299, 300, true, 299.0f / 300, "299"}, {5, 0, false, 0.0f, "5"}};
    HealthBarView& bar = Bar();
    model.HealthBarColor = {1, 0, 0, 1};
    // Starts at full health, which hides the bar, so the first case with 40 also has to bring it
    // up.
    model.Health = model.HealthNominal = 100;
    bar.SetModel(&model);
    EXPECT_EQ(bar.Bar()->GetFillColor(), glm::vec4(1, 0, 0, 1)) << "the fill takes the model's colour";
    for (const Case& c : cases) {
        model.Health = c.health;
        model.HealthNominal = c.nominal;
        model.SetChanged();
        EXPECT_EQ(bar.Bar()->IsVisible(), c.shown) << c.health << " of " << c.nominal;
        EXPECT_FLOAT_EQ(bar.Bar()->GetFill(), c.fill) << c.health << " of " << c.nominal;
        EXPECT_EQ(bar.Bar()->GetText(), c.text);
    }
}

TEST_F(HealthBarViewTest, ANewModelIsDrawnAtOnceAndTheOldOneNoLongerReaches) {
    HealthBarView& bar = Bar();
    player.HealthBarColor = {0, 1, 0, 1};
    player.Health = 40;
    player.HealthNominal = 100;
    enemy.HealthBarColor = {1, 0, 0, 1};
    // Full health hides the bar, and the number 60 cannot be mistaken for the player's 40 or 10 in
    // the last check.
    enemy.Health = enemy.HealthNominal = 60;
    bar.SetModel(&player);
    EXPECT_TRUE(bar.Bar()->IsVisible());
    bar.SetModel(&enemy);
    EXPECT_FALSE(bar.Bar()->IsVisible()) << "the full enemy is drawn when it is applied";
    EXPECT_EQ(bar.Bar()->GetFillColor(), glm::vec4(1, 0, 0, 1));
    // A bar still attached to the old model would redraw at the player's SetChanged and show 10.
    EXPECT_EQ(player.ObserverCount(), 0);
    player.Health = 10;
    player.SetChanged();
    EXPECT_EQ(bar.Bar()->GetText(), "60");
}

TEST_F(HealthBarViewTest, ADestroyedBarLeavesItsModel) {
    model.Health = 10;
    model.HealthNominal = 100;
    {
        HealthBarView& bar = Bar();
        bar.SetModel(&model);
        EXPECT_EQ(model.ObserverCount(), 1);
        // Destroyed at once instead of at the next flush, so the observer count can be read
        // straight after. A bar that stayed registered would be called after its end by the
        // SetChanged below.
        Engine::DestroyImmediate(bar.GetGameObject());
    }
    EXPECT_EQ(model.ObserverCount(), 0);
    model.SetChanged();  // reaches nobody
}
