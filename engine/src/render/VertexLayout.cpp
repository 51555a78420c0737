/*
 * Describes an interleaved vertex buffer to GL, giving the attributes locations 0, 1, 2 and so on
 * in list order, which must therefore match the locations declared in the shader.
 */
#include "engine/render/VertexLayout.h"

#include <epoxy/gl.h>

namespace Engine::Gl {

// The vertex array and the vertex buffer must be bound beforehand, since GL records the current
// buffer with each pointer.
void SetVertexLayout(std::size_t stride, std::initializer_list<VertexAttribute> attributes) {
    GLuint location = 0;
    for (const VertexAttribute& attribute : attributes) {
        const auto at = reinterpret_cast<const void*>(attribute.Offset);
        glEnableVertexAttribArray(location);
        switch (attribute.Type) {
            case VertexAttribute::Float:
                glVertexAttribPointer(location, attribute.Components, GL_FLOAT, GL_FALSE, GLsizei(stride),
                                      at);
                break;
            case VertexAttribute::UnitBytes:
                // Normalized: byte 255 reaches the shader as 1.0.
                glVertexAttribPointer(location, attribute.Components, GL_UNSIGNED_BYTE, GL_TRUE,
                                      GLsizei(stride), at);
                break;
            case VertexAttribute::IntegerBytes:
                // The integer form keeps whole numbers, as a uvec4 input such as the joint indices
                // requires.
                glVertexAttribIPointer(location, attribute.Components, GL_UNSIGNED_BYTE, GLsizei(stride), at);
                break;
        }
        ++location;
    }
}

}  // namespace Engine::Gl
