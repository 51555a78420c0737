#include "engine/ui/UIRenderer.h"

#include "UiShader.h"

#include <epoxy/gl.h>

namespace Engine::UI {
namespace {

const char* kVertex = R"(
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

UIRenderer::~UIRenderer() = default;

void UIRenderer::Create() {
    _program = Detail::BuildProgram("UI", kVertex, Detail::kUiFragment);
    _screenLocation = glGetUniformLocation(_program, "uScreen");
    _modeLocation = glGetUniformLocation(_program, "uMode");
    glUseProgram(_program);
    glUniform1i(glGetUniformLocation(_program, "uAtlas"), 0);
    glUniform1i(glGetUniformLocation(_program, "uTexture"), 1);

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
    glVertexAttribPointer(3, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride,
                          reinterpret_cast<void*>(offsetof(UIVertex, color)));
    glBindVertexArray(0);
}

int UIRenderer::Draw(const UIBatch& batch, TextureAtlas& atlas, int width, int height) {
    if (batch.Vertices().empty()) return 0;
    if (_program == 0) Create();

    GLboolean depth = glIsEnabled(GL_DEPTH_TEST), cull = glIsEnabled(GL_CULL_FACE),
              blend = glIsEnabled(GL_BLEND);
    GLboolean scissor = glIsEnabled(GL_SCISSOR_TEST);
    GLboolean depthMask = GL_TRUE;
    glGetBooleanv(GL_DEPTH_WRITEMASK, &depthMask);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glDisable(GL_SCISSOR_TEST);
    glDepthMask(GL_FALSE);
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glViewport(0, 0, width, height);

    glUseProgram(_program);
    glUniform2f(_screenLocation, float(width), float(height));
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
            glUniform1i(_modeLocation, wanted);
            mode = wanted;
        }
        if (cmd.texture != 0) {
            glActiveTexture(GL_TEXTURE1);
            glBindTexture(GL_TEXTURE_2D, cmd.texture);
            glActiveTexture(GL_TEXTURE0);
        }
        glDrawArrays(GL_TRIANGLES, cmd.first, cmd.count);
        ++draws;
    }
    glBindVertexArray(0);

    if (depth) glEnable(GL_DEPTH_TEST);
    if (cull) glEnable(GL_CULL_FACE);
    if (!blend) glDisable(GL_BLEND);
    if (scissor) glEnable(GL_SCISSOR_TEST);
    glDepthMask(depthMask);
    return draws;
}

void UIRenderer::ReleaseGl() {
    if (_program) glDeleteProgram(_program);
    if (_vbo) glDeleteBuffers(1, &_vbo);
    if (_vao) glDeleteVertexArrays(1, &_vao);
    _program = _vao = _vbo = 0;
    _capacity = 0;
}

}  // namespace Engine::UI
