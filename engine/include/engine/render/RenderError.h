#pragma once
// The one exception type of the renderer: no GL context, a shader that does not compile, a
// framebuffer that is incomplete, an image file that cannot be read or written. The message
// names the shader, texture or file involved.

#include <stdexcept>

namespace Engine {

class RenderError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

}  // namespace Engine
