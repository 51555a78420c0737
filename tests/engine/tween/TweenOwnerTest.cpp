// Tweens tied to an owner: destroying the owner mid-flight ends its tweens without a call into
// the freed component (the address sanitizer preset runs these too), and Kill(&owner) ends them.

#include "SceneTweenFixture.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "engine/scene/Behaviour.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "engine/tween/Tween.h"

using namespace Engine;

namespace {

// A widget that tweens a size of its own and counts its completions, as a menu button does.
class Pulse : public Behaviour {
public:
    float size = 1.0f;
    int completed = 0;
    Tween tween;

    Tween Grow(float to, float duration) {
        tween = To([this] { return size; }, [this](float v) { size = v; }, to, duration)
                    .SetOwner(*this)
                    .OnComplete([this] { ++completed; });
        return tween;
    }
};

using TweenOwnerTest = SceneTweenFixture;

}  // namespace

TEST_F(TweenOwnerTest, DestroyingTheOwnerMidFlightEndsItsTweensSilently) {
    struct Case {
        const char* name;
        // Destroys the pulse (its component or its object) some way during the second frame.
        std::function<void(Pulse& pulse)> destroy;
    };
    const Case cases[] = {
        {"the component, at the end of the frame",
         [](Pulse& pulse) {
             Destroy(pulse);
             World::Get().FlushDestroyed();
         }},
        {"its object, at the end of the frame",
         [](Pulse& pulse) {
             Destroy(pulse.GetGameObject());
             World::Get().FlushDestroyed();
         }},
        {"its object, at once from an earlier tween's callback in the same update",
         [](Pulse& pulse) {
             GameObject* object = &pulse.GetGameObject();
             auto unused = std::make_shared<float>(0.0f);
             To([unused] { return *unused; }, [unused](float v) { *unused = v; }, 1.0f, 0.0f)
                 .OnComplete([object] { DestroyImmediate(*object); });
             // The earlier tween must come first: restart the pulse's so that it follows.
             pulse.Grow(3.0f, 1.0f);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TweenManager::Clear();
        GameObject& object = GameObject::Create("Button");
        Pulse& pulse = object.AddComponent<Pulse>();
        int othersCompleted = 0;
        float other = 0.0f;
        To([&other] { return other; }, [&other](float v) { other = v; }, 1.0f, 0.5f).OnComplete([&] {
            ++othersCompleted;
        });
        Tween grow = pulse.Grow(3.0f, 0.5f);
        TweenManager::Update(0.25f, 0.25f);
        EXPECT_FLOAT_EQ(pulse.size, 2.0f);

        c.destroy(pulse);
        TweenManager::Update(0.25f, 0.25f);  // would reach the freed pulse without its owner
        TweenManager::Update(0.25f, 0.25f);
        EXPECT_FALSE(grow.IsActive());
        EXPECT_EQ(ActiveTweenCount(), 0);
        EXPECT_EQ(othersCompleted, 1) << "a tween of no owner runs on";
        EXPECT_FLOAT_EQ(other, 1.0f);
        World::Get().Reset();
    }
}

TEST_F(TweenOwnerTest, AHandleOfADeadOwnersTweenIsSafeToUse) {
    GameObject& object = GameObject::Create("Button");
    Tween grow = object.AddComponent<Pulse>().Grow(2.0f, 1.0f);
    Destroy(object);
    World::Get().FlushDestroyed();
    EXPECT_FALSE(grow.IsActive());
    grow.Complete();  // must neither set the value nor call back into the freed component
    grow.SetEase(Ease::OutBack).OnComplete([] { FAIL() << "called for a dead owner"; });
    TweenManager::Update(1.0f, 1.0f);
    EXPECT_EQ(ActiveTweenCount(), 0);
}

TEST_F(TweenOwnerTest, KillingTheOwnerEndsOnlyItsTweens) {
    GameObject& object = GameObject::Create("Menu");
    Pulse& a = object.AddComponent<Pulse>();
    Pulse& b = object.AddComponent<Pulse>();
    a.Grow(2.0f, 1.0f);
    // A tween of another target owned by `a`: killed with a's own.
    Transform& icon = GameObject::Create("Icon").GetTransform();
    DOScale(icon, 2.0f, 1.0f).SetOwner(a);
    b.Grow(2.0f, 1.0f);
    TweenManager::Update(0.5f, 0.5f);
    EXPECT_EQ(ActiveTweenCount(&a), 2);

    EXPECT_EQ(Kill(&a), 2);
    EXPECT_FLOAT_EQ(a.size, 1.5f);  // left where it was
    EXPECT_EQ(a.completed, 0);
    EXPECT_EQ(ActiveTweenCount(&a), 0);

    EXPECT_EQ(Kill(&b, true), 1);  // completed: jumps to the end and calls back
    EXPECT_FLOAT_EQ(b.size, 2.0f);
    EXPECT_EQ(b.completed, 1);
    EXPECT_EQ(ActiveTweenCount(), 0);
}

TEST_F(TweenOwnerTest, AShakeOwnedByTheCameraRigEndsWhenTheRigGoesNotWhenTheCameraDoes) {
    // The rig's component starts the shake on a camera it does not own and clears its flag when
    // it completes; the rig is destroyed while the camera lives on.
    struct Rig : Behaviour {
        bool isShaking = false;
    };
    GameObject& rigObject = GameObject::Create("Rig");
    Rig& rig = rigObject.AddComponent<Rig>();
    GameObject& camera = GameObject::Create("Camera");
    rig.isShaking = true;
    Tween shake =
        DOShakePosition(camera.GetTransform(), 0.5f, glm::vec3(0.3f), 10).SetOwner(rig).OnComplete([&rig] {
            rig.isShaking = false;
        });
    TweenManager::Update(0.1f, 0.1f);
    Destroy(rigObject);
    World::Get().FlushDestroyed();
    TweenManager::Update(0.5f, 0.5f);  // past the end: the callback would write into the freed rig
    EXPECT_FALSE(shake.IsActive());
    EXPECT_EQ(ActiveTweenCount(&camera.GetTransform()), 0);
}

TEST_F(TweenOwnerTest, AComponentWithAnotherBaseFirstIsFoundByKillThis) {
    // A view that is also an observer, the observer listed first: its `this` is not the
    // address of its Object part.
    struct Observer {
        virtual ~Observer() = default;
        int seen = 0;
    };
    struct View : Observer, Behaviour {
        float alpha = 0.0f;
        void FadeIn() {
            To([this] { return alpha; }, [this](float v) { alpha = v; }, 1.0f, 1.0f).SetOwner(*this);
        }
        int StopFading() { return Engine::Kill(this); }  // plain Kill is Object::Kill in here
    };
    View& view = GameObject::Create("View").AddComponent<View>();
    ASSERT_NE(static_cast<const void*>(&view), static_cast<const void*>(static_cast<const Object*>(&view)));
    view.FadeIn();
    EXPECT_EQ(ActiveTweenCount(&view), 1);
    EXPECT_EQ(view.StopFading(), 1);
    EXPECT_EQ(ActiveTweenCount(), 0);
}
