#pragma once
// A clean world per test with the game's template factories and descriptions loaded, and the
// frame steps the level tests drive by hand.

#include "engine/nav/Navigation.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/scene/Prefabs.h"
#include "engine/scene/World.h"
#include "engine/tween/Tween.h"
#include "game/config/PrefabCatalog.h"
#include "game/prefabs/PrefabFactories.h"

#include <gtest/gtest.h>

namespace LevelTest {

inline void ResetAll() {
    Engine::World::Get().Reset();
    Engine::Navigation::Reset();
    Engine::PhysicsSystem::Reset();
    Engine::TweenManager::Clear();
    Engine::Prefabs::Clear();
}

class UnitFixture : public ::testing::Test {
protected:
    void SetUp() override {
        ResetAll();
        Game::Prefabs::RegisterPrefabFactories();
        Game::Config::PrefabCatalog::LoadAll();
    }
    void TearDown() override { ResetAll(); }
};

}  // namespace LevelTest
