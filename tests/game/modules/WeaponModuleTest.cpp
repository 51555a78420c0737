// Weapon fire: a perfect shot hits and deals the level's damage, a slow bullet dies at its life
// time, a fast one at a low frame rate hits what it passes through, a bullet ending its life in
// the frame it hits goes back once, the marker's glide, and targets that died or went.

#include "LevelPlayFixture.h"

#include "engine/render/Camera.h"
#include "engine/runtime/Application.h"
#include "engine/runtime/Time.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Text.h"
#include "game/core/ComponentPoolFactory.h"
#include "game/level/bullet/BulletController.h"
#include "game/level/enemy/enemystates/EnemyWalkState.h"
#include "game/level/player/PlayerView.h"
#include "game/level/weapon/TargetMarkerView.h"
#include "game/level/weapon/WeaponModuleView.h"
#include "game/modules/WeaponModule.h"
#include "game/scenes/WeaponSwitcherScene.h"
#include "game/settings/GameSettings.h"
#include "game/ui/hud/DamageNumbersView.h"

#include <glm/geometric.hpp>

using namespace Game::Level::Enemy;
using Game::Modules::WeaponModule;

namespace {

class WeaponModuleTest : public LevelPlay::LevelPlayFixture {
protected:
    void SetUp() override {
        LevelPlayFixture::SetUp();
        module = std::make_unique<WeaponModule>(WeaponModuleView());
        injector->Inject(module.get());
        module->Initialize();
        weapon = player->Weapons.front().get();
        muzzle = &Engine::GameObject::Create("Muzzle").GetTransform();
        muzzle->SetPosition({0.0f, 1.2f, 0.0f});
    }
    void TearDown() override {
        module->Dispose();
        module.reset();
        LevelPlayFixture::TearDown();
    }
    // A standing enemy whose aim point lies `distance` from the muzzle along +z.
    EnemyController& TargetAt(float distance) {
        EnemyController& enemy = MakeEnemy(glm::vec3(0.0f, 0.0f, distance));
        enemy.Model.WalkSpeed = 0;
        enemy.Model.AttackRange = 0;
        enemy.SwitchToState(std::make_unique<EnemyStates::EnemyWalkState>());
        Run(1.2f);  // past the drop
        const glm::vec3 offset = enemy.AimPosition() - enemy.View()->Position();
        enemy.View()->SetPosition(muzzle->GetPosition() + glm::vec3(0.0f, 0.0f, distance) - offset);
        return enemy;
    }
    void Shoot(float speed, float accuracy, int damage, EnemyController& enemy) {
        weapon->BulletSpeed = speed;
        weapon->LvlConfig.Accuracy = accuracy;
        weapon->LvlConfig.Damage = damage;
        module->OnCreateBullet(muzzle, &enemy, weapon);
    }
    Game::UI::Pool::ComponentPoolFactory& Pool() {
        return *WeaponModuleView().Bullets.at(weapon->BulletIndex);
    }

    std::unique_ptr<WeaponModule> module;
    Game::Domain::WeaponModel* weapon = nullptr;
    Engine::Transform* muzzle = nullptr;
};

TEST_F(WeaponModuleTest, APerfectShotHitsAStandingEnemyForExactlyTheLevelsDamage) {
    EnemyController& enemy = TargetAt(6.0f);
    const int health = enemy.Model.Health;
    Shoot(30.0f, 0.0f, 7, enemy);
    ASSERT_EQ(module->Bullets().size(), 1u);
    EXPECT_EQ(Pool().CountInstances(), 1);
    Run(0.5f);
    EXPECT_EQ(enemy.Model.Health, health - 7);
    EXPECT_TRUE(module->Bullets().empty());
    EXPECT_EQ(Pool().CountInstances(), 0);
}

TEST_F(WeaponModuleTest, ASlowBulletIsRemovedAtItsLifeTimeWithoutEffect) {
    EnemyController& enemy = TargetAt(45.0f);
    const int health = enemy.Model.Health;
    Shoot(20.0f, 0.0f, 7, enemy);
    Engine::Transform* bullet = module->Bullets().front()->Transform();
    Run(1.9f);
    EXPECT_EQ(module->Bullets().size(), 1u);
    Run(0.2f);
    EXPECT_TRUE(module->Bullets().empty());
    EXPECT_LE(glm::distance(bullet->GetPosition(), muzzle->GetPosition()), 40.0f + 20.0f / 60.0f + 1e-3f);
    EXPECT_EQ(enemy.Model.Health, health);
}

// The whole path of the frame is tested: at 20 frames a second a 40 u/s bullet moves 2 units a
// frame, and with the aim point 9 units out its frame ends fall 1 unit either side of it.
TEST_F(WeaponModuleTest, AFastBulletAtALowFrameRateHitsWhatItPassesThrough) {
    EnemyController& enemy = TargetAt(9.0f);
    const int health = enemy.Model.Health;
    Shoot(40.0f, 0.0f, 5, enemy);
    Run(1.0f, 1.0f / 20.0f);
    EXPECT_EQ(enemy.Model.Health, health - 5);
}

// With frames of 0.3 s a 20 u/s bullet moves 6 units a frame: its 7th frame (2.1 s, past its
// life) runs from 36 to 42 and passes the aim point at 40. It is removed once, by time and by
// the hit, and still deals its damage.
TEST_F(WeaponModuleTest, ABulletEndingItsLifeInTheFrameItHitsDealsDamageAndGoesBackOnce) {
    EnemyController& enemy = TargetAt(40.0f);
    const int health = enemy.Model.Health;
    const std::size_t idleBefore = Pool().CountIdle();
    Shoot(20.0f, 0.0f, 3, enemy);
    for (int frame = 0; frame < 6; ++frame) Step(0.3f);
    ASSERT_EQ(module->Bullets().size(), 1u) << "still flying after 1.8 s";
    Step(0.3f);
    EXPECT_TRUE(module->Bullets().empty());
    EXPECT_EQ(enemy.Model.Health, health - 3);
    EXPECT_EQ(Pool().CountInstances(), 0);
    EXPECT_EQ(Pool().CountIdle(), idleBefore);
}

TEST_F(WeaponModuleTest, TheMarkerClosesMostOfTheGapEachFrameAndHidesWhenItsTargetDies) {
    Game::Level::Weapon::TargetMarkerView& marker = *WeaponModuleView().TargetMarker();
    EXPECT_FALSE(marker.IsShown());
    EnemyController& enemy = TargetAt(8.0f);
    marker.SetPosition({-3.0f, 0.0f, 0.0f});
    Shoot(1.0f, 0.0f, 1, enemy);
    Shoot(1.0f, 0.0f, 1, enemy);
    EXPECT_TRUE(marker.IsShown());
    EXPECT_EQ(enemy.ON_ENEMY_DIED.Count(), 1u) << "firing twice at one target listens to its death once";
    for (int frame = 0; frame < 3; ++frame) {
        const glm::vec3 m = marker.Position();
        const glm::vec3 p = enemy.View()->Position();  // where the module sees it this frame
        Step();
        EXPECT_NEAR(glm::distance(marker.Position(), p), glm::distance(m, p) * 0.05f, 1e-3f) << frame;
    }
    enemy.Damage(enemy.Model.Health);
    EXPECT_FALSE(marker.IsShown());
    EXPECT_EQ(module->Target(), nullptr);
    EXPECT_EQ(enemy.ON_ENEMY_DIED.Count(), 0u);
}

// A target removed and freed while bullets fly at it reads as none: the bullets fly on and the
// marker stays put; nothing reads the freed enemy (the sanitizer build checks it).
TEST_F(WeaponModuleTest, ATargetThatWasRemovedReadsAsNone) {
    EnemyController& enemy = TargetAt(20.0f);
    Shoot(5.0f, 0.0f, 1, enemy);
    Step();
    EnemyView* body = enemy.View();
    enemy.Dispose();
    enemies.clear();  // the controller is freed
    EXPECT_EQ(module->Target(), nullptr);
    EXPECT_EQ(module->Bullets().front()->Enemy(), nullptr);
    Game::Level::Weapon::TargetMarkerView& marker = *WeaponModuleView().TargetMarker();
    const glm::vec3 at = marker.Position();
    body->SetPosition(body->Position() + glm::vec3(3.0f, 0.0f, 0.0f));
    Run(2.5f);
    EXPECT_TRUE(module->Bullets().empty()) << "the bullet flew out its life";
    EXPECT_LT(glm::distance(marker.Position(), at), 1e-4f);
}

// A hit shows its damage over the zombie only when the player turned the setting on (it is off
// by default); the number goes after its moment.
TEST_F(WeaponModuleTest, HitsShowTheirDamageOnlyWhenThePlayerAsksForIt) {
    Engine::Screen::SetSize(1280, 720);
    Engine::GameObject& eye = Engine::GameObject::Create("Main Camera");
    eye.AddComponent<Engine::Camera>();
    eye.GetTransform().SetPosition({0.0f, 21.0f, -17.0f});
    eye.GetTransform().SetEulerAngles({52.0f, 0.0f, 0.0f});
    Game::UI::Hud::DamageNumbersView& numbers = Game::Scenes::BuildDamageNumbers({1920, 1080});
    WeaponModuleView().DamageNumbers = &numbers;
    EXPECT_FALSE(Settings().DamageNumbers()) << "off by default";
    for (bool on : {false, true}) {
        SCOPED_TRACE(on ? "on" : "off");
        Settings().SetDamageNumbers(on);
        module->Dispose();
        module->Initialize();  // the setting is read as a level starts
        EnemyController& enemy = TargetAt(6.0f);
        Shoot(30.0f, 0.0f, 7, enemy);
        Run(0.3f);
        EXPECT_EQ(numbers.ShownCount(), on ? 1u : 0u);
        Run(1.0f);
        EXPECT_EQ(numbers.ShownCount(), 0u);
    }
}

}  // namespace
