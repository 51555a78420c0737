/*
 * Holds an RGBA picture with 8 bits a channel in memory and reads and writes it as PNG through
 * stb. Pixels are stored row by row without padding, four bytes each, and the accessors, the
 * loader and the writer all rely on that layout. File errors are reported as RenderError.
 */
#include "engine/render/Image.h"

#include "engine/render/RenderError.h"

// Our own private copies of the stb implementations: static, so another module that also
// compiles stb cannot clash with them.
#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#pragma GCC diagnostic push
#ifdef __clang__
#pragma clang diagnostic ignored "-Wunknown-warning-option"  // the list below is gcc's
#endif
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wsign-compare"
#pragma GCC diagnostic ignored "-Wconversion"
#pragma GCC diagnostic ignored "-Wdouble-promotion"
#pragma GCC diagnostic ignored "-Wshadow"
#pragma GCC diagnostic ignored "-Wold-style-cast"
#pragma GCC diagnostic ignored "-Wuseless-cast"
#pragma GCC diagnostic ignored "-Wcast-qual"
#include <stb_image.h>
#include <stb_image_write.h>
#pragma GCC diagnostic pop

#include <cstring>
#include <system_error>

namespace Engine {

Image::Image(int width, int height)
    : Width(width), Height(height), Pixels(std::size_t(width) * std::size_t(height) * 4, 0) {}

// The byte offset is (y * Width + x) * 4: in an image 10 wide, pixel (3, 2) starts at byte 92. The
// coordinates are not checked, so the caller must keep them inside the image.
glm::u8vec4 Image::At(int x, int y) const {
    const std::uint8_t* p = &Pixels[(std::size_t(y) * std::size_t(Width) + std::size_t(x)) * 4];
    return {p[0], p[1], p[2], p[3]};
}

void Image::Set(int x, int y, glm::u8vec4 rgba) {
    std::uint8_t* p = &Pixels[(std::size_t(y) * std::size_t(Width) + std::size_t(x)) * 4];
    p[0] = rgba.r;
    p[1] = rgba.g;
    p[2] = rgba.b;
    p[3] = rgba.a;
}

Image Image::LoadPng(const std::filesystem::path& path) {
    int w = 0, h = 0, channels = 0;
    // The final 4 makes stb expand every picture to RGBA, whatever the file holds, so the buffer
    // has exactly the size of image.Pixels.
    stbi_uc* data = stbi_load(path.string().c_str(), &w, &h, &channels, 4);
    if (!data) throw RenderError("Image: cannot read '" + path.string() + "': " + stbi_failure_reason());
    Image image(w, h);
    std::memcpy(image.Pixels.data(), data, image.Pixels.size());
    stbi_image_free(data);
    return image;
}

void Image::WritePng(const std::filesystem::path& path) const {
    // stb would read Width * Height * 4 bytes from Pixels, so a buffer of another size is refused
    // first.
    if (Width <= 0 || Height <= 0 || Pixels.size() != std::size_t(Width) * std::size_t(Height) * 4)
        throw RenderError("Image: cannot write '" + path.string() + "': the image is empty or inconsistent");
    if (path.has_parent_path()) {
        std::error_code error;
        // The error is ignored on purpose: if the folder could not be made, the write below fails
        // and throws.
        std::filesystem::create_directories(path.parent_path(), error);
    }
    if (!stbi_write_png(path.string().c_str(), Width, Height, 4, Pixels.data(), Width * 4))
        throw RenderError("Image: cannot write '" + path.string() + "' (folder missing or not writable?)");
}

}  // namespace Engine
