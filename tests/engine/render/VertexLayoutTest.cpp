// The one description of a vertex buffer's attributes: each kind reaches the vertex array as the
// shaders read it (floats, bytes as 0 to 1, bytes as integers), at its offset, in list order.

#include "engine/render/GlTestContext.h"
#include "engine/render/VertexLayout.h"

#include <epoxy/gl.h>

#include <cstdint>

namespace {

using namespace Engine;

using VertexLayoutTest = GlTest;

// The layout goes onto a fresh vertex array and is then read back with GL queries instead of being
// drawn, so a wrong type, offset or binding is reported by its location. An entry's place in the
// list is its attribute location, which is why one index serves both the queries and the expected
// table.
TEST_F(VertexLayoutTest, EachAttributeReachesTheVertexArrayAsTheShaderReadsIt) {
    GLuint vao = 0, vbo = 0;
    glGenVertexArrays(1, &vao);
    glGenBuffers(1, &vbo);
    // Attribute state is stored in the bound vertex array, and each attribute pointer call
    // captures the buffer bound to GL_ARRAY_BUFFER at that moment, so both must be bound before
    // the layout is set.
    glBindVertexArray(vao);
    glBindBuffer(GL_ARRAY_BUFFER, vbo);
    // The attributes are packed without gaps: 12 bytes of floats, 4 and 4 single bytes, then 8
    // bytes of floats make 28.
    constexpr std::size_t kStride = 28;
    using Attribute = Gl::VertexAttribute;
    Gl::SetVertexLayout(kStride, {{Attribute::Float, 3, 0},
                                  {Attribute::UnitBytes, 4, 12},
                                  {Attribute::IntegerBytes, 4, 16},
                                  {Attribute::Float, 2, 20}});

    struct Expected {
        // Both byte kinds have the same size and type, so only these two flags tell them apart: a
        // stored 255 reads as 1.0 when normalized and as 255 when integer.
        GLint size, type, normalized, integer;
        std::uintptr_t offset;
    };
    const Expected expected[] = {{3, GL_FLOAT, GL_FALSE, GL_FALSE, 0},
                                 {4, GL_UNSIGNED_BYTE, GL_TRUE, GL_FALSE, 12},
                                 {4, GL_UNSIGNED_BYTE, GL_FALSE, GL_TRUE, 16},
                                 {2, GL_FLOAT, GL_FALSE, GL_FALSE, 20}};
    auto get = [](GLuint location, GLenum what) {
        // A failed query leaves the value untouched, and -1 cannot pass for GL_FALSE.
        GLint value = -1;
        glGetVertexAttribiv(location, what, &value);
        return value;
    };
    for (GLuint location = 0; location < 4; ++location) {
        SCOPED_TRACE(location);
        const Expected& e = expected[location];
        EXPECT_EQ(get(location, GL_VERTEX_ATTRIB_ARRAY_ENABLED), GL_TRUE);
        EXPECT_EQ(get(location, GL_VERTEX_ATTRIB_ARRAY_SIZE), e.size);
        EXPECT_EQ(get(location, GL_VERTEX_ATTRIB_ARRAY_TYPE), e.type);
        EXPECT_EQ(get(location, GL_VERTEX_ATTRIB_ARRAY_NORMALIZED), e.normalized);
        EXPECT_EQ(get(location, GL_VERTEX_ATTRIB_ARRAY_INTEGER), e.integer);
        EXPECT_EQ(get(location, GL_VERTEX_ATTRIB_ARRAY_STRIDE), GLint(kStride));
        EXPECT_EQ(get(location, GL_VERTEX_ATTRIB_ARRAY_BUFFER_BINDING), GLint(vbo));
        void* pointer = nullptr;
        glGetVertexAttribPointerv(location, GL_VERTEX_ATTRIB_ARRAY_POINTER, &pointer);
        EXPECT_EQ(reinterpret_cast<std::uintptr_t>(pointer), e.offset);
    }
    EXPECT_EQ(get(4, GL_VERTEX_ATTRIB_ARRAY_ENABLED), GL_FALSE);  // nothing past the list
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));

    glBindVertexArray(0);
    glDeleteBuffers(1, &vbo);
    glDeleteVertexArrays(1, &vao);
}

}  // namespace
