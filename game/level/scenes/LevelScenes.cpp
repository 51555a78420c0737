/*
 * Turns the level data files into scenes registered under a number and a name. Loading reads and
 * checks the whole set first, so a bad file or a bad numbering throws before any level is
 * registered. Each level's data then moves into its own builder function, which the scene manager
 * holds.
 */
#include "game/level/scenes/LevelScenes.h"

#include "engine/resources/Resources.h"
#include "engine/scene/SceneManager.h"

#include <algorithm>
#include <map>
#include <stdexcept>

namespace Game::Level::Scenes {

std::vector<LevelSceneData> LoadLevelScenes() {
    std::vector<std::filesystem::path> files;
    const std::filesystem::path folder = Engine::Resources::ResolvePath("Levels");
    if (std::filesystem::is_directory(folder))
        for (const auto& entry : std::filesystem::directory_iterator(folder))
            if (entry.path().extension() == ".json") files.push_back(entry.path());
    // Directory iteration has no set order; sorting fixes which of two files with the same index
    // is reported.
    std::sort(files.begin(), files.end());
    std::vector<LevelSceneData> levels;
    std::map<int, std::string> byIndex;
    for (const auto& file : files) {
        LevelSceneData data = LevelSceneData::Load("Levels/" + file.stem().string());
        // On a duplicate, emplace keeps the earlier entry, so it->second names the file that took
        // the index first.
        if (auto [it, fresh] = byIndex.emplace(data.BuildIndex, data.Source); !fresh)
            throw std::runtime_error(data.Source + ": /BuildIndex: " + std::to_string(data.BuildIndex) +
                                     " is already the build index of " + it->second);
        levels.push_back(std::move(data));
    }
    std::sort(levels.begin(), levels.end(),
              [](const auto& a, const auto& b) { return a.BuildIndex < b.BuildIndex; });
    // Position i must hold index i + 1: with 1, 2, 4, the entry at i = 2 has 4 and 3 is reported
    // missing.
    for (std::size_t i = 0; i < levels.size(); ++i)
        if (levels[i].BuildIndex != static_cast<int>(i) + 1)
            throw std::runtime_error(levels[i].Source +
                                     ": /BuildIndex: the level scenes must take 1, 2, 3 ... in turn; " +
                                     std::to_string(i + 1) + " is missing");
    return levels;
}

int RegisterLevelScenes(const LevelBuildOptions& options) {
    std::vector<LevelSceneData> levels = LoadLevelScenes();
    for (LevelSceneData& level : levels) {
        const int index = level.BuildIndex + options.BuildIndexOffset;
        // Index and name are taken before the level is moved into the lambda.
        const std::string name = level.Name;
        Engine::SceneManager::RegisterScene(index, name, [data = std::move(level), options](Engine::Scene&) {
            BuildLevelScene(data, options);
        });
    }
    // The elements have been moved from, but the vector keeps its length.
    return static_cast<int>(levels.size());
}

}  // namespace Game::Level::Scenes
