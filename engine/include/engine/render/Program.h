#pragma once
// A linked GLSL program with its uniform locations looked up once: every shader of the engine
// (the renderer's passes, the UI's batches) is compiled through it, so a failed stage is
// reported one way and frees what was made before it. For the engine's drawing code only.

#include "engine/runtime/Window.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>

namespace Engine::Gl {

class Program {
public:
    // `defines` are "#define X" lines inserted after the version line. Throws RenderError naming
    // the program and stage, with the driver's log, when a stage does not compile or link.
    Program(std::string name, GLApi api, std::string_view vertex, std::string_view fragment,
            std::string_view defines = {});
    ~Program();
    Program(const Program&) = delete;
    Program& operator=(const Program&) = delete;

    void Use() const;
    // Location of a uniform (-1 when the compiler removed it); cached by name.
    int Uniform(const char* name) const;
    std::uint32_t GlName() const { return _name; }
    // Forgets the GL program without deleting it, for when its context is already gone (and
    // its objects with it): the destructor then makes no GL call.
    void Abandon() { _name = 0; }

private:
    std::string _debugName;
    std::uint32_t _name = 0;
    mutable std::unordered_map<std::string, int> _uniforms;
};

}  // namespace Engine::Gl
