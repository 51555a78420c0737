/*
 * Draws world canvases as camera-facing quads, from one batch shared by all cameras of a frame.
 * The UI system calls BeginBuild, fills the returned batch and adds an entry per canvas; for each
 * camera, Draw then lets Collect choose, sort and copy the visible entries into _vertices and
 * _runs, uploads them and issues one draw per run. Collect also reports back to the canvases how
 * many pixels their units cover. GL objects are made at the first Draw with something to show, so
 * Draw and ReleaseGl need a current context.
 */
#include "WorldPass.h"

#include "UiShader.h"
#include "engine/render/Device.h"
#include "engine/render/VertexLayout.h"
#include "engine/ui/WorldCanvas.h"

#include <epoxy/gl.h>
#include <glm/geometric.hpp>
#include <glm/gtc/type_ptr.hpp>
#include <glm/trigonometric.hpp>

#include <algorithm>
#include <array>
#include <cmath>

namespace Engine::UI {

namespace {

// All vertices of a canvas share its anchor and spread out along the camera's right and up, so the
// canvas faces the camera whatever its own rotation.
constexpr const char* kVertex = R"(
layout(location = 0) in vec3 aAnchor;
layout(location = 1) in vec2 aOffset;
layout(location = 2) in vec2 aUv;
layout(location = 3) in float aLayer;
layout(location = 4) in vec4 aColor;
uniform mat4 uViewProj;
uniform vec3 uRight;
uniform vec3 uUp;
out vec2 vUv;
flat out float vLayer;
out vec4 vColor;
void main() {
    vUv = aUv;
    vLayer = aLayer;
    vColor = aColor;
    gl_Position = uViewProj * vec4(aAnchor + uRight * aOffset.x + uUp * aOffset.y, 1.0);
}
)";

// Whether a sphere touches the clip volume of a view-projection (planes from its rows).
bool SphereVisible(const glm::mat4& m, glm::vec3 centre, float radius) {
    glm::vec4 row[4];
    // GLM stores columns, so a row is gathered from the same place in all four.
    for (int r = 0; r < 4; ++r) row[r] = glm::vec4(m[0][r], m[1][r], m[2][r], m[3][r]);
    // The clip rule -w <= x <= w, and likewise for y and z, as six planes with their inner side
    // positive.
    const std::array<glm::vec4, 6> planes = {row[3] + row[0], row[3] - row[0], row[3] + row[1],
                                             row[3] - row[1], row[3] + row[2], row[3] - row[2]};
    for (const glm::vec4& p : planes) {
        const float length = glm::length(glm::vec3(p));
        // Dividing by the normal's length gives a true distance: with radius 2, a centre 1.5
        // outside a plane is kept and one 3 outside is dropped. A plane without a normal cannot be
        // tested and is skipped. Spheres just off a corner may still pass, which costs a little
        // drawing but hides nothing.
        if (length > 0.0f && (glm::dot(glm::vec3(p), centre) + p.w) / length < -radius) return false;
    }
    return true;
}

}  // namespace

WorldPass::~WorldPass() {
    // Without a context (shut down before ReleaseGl) the GL objects went with it.
    if (_program && !Gl::Device::HasContext()) _program->Abandon();
}

void WorldPass::Register(WorldCanvas& canvas) {
    for (const Handle<WorldCanvas>& known : _canvases)
        if (known.Get() == &canvas) return;
    _canvases.emplace_back(canvas);
}

void WorldPass::Unregister(WorldCanvas& canvas) {
    std::erase_if(_canvases,
                  [&](const Handle<WorldCanvas>& known) { return !known || known.Get() == &canvas; });
}

UIBatch& WorldPass::BeginBuild(std::int64_t frame) {
    // The frame counts as built from here on, so the caller must fill the batch and add its
    // entries before any camera draws.
    _builtFrame = frame;
    _batch.Clear();
    _entries.clear();
    return _batch;
}

// The canvases this camera sees, back to front, as camera-facing vertices and texture runs.
void WorldPass::Collect(const CameraPassContext& context) {
    const CameraView& camera = context.Camera;
    const glm::vec3 forward = glm::vec3(camera.Rotation[2]);
    _order.clear();
    for (std::uint32_t i = 0; i < _entries.size(); ++i) {
        const WorldEntry& e = _entries[i];
        if (!(e.layerBit & camera.CullingMask) || e.vertexCount == 0) continue;
        if (!SphereVisible(context.ViewProj, e.anchor, e.radius)) continue;
        _order.push_back(i);
    }
    // Blended: the farthest first, so a near bar is drawn over a far one it overlaps.
    auto depth = [&](std::uint32_t i) { return glm::dot(_entries[i].anchor - camera.Position, forward); };
    // Sorted by depth along the view axis, not by distance: depths 4, 9 and 6 draw as 9, 6, 4.
    // Canvases at equal depth keep their build order from frame to frame.
    std::stable_sort(_order.begin(), _order.end(),
                     [&](std::uint32_t a, std::uint32_t b) { return depth(a) > depth(b); });

    _vertices.clear();
    _runs.clear();
    const std::vector<UIVertex>& source = _batch.Vertices();
    const std::vector<UIDrawCommand>& commands = _batch.Commands();
    for (std::uint32_t i : _order) {
        const WorldEntry& e = _entries[i];
        const int end = e.firstVertex + e.vertexCount;
        // The batch's commands say which texture each stretch of the canvas's vertices uses.
        auto command = std::upper_bound(commands.begin(), commands.end(), e.firstVertex,
                                        [](int v, const UIDrawCommand& c) { return v < c.first + c.count; });
        // The search gives the first command that ends past firstVertex: with commands covering 0
        // to 5 and 6 to 17, a canvas starting at 6 gets the second. This relies on commands
        // following vertex order without gaps. A command may run on into the next canvas, hence
        // the cut at `end`.
        for (int v = e.firstVertex; v < end; ++command) {
            const int stop = std::min(end, command->first + command->count);
            if (stop <= v) continue;  // an empty command
            // A run can go on across canvases, so neighbours in the order that use only the atlas
            // (texture 0) share one draw call.
            if (_runs.empty() || _runs.back().texture != command->texture)
                _runs.push_back({command->texture, int(_vertices.size()), 0});
            for (; v < stop; ++v) {
                const UIVertex& u = source[std::size_t(v)];
                // The scale turns meshed pixels into world units around the anchor.
                _vertices.push_back({e.anchor, u.position * e.scale, u.uv, u.layer, u.color});
            }
            _runs.back().count = int(_vertices.size()) - _runs.back().first;
        }
    }
    // How many pixels a canvas unit covers for this camera, at each canvas's depth.
    const Projection& lens = camera.Lens;
    const float pixelsHigh = camera.ViewportRect.w * float(context.TargetSize.y);
    const float halfView = std::tan(glm::radians(lens.FieldOfView) * 0.5f);
    for (std::uint32_t i : _order) {
        const WorldEntry& e = _entries[i];
        // A canvas destroyed since the build still draws from its copied vertices; only the report
        // to it is skipped.
        WorldCanvas* canvas = e.canvas.Get();
        if (!canvas) continue;
        // The world height the view covers at this depth. With a 60 degree view, depth 10 and 1080
        // pixels, it is 2 * 10 * 0.577 = 11.5 units, or about 94 pixels per unit; a canvas of
        // world scale 0.01 is told 0.94. The near limit keeps an anchor beside or behind the
        // camera from giving zero or less.
        const float worldHigh = lens.Kind == ProjectionKind::Orthographic
                                    ? 2.0f * lens.OrthographicSize
                                    : 2.0f * std::max(depth(i), lens.Near) * halfView;
        if (worldHigh > 0.0f) canvas->NotePixelsPerUnit(pixelsHigh / worldHigh * canvas->GetWorldScale());
    }
    // Overwritten by each camera, so the statistics describe the last one drawn.
    _stats.Canvases = int(_entries.size());
    _stats.Drawn = int(_order.size());
    _stats.Vertices = int(_vertices.size());
}

void WorldPass::Create() {
    _program = Detail::BuildProgram("World UI", kVertex, Detail::kUiFragment);
    _program->Use();
    glUniform1i(_program->Uniform("uAtlas"), 0);
    glUniform1i(_program->Uniform("uTexture"), 2);

    glGenVertexArrays(1, &_vao);
    glGenBuffers(1, &_vbo);
    glBindVertexArray(_vao);
    glBindBuffer(GL_ARRAY_BUFFER, _vbo);
    using Attribute = Gl::VertexAttribute;
    // The order must match locations 0 to 4 in the vertex shader. The vertex array records the
    // buffer bound at this moment, so _vbo has to be bound first.
    Gl::SetVertexLayout(sizeof(Vertex), {{Attribute::Float, 3, offsetof(Vertex, anchor)},
                                         {Attribute::Float, 2, offsetof(Vertex, offset)},
                                         {Attribute::Float, 2, offsetof(Vertex, uv)},
                                         {Attribute::Float, 1, offsetof(Vertex, layer)},
                                         {Attribute::UnitBytes, 4, offsetof(Vertex, color)}});
    glBindVertexArray(0);
}

int WorldPass::Draw(const CameraPassContext& context, TextureAtlas& atlas) {
    Collect(context);
    // Cleared before the early return, so a camera that sees no canvas reports no draw calls.
    _stats.DrawCalls = 0;
    if (_vertices.empty()) return 0;
    if (!_program) Create();

    // Tested against the scene's depth but not written: walls hide canvases, while overlaps
    // between canvases are settled by the sort.
    Gl::Device::SetDepth(Gl::DepthTest::LessEqual, false);
    Gl::Device::SetBlend(Gl::Blend::Alpha);
    Gl::Device::SetCull(Gl::Cull::None);
    _program->Use();
    glUniformMatrix4fv(_program->Uniform("uViewProj"), 1, GL_FALSE, glm::value_ptr(context.ViewProj));
    const glm::vec3 right(context.Camera.Rotation[0]), up(context.Camera.Rotation[1]);
    glUniform3f(_program->Uniform("uRight"), right.x, right.y, right.z);
    glUniform3f(_program->Uniform("uUp"), up.x, up.y, up.z);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D_ARRAY, atlas.Texture());

    glBindVertexArray(_vao);
    glBindBuffer(GL_ARRAY_BUFFER, _vbo);
    const std::size_t bytes = _vertices.size() * sizeof(Vertex);
    if (bytes > _capacity) {
        // Half as much again, so slow growth does not reallocate every frame: 1000 bytes reserve
        // 1500.
        _capacity = bytes * 3 / 2;
        glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(_capacity), nullptr, GL_STREAM_DRAW);
    }
    glBufferSubData(GL_ARRAY_BUFFER, 0, GLsizeiptr(bytes), _vertices.data());
    // No real mode, so the first run sets uMode whatever the last Draw left in it.
    int mode = -1;
    for (const Run& run : _runs) {
        const int wanted = run.texture == 0 ? 0 : 1;
        if (wanted != mode) glUniform1i(_program->Uniform("uMode"), mode = wanted);
        if (run.texture != 0) {
            glActiveTexture(GL_TEXTURE2);
            glBindTexture(GL_TEXTURE_2D, run.texture);
            glActiveTexture(GL_TEXTURE0);
        }
        Gl::Device::DrawTriangles(std::uint32_t(run.first), std::uint32_t(run.count));
        ++_stats.DrawCalls;
    }
    glBindVertexArray(0);
    return _stats.DrawCalls;
}

// Zeroed names make a second call harmless. The capacity must go too: a new buffer has no storage,
// and a stale value would make Draw skip allocating it.
void WorldPass::ReleaseGl() {
    _program.reset();
    if (_vbo) glDeleteBuffers(1, &_vbo);
    if (_vao) glDeleteVertexArrays(1, &_vao);
    _vao = _vbo = 0;
    _capacity = 0;
}

void WorldPass::Reset() {
    _canvases.clear();
    _batch.Clear();
    _entries.clear();
    // Makes the next camera build again, even if the frame number has not moved on.
    _builtFrame = -1;
    _stats = {};
}

}  // namespace Engine::UI
