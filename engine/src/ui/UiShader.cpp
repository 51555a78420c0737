#include "UiShader.h"

#include <epoxy/gl.h>

#include <stdexcept>
#include <string>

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

namespace {

unsigned Compile(const char* what, GLenum type, const char* body) {
    const bool desktop = epoxy_is_desktop_gl();
    std::string source =
        desktop ? "#version 330 core\n#define mediump\n" : "#version 300 es\nprecision mediump float;\n";
    source += body;
    unsigned shader = glCreateShader(type);
    const char* text = source.c_str();
    glShaderSource(shader, 1, &text, nullptr);
    glCompileShader(shader);
    int ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char log[2048];
        glGetShaderInfoLog(shader, sizeof log, nullptr, log);
        glDeleteShader(shader);
        throw std::runtime_error(std::string(what) + " shader failed to compile: " + log);
    }
    return shader;
}

}  // namespace

unsigned BuildProgram(const char* what, const char* vertexBody, const char* fragmentBody) {
    unsigned vs = Compile(what, GL_VERTEX_SHADER, vertexBody);
    unsigned fs = 0;
    try {
        fs = Compile(what, GL_FRAGMENT_SHADER, fragmentBody);
    } catch (...) {
        glDeleteShader(vs);
        throw;
    }
    unsigned program = glCreateProgram();
    glAttachShader(program, vs);
    glAttachShader(program, fs);
    glLinkProgram(program);
    glDeleteShader(vs);
    glDeleteShader(fs);
    int ok = 0;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (!ok) {
        char log[2048];
        glGetProgramInfoLog(program, sizeof log, nullptr, log);
        glDeleteProgram(program);
        throw std::runtime_error(std::string(what) + " shader failed to link: " + log);
    }
    return program;
}

}  // namespace Engine::UI::Detail
