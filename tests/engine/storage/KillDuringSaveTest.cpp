#include "tests/engine/storage/KillDuringSave.h"

#include <gtest/gtest.h>

#include <random>

#include "tests/engine/storage/TempFolder.h"

namespace {

// 200 processes killed at random moments while they save: every one leaves a store that opens
// cleanly and holds exactly one generation the child had saved or begun to save.
TEST(KillDuringSave, EveryKillLeavesOneWholeSavedState) {
    StorageTest::TempFolder folder;
    StorageTest::KillDuringSave harness(folder / "store.sqlite3", 40);
    std::mt19937 random(20261223);
    std::uniform_int_distribution<int> delay(0, 4000);

    int foundBegun = 0;
    int midGeneration = 0;
    int lastGeneration = 0;
    for (int kill = 0; kill < 200; ++kill) {
        const auto outcome = harness.RunOnce(std::chrono::microseconds(delay(random)));
        ASSERT_TRUE(outcome.good) << "kill " << kill << ": " << outcome.problem;
        ASSERT_GE(outcome.generation, lastGeneration) << "kill " << kill << " lost saved generations";
        lastGeneration = outcome.generation;
        if (outcome.foundBegun) ++foundBegun;
        if (outcome.midGeneration) ++midGeneration;
    }
    // The kills did land among saves, not between them: each one waits for the child to begin
    // saving, and the gap between two generations is a few instructions, so only a kill that
    // lands in one of those gaps counts against this.
    EXPECT_GT(midGeneration, 150);
    RecordProperty("generations", lastGeneration);
    RecordProperty("killedAfterCommit", foundBegun);
    RecordProperty("killedMidGeneration", midGeneration);
}

}  // namespace
