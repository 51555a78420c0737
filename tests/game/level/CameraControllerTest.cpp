// The camera rig: it follows the character inside the level's bounds, jumps to the origin when
// switched on, and shakes its camera once however often the character is hit meanwhile.

#include "LevelTestSupport.h"

#include "engine/render/Camera.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"
#include "engine/tween/Tween.h"
#include "game/level/camera/CameraController.h"

#include <glm/glm.hpp>

using Game::Level::CameraController;

namespace {

// Builds a rig by hand and drives it along three paths: Follow called directly, shakes that run as
// tweens on the camera, and switching the controller off or destroying it. Tween time passes only
// through Advance, so each test decides how far a shake has come. The controller moves the rig
// object while a shake moves the camera, its child, so the camera's local position shows the shake
// apart from any following. SetUp has to create the player before Rig hands its transform to the
// controller.
class CameraControllerTest : public EngineFixture {
protected:
    void SetUp() override { player = &Engine::GameObject::Create("Player"); }

    // The middle shake value, 0.5, is the length in seconds that the shake tests count against.
    CameraController& Rig(Game::Level::ShakeSettings shake = {10, 0.5f, 0.3f}) {
        Engine::GameObject& rig = Engine::GameObject::Create("CameraRig");
        Engine::GameObject& eye = Engine::GameObject::Create("Main Camera", &rig.GetTransform());
        // The seat lies away from the local origin, so a shake that left the camera at zero
        // instead of on its seat would be noticed.
        eye.GetTransform().SetLocalPosition({0.0f, 20.0f, -15.0f});
        auto& controller = rig.AddComponent<CameraController>(&eye.AddComponent<Engine::Camera>(), shake);
        // Centre and extents: x may run from -10 to 10 and z from -20 to 20. The y extent of 5
        // holds nothing back, as the case with y at -7 shows.
        controller.Bounds = {{0.0f, 0.0f, 0.0f}, {10.0f, 5.0f, 20.0f}};
        controller.Player = Engine::Handle<Engine::Transform>(&player->GetTransform());
        return controller;
    }

    static void Advance(float seconds) {
        // Runs whole frames of 0.02 s: 0.1 s gives five and 0.38 s gives nineteen. The slack of
        // 1e-4 keeps the rounding error of the summed floats from adding one more frame.
        for (float t = 0.0f; t < seconds - 1e-4f; t += 0.02f) Engine::TweenManager::Update(0.02f, 0.02f);
    }

    Engine::GameObject* player = nullptr;
};

}  // namespace

TEST_F(CameraControllerTest, FollowsInsideTheBoundsOnEachAxisApart) {
    struct Case {
        glm::vec3 player;
        float sensitivity;
        glm::vec3 rig;  // after one step from the origin
    };
    // Sensitivity is the share of the way that one Follow covers: at 0.25 from the origin, a
    // player at (8, 2, 6) brings the rig to (2, 0.5, 1.5).
    const Case cases[] = {
        {{25.0f, 3.0f, 4.0f}, 1.0f, {10.0f, 3.0f, 4.0f}},  // beyond x: held at the edge; z and y followed
        {{-4.0f, -7.0f, -30.0f}, 1.0f, {-4.0f, -7.0f, -20.0f}},  // beyond -z; y has no limit
        {{8.0f, 2.0f, 6.0f}, 0.25f, {2.0f, 0.5f, 1.5f}},         // a quarter of the way
        {{8.0f, 2.0f, 6.0f}, 1.7f, {8.0f, 2.0f, 6.0f}},          // above 1 acts as 1
        {{8.0f, 2.0f, 6.0f}, -0.2f, {0.0f, 0.0f, 0.0f}},         // below 0 never moves
    };
    CameraController& rig = Rig();
    for (const Case& c : cases) {
        // Follow starts from where the rig stands, so without this reset each case would build on
        // the result of the one before.
        rig.GetTransform().SetPosition(glm::vec3(0.0f));
        player->GetTransform().SetPosition(c.player);
        rig.Sensitivity = c.sensitivity;
        rig.Follow();
        const glm::vec3 at = rig.GetTransform().GetPosition();
        EXPECT_NEAR(at.x, c.rig.x, 1e-4f)
            << "player at x " << c.player.x << ", sensitivity " << c.sensitivity;
        EXPECT_NEAR(at.y, c.rig.y, 1e-4f);
        EXPECT_NEAR(at.z, c.rig.z, 1e-4f);
    }
}

TEST_F(CameraControllerTest, SwitchingOnPutsTheRigAtTheOrigin) {
    CameraController& rig = Rig();
    // Switched off first so that the later call is a real change of state, and the rig is moved in
    // between so that the jump to the origin can be seen.
    rig.SetEnabled(false);
    rig.GetTransform().SetPosition({5.0f, 1.0f, -3.0f});
    rig.SetEnabled(true);
    EXPECT_EQ(rig.GetTransform().GetPosition(), glm::vec3(0.0f));
}

TEST_F(CameraControllerTest, TwoHitsWithinAShakeGiveOneShakeOfItsLength) {
    CameraController& rig = Rig();
    Engine::Transform& eye = rig.Camera()->GetTransform();
    const glm::vec3 seat = eye.GetLocalPosition();
    rig.Shake();
    Advance(0.1f);
    EXPECT_NE(eye.GetLocalPosition(), seat) << "the camera moves while shaking";
    rig.Shake();
    EXPECT_EQ(Engine::ActiveTweenCount(&eye), 1) << "the second hit started nothing";
    // With the 0.1 s before, this brings the clock to 0.48 s, just short of the first shake's end,
    // and the next 0.04 s to 0.52 s. A shake restarted by the second hit would run until 0.6 s and
    // fail the check after that.
    Advance(0.38f);
    EXPECT_TRUE(rig.IsShaking()) << "the second hit did not restart the shake";
    Advance(0.04f);
    EXPECT_FALSE(rig.IsShaking()) << "the shake ends 0.5 s after the first hit";
    EXPECT_NEAR(glm::distance(eye.GetLocalPosition(), seat), 0.0f, 1e-4f) << "back on its seat";
    EXPECT_EQ(rig.GetTransform().GetPosition(), glm::vec3(0.0f)) << "the rig itself never shook";

    rig.Shake();
    EXPECT_TRUE(rig.IsShaking()) << "a hit after the shake shakes again";
}

TEST_F(CameraControllerTest, NoShakeWhileScreenShakeIsSwitchedOff) {
    CameraController& rig = Rig();
    rig.SetShakeEnabled(false);
    rig.Shake();
    EXPECT_FALSE(rig.IsShaking());
    // Counts the tweens too, so the setting has to keep the shake from starting, not just from
    // being reported.
    EXPECT_EQ(Engine::ActiveTweenCount(&rig.Camera()->GetTransform()), 0);
}

TEST_F(CameraControllerTest, ALevelEndingMidShakeSeatsTheCamera) {
    CameraController& rig = Rig();
    Engine::Transform& eye = rig.Camera()->GetTransform();
    const glm::vec3 seat = eye.GetLocalPosition();
    rig.Shake();
    Advance(0.1f);
    // No tween frame runs after this line, so switching off has to put the camera back on its seat
    // itself.
    rig.SetEnabled(false);
    EXPECT_FALSE(rig.IsShaking());
    EXPECT_NEAR(glm::distance(eye.GetLocalPosition(), seat), 0.0f, 1e-4f);
}

TEST_F(CameraControllerTest, ARigDestroyedMidShakeIsNotCalledBack) {
    CameraController& rig = Rig();
    Engine::Transform& eye = rig.Camera()->GetTransform();
    rig.Shake();
    Advance(0.1f);
    // The controller alone goes; the camera it shook stays.
    Engine::Destroy(rig);
    // Destroy only marks the controller; the flush carries it out, and the tween count below is
    // meant for the time after that.
    Engine::World::Get().FlushDestroyed();
    EXPECT_EQ(Engine::ActiveTweenCount(&eye), 0) << "the shake ended with its owner";
    Advance(1.0f);  // under the sanitizers: no call into the freed controller
}
