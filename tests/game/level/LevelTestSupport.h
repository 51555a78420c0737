#pragma once
// A fresh engine per test with the game's template factories and descriptions loaded, and the
// frame steps the level tests drive by hand.

#include "engine/nav/Navigation.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/scene/Prefabs.h"
#include "engine/scene/World.h"
#include "engine/tween/Tween.h"
#include "game/config/PrefabCatalog.h"
#include "game/prefabs/PrefabFactories.h"
#include "support/EngineFixture.h"

#include <gtest/gtest.h>

namespace LevelTest {

class UnitFixture : public EngineFixture {
protected:
    void SetUp() override {
        Game::Prefabs::RegisterPrefabFactories();
        Game::Config::PrefabCatalog::LoadAll();
    }
};

}  // namespace LevelTest
