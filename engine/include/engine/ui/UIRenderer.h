#pragma once
// Draws a UIBatch with one small shader (GL 3.3 core or GLES 3.0): the shared atlas as a
// texture array, or a plain 2D texture for raw images. Blending on, depth off; the GL state it
// touches is put back afterwards, so it can run as an overlay after the 3D pass.

#include "engine/ui/TextureAtlas.h"
#include "engine/ui/UIBatch.h"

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

    unsigned _program = 0, _vao = 0, _vbo = 0;
    int _screenLocation = -1, _modeLocation = -1;
    size_t _capacity = 0;
};

}  // namespace Engine::UI
