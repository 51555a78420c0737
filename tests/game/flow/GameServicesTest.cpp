// The one owner of the game's own state: its parts are reached only while it lives, one lives at
// a time, the settings open in the data folder of their owner's time and outlast it in their
// file, and the caches load each asset once and start empty with the next owner.

#include "engine/base/ServiceError.h"
#include "engine/storage/Storage.h"
#include "game/GameServices.h"
#include "game/core/GameCaches.h"
#include "game/settings/GameSettings.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <random>
#include <stdexcept>
#include <string>

namespace {

using Game::GameServices;
using Game::Core::GameCaches;
using Game::Core::ModelBox;
using Game::Settings::GameSettings;

class GameServicesTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::random_device device;
        _folder =
            std::filesystem::temp_directory_path() / ("brindlefort-gameservices-" + std::to_string(device()));
        Engine::Storage::SetDataDirectory(_folder / "first");
    }
    void TearDown() override {
        Engine::Storage::SetDataDirectory({});
        std::error_code error;
        std::filesystem::remove_all(_folder, error);
    }

    std::filesystem::path _folder;
};

// The message of what `reach` throws, or "" when it throws nothing or something else.
template <class Fn>
std::string NotRunning(Fn&& reach) {
    try {
        reach();
    } catch (const Engine::ServiceNotRunning& error) {
        return error.what();
    }
    return "";
}

TEST_F(GameServicesTest, OutsideTheirOwnersLifeThePartsNameThemselves) {
    for (int life = 0; life < 2; ++life) {
        EXPECT_FALSE(GameServices::IsRunning());
        EXPECT_NE(NotRunning([] { GameSettings::Get(); }).find("GameSettings"), std::string::npos);
        EXPECT_NE(NotRunning([] { GameCaches::Get(); }).find("GameCaches"), std::string::npos);
        GameServices game;  // the second time round: after one lived and went
        EXPECT_TRUE(GameServices::IsRunning());
        EXPECT_EQ(&GameSettings::Get(), &game.Settings());
        EXPECT_EQ(&GameCaches::Get(), &game.Caches());
    }
    EXPECT_NE(NotRunning([] { GameSettings::Get(); }), "") << "gone with its owner";
}

TEST_F(GameServicesTest, ASecondOwnerIsRefusedAndTheFirstKeepsServing) {
    GameServices game;
    EXPECT_THROW(GameServices second, std::logic_error);
    EXPECT_THROW(GameCaches alone, std::logic_error) << "the game's caches already live";
    EXPECT_TRUE(GameServices::IsRunning());
    EXPECT_EQ(&GameSettings::Get(), &game.Settings());
    EXPECT_EQ(&GameCaches::Get(), &game.Caches());
}

TEST_F(GameServicesTest, TheSettingsOpenOnFirstUseInTheDataFolderAndOutliveTheirOwnerInTheFile) {
    const std::filesystem::path file = _folder / "first" / GameSettings::kFileName;
    {
        GameServices game;
        EXPECT_FALSE(std::filesystem::exists(file)) << "nothing opened before the first use";
        GameSettings::Get().SetRumble(false);
        EXPECT_EQ(GameSettings::Get().Path(), file);
        EXPECT_TRUE(std::filesystem::exists(file));
    }
    {
        GameServices game;
        EXPECT_FALSE(GameSettings::Get().Rumble()) << "read back from the file";
    }
    // A run on another data folder gets the settings of that folder.
    Engine::Storage::SetDataDirectory(_folder / "second");
    GameServices game;
    EXPECT_TRUE(GameSettings::Get().Rumble());
    EXPECT_EQ(GameSettings::Get().Path(), _folder / "second" / GameSettings::kFileName);
}

TEST_F(GameServicesTest, TheCachesLoadEachAssetOnceAndStartEmptyWithTheNextOwner) {
    int loads = 0;
    const auto measure = [&] {
        ++loads;
        return ModelBox{{0.0f, 1.0f, 0.0f}, {2.0f, 2.0f, 2.0f}};
    };
    {
        GameServices game;
        auto& boxes = GameCaches::Get().ModelBoxes;
        EXPECT_THROW(boxes.Get("Crate", []() -> ModelBox { throw std::runtime_error("no such model"); }),
                     std::runtime_error);
        EXPECT_EQ(boxes.Find("Crate"), nullptr) << "a failed load leaves nothing behind";
        const ModelBox& box = boxes.Get("Crate", measure);
        EXPECT_EQ(&boxes.Get("Crate", measure), &box);
        EXPECT_EQ(box.Size.x, 2.0f);
        boxes.Get("Barrel", measure);
        EXPECT_EQ(loads, 2) << "once per model";
        EXPECT_EQ(boxes.Count(), 2u);
        boxes.Forget("Crate");
        boxes.Get("Crate", measure);
        EXPECT_EQ(loads, 3) << "a forgotten one is made again";
    }
    GameServices game;
    EXPECT_EQ(GameCaches::Get().ModelBoxes.Count(), 0u);
    EXPECT_EQ(GameCaches::Get().Sounds.Count(), 0u);
    GameCaches::Get().ModelBoxes.Get("Crate", measure);
    EXPECT_EQ(loads, 4);
}

}  // namespace
