#pragma once
// The attributes of an interleaved vertex buffer, written once beside the vertex type and set on
// a vertex array in one call. The i-th attribute feeds the shader's `layout(location = i)`:
//   Gl::SetVertexLayout(sizeof(GpuVertex), {
//       {Gl::VertexAttribute::Float, 3, offsetof(GpuVertex, Position)},
//       {Gl::VertexAttribute::UnitBytes, 4, offsetof(GpuVertex, Color)},
//       {Gl::VertexAttribute::IntegerBytes, 4, offsetof(GpuVertex, Joints)},
//   });

#include <cstddef>
#include <initializer_list>

namespace Engine::Gl {

struct VertexAttribute {
    enum Kind {
        Float,         // 32-bit floats
        UnitBytes,     // unsigned bytes the shader reads as 0 to 1 (colours, weights)
        IntegerBytes,  // unsigned bytes the shader reads as integers (joint indices)
    };
    Kind Type = Float;
    int Components = 1;      // 1 to 4
    std::size_t Offset = 0;  // bytes from the start of a vertex
};

// On the bound vertex array and array buffer: enables attributes 0 to n-1 and points each into
// the buffer, `stride` bytes per vertex. Needs a current GL context.
void SetVertexLayout(std::size_t stride, std::initializer_list<VertexAttribute> attributes);

}  // namespace Engine::Gl
