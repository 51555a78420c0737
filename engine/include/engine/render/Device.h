#pragma once
// The thin GL device layer: the few pipeline states the renderer switches (blend, depth, cull),
// cached so redundant changes never reach the driver, and every glDraw* call of the engine
// counted. Everything that draws goes through Device::Draw* so the counters are the truth.
//
// Counters run per frame: BeginFrame() moves "this frame" to "last frame" and zeroes it.
// Tests and the benchmark read LastFrame() after a frame, or Current() while it runs.

#include <cstdint>

namespace Engine::Gl {

struct DrawStats {
    std::uint32_t DrawCalls = 0;  // glDrawArrays/Elements(+Instanced) calls
    std::uint32_t Triangles = 0;  // triangles submitted, instances included
    std::uint32_t Instances = 0;  // instances submitted by instanced calls
    std::uint32_t StateChanges = 0;
};

enum class Blend { Opaque, Alpha, Additive, Premultiplied };
enum class Cull { None, Back, Front };
enum class DepthTest { Off, Less, LessEqual };

class Device {
public:
    // Whether a GL context is current on this thread. Without one (a headless run that renders
    // nothing) meshes, textures and render textures keep only their CPU-side facts.
    static bool HasContext();

    // Forgets the cached state (after someone else touched GL, e.g. a UI library) so the next
    // Set* calls reach the driver.
    static void InvalidateState();

    static void SetBlend(Blend blend);
    static void SetCull(Cull cull);
    static void SetDepth(DepthTest test, bool write);
    static void SetColorWrite(bool write);
    // Which winding faces the camera: counter-clockwise (GL's default) unless `clockwise`.
    // A world matrix with a negative determinant (a mirroring scale) turns every triangle's
    // winding over, so mirrored instances are drawn with the other winding in front.
    static void SetFrontFace(bool clockwise);

    // Counted draws of indexed triangles (32-bit indices) and non-indexed triangles.
    static void DrawIndexed(std::uint32_t indexCount, std::uint32_t firstIndex = 0);
    static void DrawIndexedInstanced(std::uint32_t indexCount, std::uint32_t instances);
    static void DrawTriangles(std::uint32_t first, std::uint32_t vertexCount);
    // For code outside the renderer that issues its own glDraw* (the UI batches): counts one call.
    static void CountExternalDraw(std::uint32_t triangles);

    static void BeginFrame();
    static const DrawStats& Current();
    static const DrawStats& LastFrame();
};

}  // namespace Engine::Gl
