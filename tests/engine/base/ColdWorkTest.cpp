// The first-use counters: what a frame did for the first time, by kind, with the first name of
// each, and nothing once taken.

#include "engine/base/ColdWork.h"

#include <gtest/gtest.h>

using namespace Engine;

TEST(ColdWorkTest, TakeGivesEachKindItsCountAndFirstNameAndStartsAgain) {
    ColdWork::Take();  // whatever came before
    EXPECT_EQ(ColdWork::Describe(ColdWork::Take()), "nothing");
    ColdWork::Note(ColdWork::Kind::MeshUploaded, "/assets/models/Barrel.glb: Body/0");
    ColdWork::Note(ColdWork::Kind::MeshUploaded, "/assets/models/Barrel.glb: Head/0");
    ColdWork::Note(ColdWork::Kind::ShaderLinked, "lit");
    ColdWork::Note(ColdWork::Kind::PoolGrown);
    EXPECT_EQ(ColdWork::Peek()[ColdWork::Kind::MeshUploaded], 2);
    const ColdWork::Counts taken = ColdWork::Take();
    EXPECT_TRUE(taken.Any());
    EXPECT_EQ(taken[ColdWork::Kind::ShaderLinked], 1);
    EXPECT_EQ(taken[ColdWork::Kind::RagdollMade], 0);
    EXPECT_EQ(ColdWork::Describe(taken),
              "2 x mesh uploaded (Barrel.glb: Body/0, ...), 1 x shader linked (lit), 1 x pool grown");
    const ColdWork::Counts after = ColdWork::Take();
    EXPECT_FALSE(after.Any());
    EXPECT_EQ(after.First[static_cast<std::size_t>(ColdWork::Kind::MeshUploaded)], "");
    // A name comes from the first of its kind since the last take.
    ColdWork::Note(ColdWork::Kind::MeshUploaded, "models/Crate.glb: Crate/0");
    EXPECT_EQ(ColdWork::Describe(ColdWork::Take()), "1 x mesh uploaded (Crate.glb: Crate/0)");
}
