#pragma once
// Draws a UIBatch with one small shader (GL 3.3 core or GLES 3.0): the shared atlas as a
// texture array, or a plain 2D texture for raw images. Blending on, depth and culling off, set
// through the renderer's GL state cache, so whoever draws next finds the cache true.

#include "engine/ui/TextureAtlas.h"
#include "engine/ui/UIBatch.h"

#include <memory>

namespace Engine::Gl {
class Program;
}

namespace Engine::UI {

class UIRenderer {
public:
    UIRenderer() = default;
    ~UIRenderer();
    UIRenderer(const UIRenderer&) = delete;
    UIRenderer& operator=(const UIRenderer&) = delete;

    // Needs a current GL context; returns the number of draw calls made.
    int Draw(const UIBatch& batch, TextureAtlas& atlas, int screenWidth, int screenHeight);
    // Frees the GL objects while the context is still alive.
    void ReleaseGl();

private:
    void Create();

    std::unique_ptr<Gl::Program> _program;
    unsigned _vao = 0, _vbo = 0;
    size_t _capacity = 0;
};

}  // namespace Engine::UI
