/*
 * Reads the bound framebuffer into an image with the top row first, and writes it to a PNG on
 * request. Capture() relies on the caller having bound the framebuffer it wants.
 */
#include "engine/render/Screenshot.h"

#include "engine/render/RenderError.h"

#include <epoxy/gl.h>

#include <cstring>
#include <string>

namespace Engine {

Image Screenshot::ReadFramebuffer(int width, int height, bool opaque) {
    if (width <= 0 || height <= 0)
        throw RenderError("Screenshot: nothing to read from a " + std::to_string(width) + "x" +
                          std::to_string(height) + " framebuffer");
    Image image(width, height);
    std::vector<std::uint8_t> bottomUp(image.Pixels.size());
    while (glGetError() != GL_NO_ERROR) {
    }  // earlier errors are not the read-back's
    // Rows must be packed tightly to fit the buffer: with an alignment of 8, a width of 3 would
    // take 16 bytes per row instead of 12.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, bottomUp.data());
    GLenum error = glGetError();
    if (error != GL_NO_ERROR)
        throw RenderError("Screenshot: glReadPixels failed with GL error " + std::to_string(error));
    // GL delivers the bottom row first. With height 3, image row 0 comes from buffer row 2.
    const std::size_t row = std::size_t(width) * 4;
    for (int y = 0; y < height; ++y)
        std::memcpy(&image.Pixels[std::size_t(y) * row], &bottomUp[std::size_t(height - 1 - y) * row], row);
    // What is on screen is opaque whatever alpha the blending left behind.
    if (opaque)
        for (std::size_t i = 3; i < image.Pixels.size(); i += 4) image.Pixels[i] = 255;
    return image;
}

void Screenshot::Capture(const std::filesystem::path& file, int width, int height) {
    ReadFramebuffer(width, height).WritePng(file);
}

}  // namespace Engine
