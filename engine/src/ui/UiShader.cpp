/*
 * Holds the fragment stage and the program builder that the screen and world renderers share.
 */
#include "UiShader.h"

#include <epoxy/gl.h>

namespace Engine::UI::Detail {

const char* const kUiFragment = R"(
uniform mediump sampler2DArray uAtlas;
uniform sampler2D uTexture;
uniform int uMode;
in vec2 vUv;
flat in float vLayer;
in vec4 vColor;
out vec4 fragColor;
void main() {
    vec4 texel = uMode == 0 ? texture(uAtlas, vec3(vUv, vLayer)) : texture(uTexture, vUv);
    fragColor = texel * vColor;
}
)";

std::unique_ptr<Gl::Program> BuildProgram(const char* what, const char* vertexBody,
                                          const char* fragmentBody) {
    // The choice is made by asking the current context, so one must be current before this is
    // called.
    const GLApi api = epoxy_is_desktop_gl() ? GLApi::Core33 : GLApi::Gles30;
    return std::make_unique<Gl::Program>(what, api, vertexBody, fragmentBody);
}

}  // namespace Engine::UI::Detail
