/*
 * Wraps OpenGL state changes and draw calls, skipping state that is already set and counting the
 * work per frame. The setters compare against one process-wide cache, which is right only while GL
 * state changes go through them; InvalidateState makes it forget everything. Draw calls add to the
 * current counters, and BeginFrame moves those to the last-frame slot.
 */
#include "engine/render/Device.h"

#include <SDL2/SDL.h>
#include <epoxy/gl.h>

namespace Engine::Gl {

namespace {

// Cached pipeline state; -1 means unknown (the next Set* always reaches GL).
struct StateCache {
    int blend = -1;
    int cull = -1;
    int depthTest = -1;
    int depthWrite = -1;
    int colorWrite = -1;
    int frontFace = -1;
};

StateCache g_state;
DrawStats g_current;
DrawStats g_last;

}  // namespace

bool Device::HasContext() { return SDL_GL_GetCurrentContext() != nullptr; }

// Needed after other code has touched GL state or another context became current; otherwise a
// setter may skip a call that GL still needs.
void Device::InvalidateState() { g_state = StateCache{}; }

void Device::SetBlend(Blend blend) {
    int value = static_cast<int>(blend);
    if (g_state.blend == value) return;
    g_state.blend = value;
    ++g_current.StateChanges;
    switch (blend) {
        case Blend::Opaque:
            glDisable(GL_BLEND);
            return;
        case Blend::Alpha:
            glEnable(GL_BLEND);
            // Alpha has its own factors so that coverage builds up: 0.5 drawn over 0.5 gives 0.5 +
            // 0.5 * 0.5 = 0.75. With the colour factors it would stay at 0.5.
            glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
            return;
        case Blend::Additive:
            glEnable(GL_BLEND);
            // Adds colour weighted by source alpha and leaves the destination alpha untouched.
            glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE, GL_ZERO, GL_ONE);
            return;
        case Blend::Premultiplied:
            glEnable(GL_BLEND);
            glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
            return;
    }
}

void Device::SetCull(Cull cull) {
    int value = static_cast<int>(cull);
    if (g_state.cull == value) return;
    g_state.cull = value;
    ++g_current.StateChanges;
    if (cull == Cull::None) {
        glDisable(GL_CULL_FACE);
        return;
    }
    glEnable(GL_CULL_FACE);
    glCullFace(cull == Cull::Back ? GL_BACK : GL_FRONT);
}

// Test and write are cached separately, so changing one does not resend the other. GL writes no
// depth while the test is disabled, so Off with write set still leaves the depth buffer alone.
void Device::SetDepth(DepthTest test, bool write) {
    int value = static_cast<int>(test);
    if (g_state.depthTest != value) {
        g_state.depthTest = value;
        ++g_current.StateChanges;
        if (test == DepthTest::Off) {
            glDisable(GL_DEPTH_TEST);
        } else {
            glEnable(GL_DEPTH_TEST);
            glDepthFunc(test == DepthTest::Less ? GL_LESS : GL_LEQUAL);
        }
    }
    // The mask also governs glClear: with writes off, a depth clear has no effect. Mask changes
    // are not counted in StateChanges.
    if (g_state.depthWrite != int(write)) {
        g_state.depthWrite = int(write);
        glDepthMask(write ? GL_TRUE : GL_FALSE);
    }
}

void Device::SetColorWrite(bool write) {
    if (g_state.colorWrite == int(write)) return;
    g_state.colorWrite = int(write);
    GLboolean mask = write ? GL_TRUE : GL_FALSE;
    glColorMask(mask, mask, mask, mask);
}

void Device::SetFrontFace(bool clockwise) {
    if (g_state.frontFace == int(clockwise)) return;
    g_state.frontFace = int(clockwise);
    ++g_current.StateChanges;
    glFrontFace(clockwise ? GL_CW : GL_CCW);
}

void Device::DrawIndexed(std::uint32_t indexCount, std::uint32_t firstIndex) {
    // With an element buffer bound, GL reads this pointer argument as a byte offset: firstIndex 6
    // becomes 24.
    glDrawElements(GL_TRIANGLES, GLsizei(indexCount), GL_UNSIGNED_INT,
                   reinterpret_cast<const void*>(std::uintptr_t(firstIndex) * sizeof(std::uint32_t)));
    ++g_current.DrawCalls;
    g_current.Triangles += indexCount / 3;
}

void Device::DrawIndexedInstanced(std::uint32_t indexCount, std::uint32_t instances) {
    glDrawElementsInstanced(GL_TRIANGLES, GLsizei(indexCount), GL_UNSIGNED_INT, nullptr, GLsizei(instances));
    ++g_current.DrawCalls;
    // Triangles are counted over all instances: 36 indices drawn 100 times add 12 * 100 = 1200.
    g_current.Triangles += indexCount / 3 * instances;
    g_current.Instances += instances;
}

void Device::DrawTriangles(std::uint32_t first, std::uint32_t vertexCount) {
    glDrawArrays(GL_TRIANGLES, GLint(first), GLsizei(vertexCount));
    ++g_current.DrawCalls;
    g_current.Triangles += vertexCount / 3;
}

// Only counts; the draw itself is issued by the caller.
void Device::CountExternalDraw(std::uint32_t triangles) {
    ++g_current.DrawCalls;
    g_current.Triangles += triangles;
}

// Call once per frame, before its draws: a second call would replace the last-frame figures with a
// partial count.
void Device::BeginFrame() {
    g_last = g_current;
    g_current = DrawStats{};
}

const DrawStats& Device::Current() { return g_current; }
const DrawStats& Device::LastFrame() { return g_last; }

}  // namespace Engine::Gl
