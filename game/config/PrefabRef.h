#pragma once
// A template named in the content: the name of a prefab description (assets/Prefabs/<Name>.json),
// checked against the prefab registry when the configuration loads. Game code instantiates by
// name: Engine::Instantiate(config.Prefab.Name).

#include <string>

namespace Game::Config {

struct PrefabRef {
    std::string Name;

    bool IsEmpty() const { return Name.empty(); }
    bool operator==(const PrefabRef&) const = default;
};

}  // namespace Game::Config
