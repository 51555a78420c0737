#pragma once
// A picture named in the content, checked to exist when the configuration loads. Two forms:
//  - a model icon: the name of a generated model ("WeaponPistol" for models/WeaponPistol.glb),
//    drawn by the renderer's icon service (Engine::Icons::Get(Name));
//  - a picture file: a path under the asset root ending in ".png" ("ui/LevelFarm.png").

#include <string>
#include <string_view>

namespace Game::Config {

struct ImageRef {
    std::string Name;

    bool IsEmpty() const { return Name.empty(); }
    // A picture file rather than a model icon.
    bool IsFile() const { return std::string_view(Name).ends_with(".png"); }
    // Where the picture comes from, relative to the asset root: the file, or the model to render.
    std::string AssetPath() const { return IsFile() ? Name : "models/" + Name + ".glb"; }

    bool operator==(const ImageRef&) const = default;
};

}  // namespace Game::Config
