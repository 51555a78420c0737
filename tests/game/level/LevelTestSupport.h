#pragma once
// A fresh engine per test with the game's caches (torn down after the engine's services, as the
// launch code does), the game's template factories and descriptions loaded, and the frame steps
// the level tests drive by hand.

#include "engine/nav/Navigation.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/scene/Prefabs.h"
#include "engine/scene/World.h"
#include "engine/tween/Tween.h"
#include "game/config/PrefabCatalog.h"
#include "game/core/GameCaches.h"
#include "game/prefabs/PrefabFactories.h"
#include "support/EngineFixture.h"

#include <gtest/gtest.h>

#include <optional>

namespace LevelTest {

class UnitFixture : public EngineFixture {
protected:
    // `gameCaches` false: the deriving fixture makes the whole Game::GameServices instead.
    explicit UnitFixture(bool gameCaches = true) {
        if (gameCaches) _caches.emplace();
    }
    void SetUp() override {
        Game::Prefabs::RegisterPrefabFactories();
        Game::Config::PrefabCatalog::LoadAll();
    }
    void TearDown() override {
        EngineFixture::TearDown();
        _caches.reset();
    }

private:
    std::optional<Game::Core::GameCaches> _caches;
};

}  // namespace LevelTest
