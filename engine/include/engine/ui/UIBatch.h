#pragma once
// The triangles of one UI frame in screen pixels, grouped into as few draws as the textures
// allow: everything from the shared atlas goes into one draw; only a raw image with its own
// texture starts another. Clipping (scroll views) happens here on the CPU, so it never
// breaks a batch.

#include "engine/ui/Rect.h"

#include <cstdint>
#include <glm/mat4x4.hpp>
#include <glm/vec4.hpp>
#include <vector>

namespace Engine::UI {

struct UIVertex {
    glm::vec2 position{0.0f};
    glm::vec2 uv{0.0f};
    float layer = 0.0f;           // Atlas page; ignored for separate textures.
    uint32_t color = 0xffffffff;  // RGBA8, red in the lowest byte.
};

struct UIDrawCommand {
    unsigned texture = 0;  // 0: the shared atlas; otherwise a GL 2D texture.
    int first = 0;
    int count = 0;
};

uint32_t PackColor(glm::vec4 color);
glm::vec4 UnpackColor(uint32_t color);

class UIBatch {
public:
    void Clear();

    // Clips everything added until the matching PopClip to the intersection with rect (pixels).
    void PushClip(const Rect& rect);
    void PopClip();
    bool HasClip() const { return !_clips.empty(); }
    const Rect& Clip() const { return _clips.back(); }

    // Local-space triangles (three vertices each) transformed by a matrix into screen pixels.
    void AddTriangles(const UIVertex* vertices, size_t count, const glm::mat4& toScreen,
                      unsigned texture = 0);
    // A quad in screen pixels; uv is u0, v0, u1, v1 with v0 at the top edge.
    void AddQuad(const Rect& rect, glm::vec4 uv, float layer, glm::vec4 color, unsigned texture = 0);

    const std::vector<UIVertex>& Vertices() const { return _vertices; }
    const std::vector<UIDrawCommand>& Commands() const { return _commands; }

private:
    void Emit(const UIVertex& a, const UIVertex& b, const UIVertex& c, unsigned texture);
    void Command(unsigned texture, int vertexCount);

    std::vector<UIVertex> _vertices;
    std::vector<UIDrawCommand> _commands;
    std::vector<Rect> _clips;
};

// Clips a triangle list in place to a rectangle (same space as the vertices).
void ClipTriangles(std::vector<UIVertex>& mesh, const Rect& clip);

// Appends the two triangles of a local-space quad to a mesh.
void AppendQuad(std::vector<UIVertex>& mesh, const Rect& rect, glm::vec4 uv, float layer, uint32_t color);

}  // namespace Engine::UI
