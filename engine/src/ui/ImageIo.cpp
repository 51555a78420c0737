/*
 * Reads picture files into RGBA bytes and writes such bytes as PNG, turning a failure reported by
 * stb into an exception that carries the path.
 */
#include "ImageIo.h"

#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#include <stb_image.h>
#include <stb_image_write.h>
#pragma GCC diagnostic pop

#include <stdexcept>

namespace Engine::UI::ImageIo {

Image LoadRgba(const std::filesystem::path& path) {
    int w = 0, h = 0, channels = 0;
    // The 4 makes stb deliver four channels whatever the file holds, which the copied length below
    // relies on.
    stbi_uc* pixels = stbi_load(path.c_str(), &w, &h, &channels, 4);
    if (!pixels) throw std::runtime_error(path.string() + ": cannot read picture: " + stbi_failure_reason());
    Image image{w, h, std::vector<uint8_t>(pixels, pixels + static_cast<size_t>(w) * h * 4)};
    stbi_image_free(pixels);
    return image;
}

void WritePng(const std::filesystem::path& path, int width, int height, const uint8_t* rgba) {
    // A bare file name has an empty parent path, and there is no directory to create for it.
    if (!path.parent_path().empty()) std::filesystem::create_directories(path.parent_path());
    if (!stbi_write_png(path.c_str(), width, height, 4, rgba, width * 4))
        throw std::runtime_error(path.string() + ": cannot write PNG");
}

}  // namespace Engine::UI::ImageIo
