#pragma once
// An RGBA8 picture in memory, rows from the top (as PNG files store them). What screenshots
// read back into and what textures are made from.

#include <glm/vec4.hpp>

#include <cstdint>
#include <filesystem>
#include <vector>

namespace Engine {

struct Image {
    int Width = 0;
    int Height = 0;
    std::vector<std::uint8_t> Pixels;  // Width * Height * 4 bytes, top row first

    Image() = default;
    Image(int width, int height);

    // The pixel at (x, y) counted from the top-left.
    glm::u8vec4 At(int x, int y) const;
    void Set(int x, int y, glm::u8vec4 rgba);

    // Throws RenderError naming the file when it cannot be read or written.
    static Image LoadPng(const std::filesystem::path& path);
    void WritePng(const std::filesystem::path& path) const;
};

}  // namespace Engine
