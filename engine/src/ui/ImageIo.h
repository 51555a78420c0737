#pragma once
// Picture files for the UI (private to engine_ui): stb compiled static in one file, so that
// other modules embedding stb never clash with it.

#include <cstdint>
#include <filesystem>
#include <vector>

namespace Engine::UI::ImageIo {

struct Image {
    int width = 0, height = 0;
    std::vector<uint8_t> rgba;  // Rows top-down.
};

// Throws std::runtime_error naming the file.
Image LoadRgba(const std::filesystem::path& path);
// Rows top-down; throws std::runtime_error naming the file.
void WritePng(const std::filesystem::path& path, int width, int height, const uint8_t* rgba);

}  // namespace Engine::UI::ImageIo
