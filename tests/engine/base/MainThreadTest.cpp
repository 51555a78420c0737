/*
 * Checks that posted work waits for RunPending and that AsyncOperation callbacks fire once. The
 * queue is global, so the test clears it first. A nested Post must wait for the following
 * RunPending, so runs goes from 0 to 1 to 11.
 */
#include "engine/base/MainThread.h"

#include <gtest/gtest.h>

namespace {

TEST(MainThread, PostedWorkRunsOnTheNextCallOnly) {
    Engine::MainThread::Clear();
    int runs = 0;
    Engine::MainThread::Post([&] {
        ++runs;
        // Posted while running: waits for the next frame.
        Engine::MainThread::Post([&] { runs += 10; });
    });
    EXPECT_EQ(runs, 0);
    Engine::MainThread::RunPending();
    EXPECT_EQ(runs, 1);
    Engine::MainThread::RunPending();
    EXPECT_EQ(runs, 11);
}

TEST(AsyncOperation, CallbacksRunOnceOnCompletionOrAtOnceWhenDone) {
    Engine::AsyncOperation op;
    int calls = 0;
    op.OnCompleted([&](Engine::AsyncOperation& done) {
        EXPECT_TRUE(done.IsDone());
        ++calls;
    });
    EXPECT_EQ(calls, 0);
    op.Complete();
    op.Complete();
    EXPECT_EQ(calls, 1);
    op.OnCompleted([&](Engine::AsyncOperation&) { ++calls; });
    EXPECT_EQ(calls, 2);
}

}  // namespace
