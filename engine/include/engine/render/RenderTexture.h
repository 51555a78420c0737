#pragma once
// An offscreen target a camera renders into instead of the screen: a colour texture (shown by
// a material or a UI raw image) plus a depth buffer of 0, 16 or 24 bits. Throws RenderError when the
// framebuffer cannot be completed. Without a GL context it only keeps its sizes.

#include "engine/render/Image.h"
#include "engine/render/Texture.h"

#include <cstdint>
#include <memory>

namespace Engine {

class RenderTexture {
public:
    RenderTexture(int width, int height, int depthBits = 24);
    ~RenderTexture();
    RenderTexture(const RenderTexture&) = delete;
    RenderTexture& operator=(const RenderTexture&) = delete;

    int Width() const { return _width; }
    int Height() const { return _height; }
    // What the depth attachment holds, read back from GL (0 when there is none).
    int DepthBits() const { return _depthBits; }
    const std::shared_ptr<Texture>& ColorTexture() const { return _color; }

    // Binds the framebuffer and sets the viewport to the whole texture.
    void Bind() const;
    std::uint32_t GlFramebuffer() const { return _framebuffer; }
    // The texture's current contents, top row first.
    Image ReadPixels() const;

private:
    int _width = 0;
    int _height = 0;
    int _depthBits = 0;
    std::shared_ptr<Texture> _color;
    std::uint32_t _framebuffer = 0;
    std::uint32_t _depth = 0;
};

}  // namespace Engine
