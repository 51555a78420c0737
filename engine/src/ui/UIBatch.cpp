/*
 * Collects UI triangles in one vertex list and groups them into draw commands by texture, cutting
 * them to the current clip rectangle on the way. AddTriangles transforms mesh vertices first,
 * whereas AddQuad takes a rectangle already in the batch's space; clip rectangles must be in that
 * same space. Drawing order is kept, so only neighbouring triangles with the same texture share a
 * command. The free functions at the end build and clip plain meshes with the same vertex layout.
 */
#include "engine/ui/UIBatch.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace Engine::UI {
namespace {

// The layer is copied, not blended, since a value between two layers would select the wrong page.
// Equal colours skip the blend and so stay exact.
UIVertex Lerp(const UIVertex& a, const UIVertex& b, float t) {
    UIVertex v;
    v.position = a.position + (b.position - a.position) * t;
    v.uv = a.uv + (b.uv - a.uv) * t;
    v.layer = a.layer;
    v.color = a.color == b.color ? a.color
                                 : PackColor(UnpackColor(a.color) * (1.0f - t) + UnpackColor(b.color) * t);
    return v;
}

// Sutherland-Hodgman against one edge: keep where sign * (p[axis] - limit) >= 0.
size_t ClipEdge(const UIVertex* in, size_t n, UIVertex* out, int axis, float limit, float sign) {
    size_t m = 0;
    for (size_t i = 0; i < n; ++i) {
        const UIVertex& a = in[i];
        const UIVertex& b = in[(i + 1) % n];
        float da = sign * (a.position[axis] - limit), db = sign * (b.position[axis] - limit);
        if (da >= 0.0f) out[m++] = a;
        if ((da >= 0.0f) != (db >= 0.0f)) out[m++] = Lerp(a, b, da / (da - db));
    }
    return m;
}

}  // namespace

// Red lands in the lowest byte and alpha in the highest: (1, 0.5, 0, 1) becomes 0xFF0080FF, as
// 127.5 rounds up to 128. Values outside 0 to 1 are clamped.
uint32_t PackColor(glm::vec4 c) {
    auto byte = [](float f) {
        return static_cast<uint32_t>(std::lround(std::clamp(f, 0.0f, 1.0f) * 255.0f));
    };
    return byte(c.r) | (byte(c.g) << 8) | (byte(c.b) << 16) | (byte(c.a) << 24);
}

glm::vec4 UnpackColor(uint32_t c) {
    return {(c & 0xff) / 255.0f, ((c >> 8) & 0xff) / 255.0f, ((c >> 16) & 0xff) / 255.0f,
            ((c >> 24) & 0xff) / 255.0f};
}

void UIBatch::Clear() {
    _vertices.clear();
    _commands.clear();
    _clips.clear();
}

// A nested clip can only shrink the current one: 0 to 100 and 50 to 150 leave 50 to 100. Taking
// the maximum with lo gives rectangles that do not overlap a size of zero instead of a negative
// one.
void UIBatch::PushClip(const Rect& rect) {
    if (_clips.empty()) {
        _clips.push_back(rect);
        return;
    }
    glm::vec2 lo = glm::max(_clips.back().Min(), rect.Min());
    glm::vec2 hi = glm::max(lo, glm::min(_clips.back().Max(), rect.Max()));
    _clips.push_back(Rect::FromMinMax(lo, hi));
}

void UIBatch::PopClip() {
    if (!_clips.empty()) _clips.pop_back();
}

// Call this after the vertices are appended, since the start is counted back from the end. With 12
// vertices, the last 6 of them using a new texture, the command starts at 6.
void UIBatch::Command(unsigned texture, int vertexCount) {
    if (_commands.empty() || _commands.back().texture != texture)
        _commands.push_back({texture, static_cast<int>(_vertices.size()) - vertexCount, 0});
    _commands.back().count += vertexCount;
}

void UIBatch::Emit(const UIVertex& a, const UIVertex& b, const UIVertex& c, unsigned texture) {
    if (!_clips.empty()) {
        const Rect& clip = _clips.back();
        glm::vec2 lo = glm::min(glm::min(a.position, b.position), c.position);
        glm::vec2 hi = glm::max(glm::max(a.position, b.position), c.position);
        // Triangles that merely touch the clip edge cover no area inside it and are dropped.
        if (hi.x <= clip.x || hi.y <= clip.y || lo.x >= clip.x + clip.width || lo.y >= clip.y + clip.height)
            return;
        bool inside =
            lo.x >= clip.x && lo.y >= clip.y && hi.x <= clip.x + clip.width && hi.y <= clip.y + clip.height;
        if (!inside) {
            // Each of the four cuts adds at most one corner to a convex shape, so a triangle ends
            // with 7 at most and the arrays suffice. The passes alternate between p and q, and the
            // even number leaves the result in p.
            std::array<UIVertex, 9> p{a, b, c}, q;
            size_t n = 3;
            n = ClipEdge(p.data(), n, q.data(), 0, clip.x, 1.0f);
            n = ClipEdge(q.data(), n, p.data(), 0, clip.x + clip.width, -1.0f);
            n = ClipEdge(p.data(), n, q.data(), 1, clip.y, 1.0f);
            n = ClipEdge(q.data(), n, p.data(), 1, clip.y + clip.height, -1.0f);
            // Splits the polygon into a fan around p[0]: five corners give three triangles, fewer
            // than three give none.
            for (size_t i = 1; i + 1 < n; ++i) {
                _vertices.push_back(p[0]);
                _vertices.push_back(p[i]);
                _vertices.push_back(p[i + 1]);
                Command(texture, 3);
            }
            return;
        }
    }
    _vertices.push_back(a);
    _vertices.push_back(b);
    _vertices.push_back(c);
    Command(texture, 3);
}

void UIBatch::AddTriangles(const UIVertex* v, size_t count, const glm::mat4& m, unsigned texture) {
    // UI meshes are flat: only the 2D part of the matrix matters.
    const glm::vec2 ax{m[0][0], m[0][1]}, ay{m[1][0], m[1][1]}, origin{m[3][0], m[3][1]};
    if (_clips.empty()) {
        const size_t first = _vertices.size();
        // Leftover vertices that form no full triangle are ignored, here and in the clipped path.
        // The resize may move the storage, so v must not point into this batch's own vertices.
        _vertices.resize(first + count / 3 * 3);
        UIVertex* out = _vertices.data() + first;
        for (size_t i = 0; i < count / 3 * 3; ++i) {
            out[i] = v[i];
            out[i].position = origin + ax * v[i].position.x + ay * v[i].position.y;
        }
        Command(texture, int(count / 3 * 3));
        return;
    }
    for (size_t i = 0; i + 2 < count; i += 3) {
        UIVertex t[3] = {v[i], v[i + 1], v[i + 2]};
        for (UIVertex& x : t) x.position = origin + ax * x.position.x + ay * x.position.y;
        Emit(t[0], t[1], t[2], texture);
    }
}

void UIBatch::AddQuad(const Rect& r, glm::vec4 uv, float layer, glm::vec4 color, unsigned texture) {
    uint32_t c = PackColor(color);
    // The bottom corners take uv.w and the top ones uv.y, because y points up on screen while
    // image rows run downwards in the atlas.
    UIVertex bl{{r.x, r.y}, {uv.x, uv.w}, layer, c}, br{{r.x + r.width, r.y}, {uv.z, uv.w}, layer, c};
    UIVertex tr{{r.x + r.width, r.y + r.height}, {uv.z, uv.y}, layer, c},
        tl{{r.x, r.y + r.height}, {uv.x, uv.y}, layer, c};
    Emit(bl, br, tr, texture);
    Emit(bl, tr, tl, texture);
}

// Borrows a temporary batch for its clipping and keeps just the vertices. The rectangle is in the
// mesh's own coordinates, and the mesh may come out empty or with more triangles than before.
void ClipTriangles(std::vector<UIVertex>& mesh, const Rect& clip) {
    UIBatch batch;
    batch.PushClip(clip);
    batch.AddTriangles(mesh.data(), mesh.size(), glm::mat4(1.0f));
    mesh = batch.Vertices();
}

void AppendQuad(std::vector<UIVertex>& mesh, const Rect& r, glm::vec4 uv, float layer, uint32_t c) {
    UIVertex bl{{r.x, r.y}, {uv.x, uv.w}, layer, c}, br{{r.x + r.width, r.y}, {uv.z, uv.w}, layer, c};
    UIVertex tr{{r.x + r.width, r.y + r.height}, {uv.z, uv.y}, layer, c},
        tl{{r.x, r.y + r.height}, {uv.x, uv.y}, layer, c};
    mesh.insert(mesh.end(), {bl, br, tr, bl, tr, tl});
}

}  // namespace Engine::UI
