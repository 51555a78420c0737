/*
 * Compiles and links a vertex and fragment shader pair for desktop GL or GLES and caches uniform
 * locations by name. The constructor either leaves a linked program or throws RenderError with the
 * driver's log.
 */
#include "engine/render/Program.h"

#include "engine/base/ColdWork.h"

#include "engine/render/RenderError.h"

#include <epoxy/gl.h>

namespace Engine::Gl {

namespace {

// GLSL wants the version line ahead of all other code, so this text leads the prefix. GLES gets
// explicit precisions because its fragment stage has no default for float or shadow samplers.
std::string Header(GLApi api) {
    if (api == GLApi::Gles30)
        return "#version 300 es\nprecision highp float;\nprecision highp int;\nprecision highp sampler2D;\n"
               "precision highp sampler2DShadow;\n";
    return "#version 330 core\n";
}

// Returns a shader the caller must delete; on failure it deletes the shader itself before
// throwing.
GLuint Compile(const std::string& program, GLenum stage, const std::string& source) {
    GLuint shader = glCreateShader(stage);
    const char* text = source.c_str();
    glShaderSource(shader, 1, &text, nullptr);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        GLint length = 0;
        glGetShaderiv(shader, GL_INFO_LOG_LENGTH, &length);
        std::string log(std::size_t(std::max(length, 1)), '\0');
        glGetShaderInfoLog(shader, length, nullptr, log.data());
        glDeleteShader(shader);
        throw RenderError("Shader '" + program + "' (" + (stage == GL_VERTEX_SHADER ? "vertex" : "fragment") +
                          ") does not compile: " + log);
    }
    return shader;
}

}  // namespace

Program::Program(std::string name, GLApi api, std::string_view vertex, std::string_view fragment,
                 std::string_view defines)
    : _debugName(std::move(name)) {
    // The added newline keeps the last define from running into the first line of the shader.
    std::string prefix = Header(api) + std::string(defines) + "\n";
    GLuint vs = Compile(_debugName, GL_VERTEX_SHADER, prefix + std::string(vertex));
    GLuint fs = 0;
    try {
        fs = Compile(_debugName, GL_FRAGMENT_SHADER, prefix + std::string(fragment));
    } catch (...) {
        // The vertex shader already exists when the fragment shader fails, so it is released here.
        glDeleteShader(vs);
        throw;
    }
    _name = glCreateProgram();
    glAttachShader(_name, vs);
    glAttachShader(_name, fs);
    glLinkProgram(_name);
    ColdWork::Note(ColdWork::Kind::ShaderLinked, _debugName);
    // Attached shaders are only marked for deletion and go away with the program.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(_name, GL_LINK_STATUS, &ok);
    if (!ok) {
        GLint length = 0;
        glGetProgramiv(_name, GL_INFO_LOG_LENGTH, &length);
        std::string log(std::size_t(std::max(length, 1)), '\0');
        glGetProgramInfoLog(_name, length, nullptr, log.data());
        // The destructor does not run for an object whose constructor throws.
        glDeleteProgram(_name);
        throw RenderError("Shader '" + _debugName + "' does not link: " + log);
    }
}

Program::~Program() {
    if (_name) glDeleteProgram(_name);
}

void Program::Use() const { glUseProgram(_name); }

int Program::Uniform(const char* name) const {
    auto it = _uniforms.find(name);
    if (it != _uniforms.end()) return it->second;
    int location = glGetUniformLocation(_name, name);
    // A missing uniform is cached too, as -1, which the glUniform calls ignore.
    _uniforms.emplace(name, location);
    return location;
}

}  // namespace Engine::Gl
