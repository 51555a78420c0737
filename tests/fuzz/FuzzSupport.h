#pragma once
// What the fuzz targets share: the scratch folder they write inputs into, and text views.

#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <string_view>

namespace Fuzz {

// A folder of this process's own, emptied at exit.
const std::filesystem::path& ScratchFolder();

// Writes the bytes to `name` in the scratch folder and returns its path.
std::filesystem::path WriteScratch(const std::string& name, std::span<const std::uint8_t> data);

inline std::string_view AsText(std::span<const std::uint8_t> data) {
    return {reinterpret_cast<const char*>(data.data()), data.size()};
}

}  // namespace Fuzz
