#pragma once
// Reading a frame back from GL into an Image or a PNG file. The Renderer calls this after the
// overlay (UI) pass of the frame a screenshot was asked for, so the picture holds everything
// the player would see.

#include "engine/render/Image.h"

#include <filesystem>

namespace Engine {

class Screenshot {
public:
    // Reads the bound framebuffer's rectangle (from the bottom-left) into an Image with the top
    // row first; `opaque` sets every alpha to 255 (what the screen shows), otherwise alpha is
    // kept (icons). Throws RenderError when GL reports an error.
    static Image ReadFramebuffer(int width, int height, bool opaque = true);
    // ReadFramebuffer + WritePng; creates the folder. Throws RenderError naming the file.
    static void Capture(const std::filesystem::path& file, int width, int height);
};

}  // namespace Engine
