#pragma once
// A picture named in the content: a PNG file given by its path under the asset root
// ("icons/WeaponPistol.png"), checked to exist when the configuration loads. The UI loads the
// file by that path.

#include <string>

namespace Game::Config {

struct ImageRef {
    std::string Name;

    bool IsEmpty() const { return Name.empty(); }
    bool operator==(const ImageRef&) const = default;
};

}  // namespace Game::Config
