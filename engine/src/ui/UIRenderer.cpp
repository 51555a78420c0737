#include "engine/ui/UIRenderer.h"

#include "UiShader.h"
#include "engine/render/Device.h"
#include "engine/render/Texture.h"

#include <epoxy/gl.h>

namespace Engine::UI {
namespace {

constexpr const char* kVertex = R"(
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in float aLayer;
layout(location = 3) in vec4 aColor;
uniform vec2 uScreen;
out vec2 vUv;
flat out float vLayer;
out vec4 vColor;
void main() {
    vUv = aUv;
    vLayer = aLayer;
    vColor = aColor;
    gl_Position = vec4(aPosition / uScreen * 2.0 - 1.0, 0.0, 1.0);
}
)";

}  // namespace

UIRenderer::~UIRenderer() {
    // Without a context (shut down before ReleaseGl) the GL objects went with it.
    if (_program && !Gl::Device::HasContext()) _program->Abandon();
}

void UIRenderer::Create() {
    // A first draw in this context: the state cache may still hold an earlier context's state.
    Gl::Device::InvalidateState();
    _program = Detail::BuildProgram("UI", kVertex, Detail::kUiFragment);
    _program->Use();
    // Sampler units are program state, so setting them once is enough; Draw must bind the atlas to
    // unit 0 and plain textures to unit 1 to match.
    glUniform1i(_program->Uniform("uAtlas"), 0);
    glUniform1i(_program->Uniform("uTexture"), 1);

    glGenVertexArrays(1, &_vao);
    glGenBuffers(1, &_vbo);
    glBindVertexArray(_vao);
    glBindBuffer(GL_ARRAY_BUFFER, _vbo);
    const GLsizei stride = sizeof(UIVertex);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(offsetof(UIVertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(UIVertex, uv)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 1, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(offsetof(UIVertex, layer)));
    glEnableVertexAttribArray(3);
    // GL_TRUE normalises the colour bytes, so 255 reaches the shader as 1.0.
    glVertexAttribPointer(3, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride,
                          reinterpret_cast<void*>(offsetof(UIVertex, color)));
    glBindVertexArray(0);
}

int UIRenderer::Draw(const UIBatch& batch, TextureAtlas& atlas, int width, int height) {
    if (batch.Vertices().empty()) return 0;
    if (!_program) Create();

    Gl::Device::SetDepth(Gl::DepthTest::Off, false);
    Gl::Device::SetCull(Gl::Cull::None);
    Gl::Device::SetBlend(Gl::Blend::Alpha);
    glViewport(0, 0, width, height);

    _program->Use();
    glUniform2f(_program->Uniform("uScreen"), float(width), float(height));
    // The raw images' unit also serves the 3D pass's shadow map, a depth texture that WebGL 2
    // refuses under a plain sampler even where the shader does not read it: a white texel until
    // a raw image binds its own.
    Texture::White()->Bind(1);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D_ARRAY, atlas.Texture());

    glBindVertexArray(_vao);
    glBindBuffer(GL_ARRAY_BUFFER, _vbo);
    const size_t bytes = batch.Vertices().size() * sizeof(UIVertex);
    if (bytes > _capacity) {
        _capacity = bytes * 3 / 2;
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(_capacity), nullptr, GL_STREAM_DRAW);
    }
    glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), batch.Vertices().data());

    int draws = 0;
    int mode = -1;
    for (const UIDrawCommand& cmd : batch.Commands()) {
        int wanted = cmd.texture == 0 ? 0 : 1;
        if (wanted != mode) {
            glUniform1i(_program->Uniform("uMode"), wanted);
            mode = wanted;
        }
        if (cmd.texture != 0) {
            glActiveTexture(GL_TEXTURE1);
            glBindTexture(GL_TEXTURE_2D, cmd.texture);
            glActiveTexture(GL_TEXTURE0);
        }
        Gl::Device::DrawTriangles(std::uint32_t(cmd.first), std::uint32_t(cmd.count));
        ++draws;
    }
    glBindVertexArray(0);
    return draws;
}

void UIRenderer::ReleaseGl() {
    // Resetting _program is what makes the next Draw call Create again.
    _program.reset();
    if (_vbo) glDeleteBuffers(1, &_vbo);
    if (_vao) glDeleteVertexArrays(1, &_vao);
    _vao = _vbo = 0;
    _capacity = 0;
}

}  // namespace Engine::UI
