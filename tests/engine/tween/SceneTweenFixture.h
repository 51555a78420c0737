#pragma once
// A fresh engine (so a fresh world and no tweens) for each test of tweens on scene objects.

#include <gtest/gtest.h>

#include "engine/scene/World.h"
#include "engine/tween/Tween.h"
#include "support/EngineFixture.h"

class SceneTweenFixture : public EngineFixture {
protected:
    // Advances the tweens over `seconds` in `frames` equal frames.
    static void Advance(float seconds, int frames) {
        for (int i = 0; i < frames; ++i) Engine::TweenManager::Update(seconds / frames, seconds / frames);
    }
};
