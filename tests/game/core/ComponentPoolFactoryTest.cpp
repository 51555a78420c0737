/*
 * Drives a component pool through its public calls in a live scene world: copies of an inactive
 * template move between an idle queue and a list of copies in use, and the tests watch counts,
 * active flags, parents and sibling order. The fixture builds the template and two plain nodes
 * before each test, and MakePool puts a new pool on an object of its own. Destroyed objects stay
 * until the world is flushed, so tests that look for dead copies call FlushDestroyed first.
 */
#include "game/core/ComponentPoolFactory.h"

#include "engine/scene/World.h"
#include "support/EngineFixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace Engine;
using Game::UI::Pool::ComponentPoolFactory;

namespace {

// Counts enable steps, which tells a copy that was switched off and on again from one that stayed
// active.
class EnemyViewStub : public Behaviour {
public:
    int enables = 0;

protected:
    void OnEnable() override { ++enables; }
};

// Not on the template, so asking a pool for it takes the path where the component is missing.
class BulletViewStub : public Behaviour {};

// A template with a view, a content node, an optional storage node and the pool on its holder.
class PoolTest : public EngineFixture {
protected:
    void SetUp() override {
        prefab = &GameObject::Create("EnemyTemplate");
        prefab->SetActive(false);  // a template does not play
        GameObject::Create("Body", &prefab->GetTransform());
        prefab->AddComponent<EnemyViewStub>();
        content = &GameObject::Create("Content").GetTransform();
        storage = &GameObject::Create("Storage").GetTransform();
    }

    // The count is the number of copies prepared in advance, and the tests find them idle as soon
    // as this returns. A null storage means released copies wait where they are.
    ComponentPoolFactory& MakePool(int count, Transform* poolStorage) {
        return GameObject::Create("Pool").AddComponent<ComponentPoolFactory>(prefab, count, content,
                                                                             poolStorage);
    }

    static std::vector<GameObject*> Children(const Transform& parent) {
        std::vector<GameObject*> objects;
        for (Transform* child : parent.GetChildren()) objects.push_back(&child->GetGameObject());
        return objects;
    }

    GameObject* prefab = nullptr;
    Transform* content = nullptr;
    Transform* storage = nullptr;
};

}  // namespace

TEST_F(PoolTest, WakeUpMakesIdleDeactivatedCopiesUnderTheContentNode) {
    ComponentPoolFactory& pool = MakePool(3, nullptr);
    // CountInstances covers only copies in use, so three prepared copies still give 0 here.
    EXPECT_EQ(pool.CountInstances(), 0);
    EXPECT_EQ(pool.CountIdle(), 3u);
    EXPECT_EQ(pool.Content(), content);
    ASSERT_EQ(content->GetChildCount(), 3u);
    for (GameObject* copy : Children(*content)) {
        EXPECT_FALSE(copy->ActiveSelf());
        EXPECT_NE(copy, prefab);
        EXPECT_NE(copy->GetTransform().Find("Body"), nullptr);
    }
    // Zero and negative counts both prepare nothing instead of failing.
    EXPECT_EQ(MakePool(0, nullptr).CountIdle(), 0u);
    EXPECT_EQ(MakePool(-2, nullptr).CountIdle(), 0u);
}

TEST_F(PoolTest, GetOnAnEmptyQueueClonesAnActiveCopyUnderTheContentNode) {
    // With nothing prepared, the first Get has to clone.
    ComponentPoolFactory& pool = MakePool(0, storage);
    EnemyViewStub* view = pool.Get<EnemyViewStub>();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(pool.CountInstances(), 1);
    EXPECT_EQ(view->GetTransform().GetParent(), content);
    EXPECT_TRUE(view->GetGameObject().ActiveSelf());
    EXPECT_TRUE(view->IsActiveAndEnabled());  // its enable step ran before Get returned
    EXPECT_EQ(view->enables, 1);
}

// The idle copies form a queue: releasing third, first, second hands them out in that same order,
// whatever order they were created in.
TEST_F(PoolTest, ReleasedCopiesComeBackFirstReleasedFirst) {
    ComponentPoolFactory& pool = MakePool(0, nullptr);
    EnemyViewStub* first = pool.Get<EnemyViewStub>();
    pool.Release(first);
    EXPECT_FALSE(first->GetGameObject().ActiveSelf());
    EXPECT_EQ(pool.Get<EnemyViewStub>(), first);  // the only idle copy is re-used, not a clone
    // One enable from the clone becoming active and one from its re-use after Release.
    EXPECT_EQ(first->enables, 2);

    // The first copy is in use again and the queue is empty, so both of these are clones, which
    // makes three copies in all.
    EnemyViewStub* second = pool.Get<EnemyViewStub>();
    EnemyViewStub* third = pool.Get<EnemyViewStub>();
    pool.Release(third);
    pool.Release(first);
    pool.Release(second);
    EXPECT_EQ(pool.Get<EnemyViewStub>(), third);
    EXPECT_EQ(pool.Get<EnemyViewStub>(), first);
    EXPECT_EQ(pool.Get<EnemyViewStub>(), second);
    EXPECT_EQ(pool.CountInstances(), 3);
}

TEST_F(PoolTest, ReleasingTwiceOrAForeignObjectChangesNothing) {
    ComponentPoolFactory& pool = MakePool(0, nullptr);
    EnemyViewStub* view = pool.Get<EnemyViewStub>();
    EnemyViewStub* other = pool.Get<EnemyViewStub>();
    pool.Release(view);
    // The copy is no longer in use, so this call is ignored. Queued a second time, it could be
    // handed to two callers at once.
    pool.Release(view);
    EXPECT_EQ(pool.CountInstances(), 1);
    EXPECT_EQ(pool.CountIdle(), 1u);

    auto& foreign = GameObject::Create("Foreign").AddComponent<EnemyViewStub>();
    // Having the right component is not enough: the object did not come from this pool, so it is
    // neither deactivated nor counted.
    pool.Release(&foreign);
    EXPECT_TRUE(foreign.GetGameObject().ActiveSelf());
    EXPECT_EQ(pool.CountInstances(), 1);
    EXPECT_TRUE(other->GetGameObject().ActiveSelf());
    // A null pointer is an error, unlike the two harmless cases above.
    EXPECT_THROW(pool.Release<EnemyViewStub>(nullptr), std::invalid_argument);
}

TEST_F(PoolTest, StorageNodeDecidesWhereIdleCopiesWaitAndWhetherTheyAreReattached) {
    struct Case {
        const char* name;
        // Read only when withStorage is set; otherwise the pool gets a null storage.
        bool storageIsContent;
        bool withStorage;
        // Where a released copy waits, and where it is after Get when a caller had moved it
        // elsewhere while in use.
        bool waitsInStorage;
        bool comesBackUnderContent;
    };
    const Case cases[] = {
        {"no storage", false, false, false, false},
        {"storage is the content node", true, true, false, false},
        {"separate storage", false, true, true, true},
    };
    // The cases share the fixture's content and storage nodes, so each one uses its own pool and
    // disposes it at the end.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Transform* poolStorage = c.withStorage ? (c.storageIsContent ? content : storage) : nullptr;
        ComponentPoolFactory& pool = MakePool(0, poolStorage);
        Transform& elsewhere = GameObject::Create("Elsewhere").GetTransform();
        EnemyViewStub* view = pool.Get<EnemyViewStub>();
        Transform& node = view->GetTransform();
        node.SetLocalPosition({1, 2, 3});
        // Skipped for separate storage, where Release itself moves the copy.
        if (!c.waitsInStorage) node.SetParent(&elsewhere, false);  // the caller moved it
        pool.Release(view);
        // Without storage the copy stays under the caller's node, with storage equal to content it
        // returns to content, and with separate storage it goes there.
        EXPECT_EQ(node.GetParent(), c.waitsInStorage ? storage : (c.storageIsContent ? content : &elsewhere));
        EXPECT_EQ(node.GetLocalPosition(), glm::vec3(1, 2, 3));  // local placement kept

        // Release has just put this copy back under content. Moving it away again shows that Get
        // does not reattach it when storage and content are the same node.
        if (c.storageIsContent) node.SetParent(&elsewhere, false);
        EXPECT_EQ(pool.Get<EnemyViewStub>(), view);
        EXPECT_EQ(node.GetParent(), c.comesBackUnderContent ? content : &elsewhere);
        EXPECT_EQ(node.GetLocalPosition(), glm::vec3(1, 2, 3));
        pool.Dispose();
    }
}

// All four copies already sit under the content node, so Get has to reorder siblings, not just
// append.
TEST_F(PoolTest, GetPlacesTheCopyAfterTheCopiesInUseOrAtTheGivenIndex) {
    ComponentPoolFactory& pool = MakePool(4, nullptr);
    EnemyViewStub* a = pool.Get<EnemyViewStub>();
    EnemyViewStub* b = pool.Get<EnemyViewStub>();
    EnemyViewStub* c = pool.Get<EnemyViewStub>();
    // The default index is the number of copies already in use: 0, then 1, then 2, which keeps the
    // idle ones behind them.
    EXPECT_EQ(a->GetTransform().GetSiblingIndex(), 0u);
    EXPECT_EQ(b->GetTransform().GetSiblingIndex(), 1u);
    EXPECT_EQ(c->GetTransform().GetSiblingIndex(), 2u);
    // An explicit index of 0 puts d in front and shifts a from 0 to 1.
    EnemyViewStub* d = pool.Get<EnemyViewStub>(0);
    EXPECT_EQ(d->GetTransform().GetSiblingIndex(), 0u);
    EXPECT_EQ(a->GetTransform().GetSiblingIndex(), 1u);
}

TEST_F(PoolTest, ATemplateWithoutTheKindGivesNothingAndLosesThatCopy) {
    ComponentPoolFactory& pool = MakePool(2, nullptr);
    // The copy is taken from the queue before its component is looked up, so a failed lookup still
    // uses one up: two idle become one.
    EXPECT_EQ(pool.Get<BulletViewStub>(), nullptr);
    EXPECT_EQ(pool.CountInstances(), 0);
    EXPECT_EQ(pool.CountIdle(), 1u);            // the copy taken for the call is in neither list
    EXPECT_NE(pool.Get<Transform>(), nullptr);  // the bare scene node is always there
}

// Only the bookkeeping changes: copies in use go ahead of those already idle, but stay active and
// under the content node until they are handed out again or hidden.
TEST_F(PoolTest, PutInstancesToPoolLeavesCopiesVisibleButFirstInLine) {
    ComponentPoolFactory& pool = MakePool(2, storage);
    EnemyViewStub* a = pool.Get<EnemyViewStub>();
    EnemyViewStub* b = pool.Get<EnemyViewStub>();
    pool.Get<EnemyViewStub>();  // a clone: the two idle ones are in use
    pool.Release(b);            // idle: b
    pool.PutInstancesToPool();  // idle: a, clone, b
    EXPECT_EQ(pool.CountInstances(), 0);
    EXPECT_EQ(pool.CountIdle(), 3u);
    EXPECT_TRUE(a->GetGameObject().ActiveSelf());
    EXPECT_EQ(a->GetTransform().GetParent(), content);
    EXPECT_EQ(pool.Get<EnemyViewStub>(), a);
    // Takes the clone, the second in line, so that b comes next.
    pool.Get<EnemyViewStub>();
    EXPECT_EQ(pool.Get<EnemyViewStub>(), b);

    pool.PutInstancesToPool();
    // All three copies are idle but still active at this point; this call is what deactivates
    // them.
    pool.HideUnusedInstances();
    EXPECT_FALSE(a->GetGameObject().ActiveSelf());
    EXPECT_FALSE(b->GetGameObject().ActiveSelf());
}

TEST_F(PoolTest, ReleaseAllThenDisposeDestroysEveryCopyAtTheEndOfTheFrame) {
    ComponentPoolFactory& pool = MakePool(2, storage);
    // Handles, not raw pointers, because the test asks about these copies after they are
    // destroyed.
    Handle<EnemyViewStub> a = pool.Get<EnemyViewStub>();
    Handle<EnemyViewStub> b = pool.Get<EnemyViewStub>();
    pool.ReleaseAllInstances();
    EXPECT_EQ(pool.CountInstances(), 0);
    EXPECT_FALSE(a->GetGameObject().ActiveSelf());
    EXPECT_EQ(a->GetTransform().GetParent(), storage);
    EXPECT_EQ(pool.Get<EnemyViewStub>(), a.Get());  // released in enumeration order: a first

    // At this moment a is in use and b is idle, so the call has to cover both lists.
    pool.Dispose();
    EXPECT_EQ(pool.CountIdle(), 0u);
    // Dispose only marks the copies; they exist until the flush below.
    EXPECT_TRUE(a.Exists());
    World::Get().FlushDestroyed();
    EXPECT_FALSE(a.Exists());
    EXPECT_FALSE(b.Exists());
    EXPECT_EQ(storage->GetChildCount(), 0u);
    EXPECT_TRUE(Handle<GameObject>(prefab).Exists());  // the template stays

    // After a dispose the pool starts over from the template.
    EXPECT_NE(pool.Get<EnemyViewStub>(), nullptr);
}

TEST_F(PoolTest, CopiesDestroyedBehindThePoolsBackAreSkipped) {
    ComponentPoolFactory& pool = MakePool(2, nullptr);
    // One of the two idle copies is destroyed without telling the pool, which leaves a dead entry
    // in its queue.
    GameObject& victim = content->GetChild(0).GetGameObject();
    Destroy(victim);
    World::Get().FlushDestroyed();
    EnemyViewStub* view = pool.Get<EnemyViewStub>();
    ASSERT_NE(view, nullptr);
    // The dead entry was dropped and the live one taken, so nothing is left.
    EXPECT_EQ(pool.CountIdle(), 0u);
    Destroy(view->GetGameObject());
    World::Get().FlushDestroyed();
    // The copy in use is dead too, and must not be queued as idle.
    pool.ReleaseAllInstances();
    EXPECT_EQ(pool.CountIdle(), 0u);
    EXPECT_NE(pool.Get<EnemyViewStub>(), nullptr);  // a fresh clone
}

TEST_F(PoolTest, ConfiguredInASceneBuilderItWakesWithItsData) {
    Transform* levelContent = nullptr;
    Transform* levelStorage = nullptr;
    // The builder writes to the test's locals by reference, so the load has to happen while they
    // are in scope.
    SceneManager::RegisterScene(1, "Level", [&](Scene&) {
        GameObject& levelTemplate = GameObject::Create("Template");
        levelTemplate.SetActive(false);
        levelTemplate.AddComponent<EnemyViewStub>();
        levelContent = &GameObject::Create("Content").GetTransform();
        levelStorage = &GameObject::Create("Storage").GetTransform();
        auto& pool = GameObject::Create("Pools").AddComponent<ComponentPoolFactory>();
        pool.Configure(&levelTemplate, 2, levelContent, levelStorage);  // after AddComponent, before wake-up
    });
    SceneManager::LoadScene(1, LoadSceneMode::Additive);
    World::Get().RunRoutines();
    // Still null if the builder has not run; the checks below would then dereference it.
    ASSERT_NE(levelStorage, nullptr);
    // With separate storage the prepared copies start there, not under the content node.
    EXPECT_EQ(levelStorage->GetChildCount(), 2u);
    EXPECT_EQ(levelContent->GetChildCount(), 0u);
    // The copies have to belong to the scene of their pool, even though it was loaded next to
    // another one.
    EXPECT_EQ(&levelStorage->GetChild(0).GetGameObject().GetScene(), SceneManager::GetSceneByName("Level"));
}
