#pragma once
// A fresh world and no tweens for each test of tweens on scene objects.

#include <gtest/gtest.h>

#include "engine/scene/World.h"
#include "engine/tween/Tween.h"

class SceneTweenFixture : public ::testing::Test {
protected:
    void SetUp() override {
        Engine::World::Get().Reset();
        Engine::TweenManager::Clear();
    }
    void TearDown() override {
        Engine::TweenManager::Clear();
        Engine::World::Get().Reset();
    }
    // Advances the tweens over `seconds` in `frames` equal frames.
    static void Advance(float seconds, int frames) {
        for (int i = 0; i < frames; ++i) Engine::TweenManager::Update(seconds / frames, seconds / frames);
    }
};
