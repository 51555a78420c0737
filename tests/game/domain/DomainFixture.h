#pragma once
// A key-value store in a throw-away file and a small configuration built in code, for the
// progress and model tests.

#include "game/config/GameConfig.h"

#include "engine/storage/KeyValueStore.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <random>
#include <string>

class DomainFixture : public ::testing::Test {
protected:
    void SetUp() override {
        std::random_device device;
        _folder = std::filesystem::temp_directory_path() /
                  ("brindlefort-domain-" + std::to_string(device()) + "-" + std::to_string(device()));
        store = std::make_unique<Engine::KeyValueStore>(_folder / "store.sqlite3");

        config.DefaultCash = 150;
        for (int i = 0; i < 3; ++i) {
            Game::Config::PlayerConfig player;
            player.Type = i;
            player.AvailableByDefault = i == 0;
            player.Health = 100 + i;
            config.Players.push_back(player);
            config.PlayersMap[i] = player;
        }
        for (int i = 0; i < 3; ++i) {
            Game::Config::WeaponConfig weapon;
            weapon.Type = i;
            weapon.AvailableByDefault = i == 0;
            weapon.Rounds = 6;
            weapon.FireRate = 0.5f;
            for (int lvl = 0; lvl < 3; ++lvl)
                weapon.Levels.push_back({lvl * 100, 10 + lvl, 1.0f + lvl, 2.0f - lvl});
            config.Weapons.push_back(weapon);
            config.WeaponsMap[i] = weapon;
        }
    }
    void TearDown() override {
        store.reset();
        std::error_code error;
        std::filesystem::remove_all(_folder, error);
    }

    // A second store on the same file: what a later run of the game would read.
    std::unique_ptr<Engine::KeyValueStore> Reopen() const {
        return std::make_unique<Engine::KeyValueStore>(_folder / "store.sqlite3");
    }

    std::unique_ptr<Engine::KeyValueStore> store;
    Game::Config::GameConfig config;

private:
    std::filesystem::path _folder;
};
