// The passes of one camera: the sun's shadow map, the opaque pass (one instanced draw per
// batch), blended meshes back to front, then effects (one draw per material).

#include "RendererImpl.h"
#include "engine/base/Log.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/RenderScale.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Texture.h"

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include <cmath>
#include <iterator>
#include <limits>
#include <string>
#include <vector>

namespace Engine {

namespace {

// Unit vector along which the light travels. A direction too short to normalise falls back to
// straight down.
glm::vec3 SunDirection() {
    glm::vec3 d = RenderSettings::Sun.Direction;
    return glm::length(d) > 1e-6f ? glm::normalize(d) : glm::vec3(0, -1, 0);
}

void SetVec3(int location, glm::vec3 v) {
    // A location of -1 means the program has no such uniform.
    if (location >= 0) glUniform3f(location, v.x, v.y, v.z);
}

// The part of a frustum slice (corners numbered by bits x, y, z) between two world heights:
// its corners inside the slab and where its edges cross the slab's planes. The whole slice
// when the slab misses it.
std::vector<glm::vec3> ClipToHeights(const glm::vec3 (&corners)[8], glm::vec2 heights) {
    std::vector<glm::vec3> points;
    for (const glm::vec3& c : corners)
        if (c.y >= heights.x && c.y <= heights.y) points.push_back(c);
    for (int a = 0; a < 8; ++a)
        for (int bit = 1; bit < 8; bit <<= 1) {
            // Starts only from the end whose bit is clear, so each of the 12 edges is visited
            // once.
            if (a & bit) continue;
            const glm::vec3 p = corners[a], q = corners[a | bit];
            for (float h : {heights.x, heights.y}) {
                // Both ends on one side, or an end exactly on the plane, give no crossing. What
                // passes has ends strictly on opposite sides, so q.y - p.y below cannot be zero.
                if ((p.y - h) * (q.y - h) >= 0.0f) continue;
                // With p.y = 10, q.y = -10 and h = 0 the factor is -10 / -20 = 0.5, the middle of
                // the edge.
                points.push_back(glm::mix(p, q, (h - p.y) / (q.y - p.y)));
            }
        }
    // Keeps the result from ever being empty; FitShadow divides by its size.
    if (points.empty()) points.assign(std::begin(corners), std::end(corners));
    return points;
}

}  // namespace

// An orthographic box along the sun around the part of the camera's view that gets shadows.
glm::mat4 Renderer::Impl::FitShadow(const CameraView& camera, const glm::mat4& view, float aspect,
                                    float& texelWorld) const {
    // A copy, so shortening the far plane does not touch the camera's own lens.
    Projection slice = camera.Lens;
    // Only a perspective slice is shortened: near 0.5 with a shadow distance of 40 ends at 40.5,
    // or at the lens's own far plane if that is closer. An orthographic lens keeps its full depth.
    if (slice.Kind == ProjectionKind::Perspective)
        slice.Far = std::min(slice.Far, slice.Near + RenderSettings::ShadowDistance);
    // The inverse takes the corners of the clip cube back to world space, with corner numbers in
    // the bit order ClipToHeights expects.
    glm::mat4 inverse = glm::inverse(slice.Matrix(aspect) * view);
    glm::vec3 corners[8];
    for (int i = 0; i < 8; ++i) {
        glm::vec4 p = inverse * glm::vec4((i & 1) ? 1 : -1, (i & 2) ? 1 : -1, (i & 4) ? 1 : -1, 1);
        // A perspective inverse leaves w different from 1, so the division is needed to get a
        // world position.
        corners[i] = glm::vec3(p) / p.w;
    }
    std::vector<glm::vec3> points = ClipToHeights(corners, RenderSettings::ShadowReceiverHeights);
    glm::vec3 centre(0.0f);
    for (glm::vec3 p : points) centre += p / float(points.size());
    glm::vec3 dir = SunDirection();
    // lookAt breaks down when the up vector is parallel to the view direction, so a nearly
    // vertical sun uses the z axis.
    glm::vec3 up = std::abs(dir.y) > 0.99f ? glm::vec3(0, 0, 1) : glm::vec3(0, 1, 0);
    glm::mat4 lightView = glm::lookAt(centre - dir, centre, up);
    glm::vec3 lo(std::numeric_limits<float>::max()), hi(-std::numeric_limits<float>::max());
    for (glm::vec3 c : points) {
        glm::vec3 p = glm::vec3(lightView * glm::vec4(c, 1.0f));
        lo = glm::min(lo, p);
        hi = glm::max(hi, p);
    }
    // Casters between the sun and the slice throw shadows into it.
    lo.z -= 60.0f;
    // Snapping the box to whole texels keeps shadow edges still while the camera moves.
    texelWorld = std::max(hi.x - lo.x, hi.y - lo.y) / float(shadowSize);
    // Zero when all points coincide as seen from the sun; the snapping would then divide by zero.
    if (texelWorld > 0.0f) {
        lo.x = std::floor(lo.x / texelWorld) * texelWorld;
        lo.y = std::floor(lo.y / texelWorld) * texelWorld;
        // The extra texel covers what the floor took off. For a 4 by 2 area, a 4 texel map and
        // lo.x = -1.5, a texel is 1, lo.x becomes -2, the width 4.5, and the side ceil(5.5) = 6.
        // Both axes get the same side, so texels are square.
        float side = std::ceil(std::max(hi.x - lo.x, hi.y - lo.y) / texelWorld + 1.0f) * texelWorld;
        hi.x = lo.x + side;
        hi.y = lo.y + side;
        // The box has grown, so the texel size is worked out again (6 / 4 = 1.5 in that example).
        // RenderCamera derives the normal bias from it.
        texelWorld = side / float(shadowSize);
    }
    return glm::ortho(lo.x, hi.x, lo.y, hi.y, lo.z, hi.z) * lightView;
}

// Appends the visible instances of each batch to instanceTexels and notes each batch's slice as a
// Draw. It never clears instanceTexels, so the shadow and camera passes can share one buffer;
// RenderCamera clears it once per camera.
void Renderer::Impl::BuildDraws(const Frustum& frustum, std::uint32_t mask, bool shadowPass,
                                std::vector<Draw>& draws) {
    const auto& records = queue.Records;
    for (std::uint32_t b = 0; b < queue.Batches.size(); ++b) {
        const Batch& batch = queue.Batches[b];
        if (shadowPass && (batch.Blended || !batch.MaterialPtr->CastShadows)) continue;
        // Counted in instances from the start of the shared buffer, not of this pass. Each
        // instance adds four vec4 below, which kInstanceTexels has to match.
        std::uint32_t first = std::uint32_t(instanceTexels.size() / Shaders::kInstanceTexels);
        for (std::uint32_t index : batch.Records) {
            const InstanceRecord& r = records[index];
            // The layer mask is tested first and is cheaper than the sphere test.
            if (!(r.LayerBit & mask) || !SphereVisible(frustum, r.Center, r.Radius)) continue;
            instanceTexels.insert(instanceTexels.end(), {r.Rows[0], r.Rows[1], r.Rows[2], r.Extra});
        }
        std::uint32_t count = std::uint32_t(instanceTexels.size() / Shaders::kInstanceTexels) - first;
        // A batch with nothing visible gives no draw, so each Draw has at least one instance and
        // its batch at least one record.
        if (count) draws.push_back({b, first, count});
    }
}

// Draws a list made by BuildDraws, one instanced call per entry. The instance buffer must already
// be filled and the palette and shadow textures bound; the target and viewport are the caller's
// choice. In the shadow pass, viewProj is the sun's matrix.
void Renderer::Impl::DrawBatches(const Pipelines& pipes, const std::vector<Draw>& draws, bool shadowPass,
                                 const glm::mat4& viewProj, const glm::mat4& lightViewProj, float normalBias,
                                 const CameraView& camera, bool shadowsOn) {
    const SunLight& sun = RenderSettings::Sun;
    const Pipeline* current = nullptr;
    for (const Draw& d : draws) {
        const Batch& batch = queue.Batches[d.Batch];
        const Material& m = *batch.MaterialPtr;
        // Boxes stand in for the mesh only in the shadow pass, when the material asks for them and
        // the mesh has them. The pipeline, the VAO and the index count below must all follow this
        // one choice.
        const bool proxy = shadowPass && m.ProxyShadows && batch.MeshPtr->HasShadowProxy();
        const Pipeline& pipe = pipes.For(batch, proxy);
        const MeshUniforms& u = *pipe.uniforms;
        // Uniforms stay with their program, so the values shared by the whole pass are set only
        // when the pipeline changes. current starts out null, so each call sets them afresh for
        // its own camera and matrices.
        if (current != &pipe) {
            current = &pipe;
            pipe.program->Use();
            glUniformMatrix4fv(u.viewProj, 1, GL_FALSE, glm::value_ptr(viewProj));
            glUniform1i(u.palette, Shaders::kUnitPalette);
            if (!shadowPass) {
                glUniformMatrix4fv(u.lightViewProj, 1, GL_FALSE, glm::value_ptr(lightViewProj));
                glUniform1f(u.normalBias, normalBias);
                glUniform1i(u.albedo, Shaders::kUnitAlbedo);
                glUniform1i(u.shadowMap, Shaders::kUnitShadow);
                SetVec3(u.sunDirection, -SunDirection());
                // A disabled sun is sent as black, which leaves the ambient colours as they are.
                SetVec3(u.sunColor, sun.Enabled ? sun.Color * sun.Intensity : glm::vec3(0.0f));
                SetVec3(u.ambientSky, RenderSettings::AmbientSky);
                SetVec3(u.ambientGround, RenderSettings::AmbientGround);
                SetVec3(u.cameraPosition, camera.Position);
                SetVec3(u.fogColor, RenderSettings::FogColor);
                // The second component is the switch for shadows: 1 on, 0 off.
                glUniform2f(u.shadowTexel, 1.0f / float(shadowSize), shadowsOn ? 1.0f : 0.0f);
            }
        }
        if (!shadowPass) {
            glUniform4f(u.materialColor, m.Color.r, m.Color.g, m.Color.b, m.Color.a);
            glUniform4f(u.surface, m.Unlit ? 1.0f : 0.0f, m.ReceiveShadows ? 1.0f : 0.0f, m.Emission,
                        sun.ShadowStrength);
            // Fog needs the scene setting, the material and the camera to agree; one of them off
            // sends 0.
            glUniform3f(u.fog, RenderSettings::FogStart, RenderSettings::FogEnd,
                        RenderSettings::FogEnabled && m.Fog && camera.Fog ? 1.0f : 0.0f);
            (m.MainTexture ? *m.MainTexture : *Texture::White()).Bind(Shaders::kUnitAlbedo);
            Gl::Device::SetBlend(m.Blend);
            // Transparent materials are tested against depth but do not write it, so they do not
            // hide what is drawn behind them later.
            Gl::Device::SetDepth(Gl::DepthTest::LessEqual, !m.IsTransparent());
        }
        Gl::Device::SetCull(m.DoubleSided ? Gl::Cull::None : Gl::Cull::Back);
        // Mirrored matrices reverse the winding, so culling would otherwise remove the visible
        // side.
        Gl::Device::SetFrontFace(batch.Mirrored);
        if (proxy)
            batch.MeshPtr->BindShadowProxy();
        else
            batch.MeshPtr->Bind();
        // No base instance in GLES 3.0: the instance attributes point at the batch's slice.
        glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer);
        const std::size_t stride = sizeof(glm::vec4) * Shaders::kInstanceTexels;
        // Locations 6 to 9 follow the mesh's own 0 to 5. The pointers are stored in the VAO bound
        // above, which other batches and passes share, so they are set anew for each draw. With 16
        // byte rows and a stride of 64, a slice starting at instance 10 has its row k = 2 at byte
        // 640 + 32 = 672.
        for (GLuint k = 0; k < 4; ++k) {
            glEnableVertexAttribArray(6 + k);
            glVertexAttribPointer(6 + k, 4, GL_FLOAT, GL_FALSE, GLsizei(stride),
                                  reinterpret_cast<const void*>(d.First * stride + k * sizeof(glm::vec4)));
            // Advances the attribute once per instance instead of once per vertex.
            glVertexAttribDivisor(6 + k, 1);
        }
        const Mesh& mesh = *batch.MeshPtr;
        Gl::Device::DrawIndexedInstanced(proxy ? mesh.ShadowProxyIndexCount() : mesh.IndexCount(), d.Count);
        // A software rasteriser shades a batch on its threads while this one sets up the next.
        if (flushPerBatch) glFlush();
    }
}

// Walks the effect runs in queue order and merges neighbours of the same material into as few
// draws as the culling mask allows. Relies on the effect vertices being uploaded already and the
// camera's target being bound.
void Renderer::Impl::DrawEffects(const CameraView& camera, const glm::mat4& viewProj) {
    const auto& runs = queue.EffectRuns;
    if (runs.empty()) return;
    effect->Use();
    glUniformMatrix4fv(effect->Uniform("u_ViewProj"), 1, GL_FALSE, glm::value_ptr(viewProj));
    SetVec3(effect->Uniform("u_CameraPosition"), camera.Position);
    SetVec3(effect->Uniform("u_CameraRight"), glm::vec3(camera.Rotation[0]));
    SetVec3(effect->Uniform("u_CameraUp"), glm::vec3(camera.Rotation[1]));
    SetVec3(effect->Uniform("u_CameraForward"), glm::vec3(camera.Rotation[2]));
    glUniform1f(effect->Uniform("u_Orthographic"),
                camera.Lens.Kind == ProjectionKind::Orthographic ? 1.0f : 0.0f);
    glUniform1i(effect->Uniform("u_Albedo"), Shaders::kUnitAlbedo);
    SetVec3(effect->Uniform("u_FogColor"), RenderSettings::FogColor);
    glBindVertexArray(effectVao);
    // Effect triangles show from both sides.
    Gl::Device::SetCull(Gl::Cull::None);
    // Runs of one material lie side by side in the buffer; consecutive visible runs are one draw.
    std::size_t i = 0;
    while (i < runs.size()) {
        const Material& m = *runs[i].MaterialPtr;
        glUniform4f(effect->Uniform("u_MaterialColor"), m.Color.r, m.Color.g, m.Color.b, m.Color.a);
        glUniform3f(effect->Uniform("u_Fog"), RenderSettings::FogStart, RenderSettings::FogEnd,
                    RenderSettings::FogEnabled && m.Fog && camera.Fog ? 1.0f : 0.0f);
        (m.MainTexture ? *m.MainTexture : *Texture::White()).Bind(Shaders::kUnitAlbedo);
        // Effects are never drawn opaque; a material set so is alpha blended.
        Gl::Device::SetBlend(m.Blend == Gl::Blend::Opaque ? Gl::Blend::Alpha : m.Blend);
        // Tested against the scene's depth but not written, so effects do not cut each other out.
        Gl::Device::SetDepth(Gl::DepthTest::LessEqual, false);
        std::uint32_t first = 0, count = 0;
        for (; i < runs.size() && runs[i].MaterialPtr == &m; ++i) {
            const EffectRun& run = runs[i];
            // A run hidden from this camera ends the current draw. With runs of 6 vertices at 0, 6
            // and 12 and the middle one hidden, the draws are (0, 6) and (12, 6); with all visible
            // there is a single (0, 18).
            if (!(run.LayerBit & camera.CullingMask)) {
                if (count) Gl::Device::DrawTriangles(first, count);
                count = 0;
                continue;
            }
            if (count == 0) first = run.First;
            // Measured from the first run to the end of this one, which is right only while the
            // runs lie without gaps in the buffer.
            count = run.First + run.Count - first;
        }
        if (count) Gl::Device::DrawTriangles(first, count);
    }
}

// Renders one camera from start to end: fits the shadow box, gathers and uploads all instances,
// draws the shadow map, clears the target, then draws opaque batches, blended batches, effects and
// the camera passes. The frame's queue is only read, so several cameras can share it.
void Renderer::Impl::RenderCamera(const CameraView& camera, glm::ivec2 screen) {
    const RenderTexture* target = TargetOf(camera);
    glm::ivec2 targetSize = target ? glm::ivec2(target->Width(), target->Height()) : screen;
    glm::vec4 vp = camera.PixelViewport(targetSize);
    // Nothing to draw below one pixel; this also keeps the aspect from dividing by zero.
    if (vp.z < 1.0f || vp.w < 1.0f) return;
    const float aspect = vp.z / vp.w;
    const glm::mat4 view = camera.ViewMatrix();
    const glm::mat4 viewProj = camera.Lens.Matrix(aspect) * view;

    // Has to come before FitShadow, which divides by shadowSize.
    EnsureShadowMap(RenderSettings::ShadowMapSize);
    const SunLight& sun = RenderSettings::Sun;
    const bool shadowsOn = camera.Shadows && sun.Enabled && sun.Shadows && sun.Intensity > 0.0f;
    float texelWorld = 0.0f;
    // Stays the identity without shadows; the shader is then told through u.shadowTexel not to use
    // it.
    glm::mat4 lightViewProj(1.0f);
    if (shadowsOn) lightViewProj = FitShadow(camera, view, aspect, texelWorld);

    // Every instance this camera draws, shadow pass first, in one upload.
    instanceTexels.clear();
    shadowDraws.clear();
    opaqueDraws.clear();
    // Culled against the sun's box rather than the camera's view, so a caster outside the picture
    // still throws its shadow into it. An instance that passes both tests is in the buffer twice.
    if (shadowsOn) BuildDraws(FrustumOf(lightViewProj), camera.CullingMask, true, shadowDraws);
    BuildDraws(FrustumOf(viewProj), camera.CullingMask, false, opaqueDraws);
    // Blended batches are drawn apart, far to near (by the nearest instance's distance).
    blendedDraws.clear();
    std::erase_if(opaqueDraws, [&](const Draw& d) {
        if (!queue.Batches[d.Batch].Blended) return false;
        blendedDraws.push_back(d);
        return true;
    });
    if (!blendedDraws.empty()) {
        auto distance = [&](const Draw& d) {
            const auto& r = queue.Records[queue.Batches[d.Batch].Records.front()];
            return glm::distance(r.Center, camera.Position);
        };
        // Stable, so batches at equal distance keep their queue order and do not swap from frame
        // to frame.
        std::stable_sort(blendedDraws.begin(), blendedDraws.end(),
                         [&](const Draw& a, const Draw& b) { return distance(a) > distance(b); });
    }
    if (!instanceBuffer) glGenBuffers(1, &instanceBuffer);
    glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer);
    const std::size_t bytes = instanceTexels.size() * sizeof(glm::vec4);
    // Grows to at least double, so a slowly rising count does not reallocate each time: a capacity
    // of 1000 that needs 1200 becomes 2000. It never shrinks here.
    if (bytes > instanceCapacity) {
        instanceCapacity = std::max(bytes, instanceCapacity * 2);
        glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(instanceCapacity), nullptr, GL_STREAM_DRAW);
    }
    if (bytes) glBufferSubData(GL_ARRAY_BUFFER, 0, GLsizeiptr(bytes), instanceTexels.data());
    // Bound once for both the shadow and the camera pass; DrawBatches only names the unit.
    glActiveTexture(GL_TEXTURE0 + Shaders::kUnitPalette);
    glBindTexture(GL_TEXTURE_2D, paletteTexture.name);

    if (shadowsOn) {
        glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo);
        glViewport(0, 0, shadowSize, shadowSize);
        // Clearing obeys the depth mask, so depth writes must be on before glClear.
        Gl::Device::SetDepth(Gl::DepthTest::LessEqual, true);
        Gl::Device::SetBlend(Gl::Blend::Opaque);
        Gl::Device::SetColorWrite(false);
        glClear(GL_DEPTH_BUFFER_BIT);
        glEnable(GL_POLYGON_OFFSET_FILL);
        // Pushes the stored depth away from the sun, so that lit surfaces do not shadow
        // themselves.
        glPolygonOffset(1.5f, 3.0f);
        DrawBatches(shadow, shadowDraws, true, lightViewProj, lightViewProj, 0.0f, camera, false);
        glDisable(GL_POLYGON_OFFSET_FILL);
        // The colour mask would otherwise stay off for the camera's own draws.
        Gl::Device::SetColorWrite(true);
    }
    // Bound after the shadow pass has finished writing it, and also when shadows are off.
    glActiveTexture(GL_TEXTURE0 + Shaders::kUnitShadow);
    glBindTexture(GL_TEXTURE_2D, shadowDepth);

    glBindFramebuffer(GL_FRAMEBUFFER, FramebufferOf(camera));
    glViewport(GLint(vp.x), GLint(vp.y), GLsizei(vp.z), GLsizei(vp.w));
    if (camera.Clear != ClearFlags::Nothing) {
        // glClear ignores the viewport, so the scissor keeps it from wiping the rest of a shared
        // target.
        glEnable(GL_SCISSOR_TEST);
        glScissor(GLint(vp.x), GLint(vp.y), GLsizei(vp.z), GLsizei(vp.w));
        // An earlier blended or effect draw may have left depth writes off, and the clear would
        // then do nothing to the depth buffer.
        Gl::Device::SetDepth(Gl::DepthTest::LessEqual, true);
        Gl::Device::SetColorWrite(true);
        GLbitfield bits = GL_DEPTH_BUFFER_BIT;
        if (camera.Clear == ClearFlags::ColorAndDepth) {
            glClearColor(camera.ClearColor.r, camera.ClearColor.g, camera.ClearColor.b, camera.ClearColor.a);
            bits |= GL_COLOR_BUFFER_BIT;
        }
        glClear(bits);
        glDisable(GL_SCISSOR_TEST);
    }
    // Opaque batches come first so that their depth hides the blended ones behind them. The normal
    // bias is one and a half shadow texels in world units, or 0 without shadows.
    DrawBatches(lit, opaqueDraws, false, viewProj, lightViewProj, texelWorld * 1.5f, camera, shadowsOn);
    DrawBatches(lit, blendedDraws, false, viewProj, lightViewProj, texelWorld * 1.5f, camera, shadowsOn);
    // Whoever draws next (effects, overlays, other libraries) expects GL's default winding.
    Gl::Device::SetFrontFace(false);
    if (camera.Effects) DrawEffects(camera, viewProj);
    RunCameraPasses(camera, viewProj, targetSize, vp);
}

void Renderer::Impl::RunCameraPasses(const CameraView& camera, const glm::mat4& viewProj,
                                     glm::ivec2 targetSize, glm::vec4 viewport) {
    // A copy: a pass may add or remove passes.
    for (const CameraPassHook& hook : std::vector<CameraPassHook>(cameraPasses)) {
        // A pass that throws a standard exception is logged with its name, and the remaining
        // passes still run. Other exception types go on to the caller.
        try {
            hook.Pass(CameraPassContext{camera, viewProj, targetSize, frame, api});
        } catch (const std::exception& error) {
            Log::Error("Camera pass '" + hook.Name + "' failed: " + error.what());
        }
        // A pass may call GL directly, so Device's record of the state no longer holds. The target
        // and viewport are put back for the next pass, after a failure too.
        Gl::Device::InvalidateState();
        glBindFramebuffer(GL_FRAMEBUFFER, FramebufferOf(camera));
        glViewport(GLint(viewport.x), GLint(viewport.y), GLsizei(viewport.z), GLsizei(viewport.w));
    }
}

// Returns the reduced-size target for the 3D view, or null when the view is to be drawn at full
// size. The target stays owned by sceneTarget, and the pointer holds only until a later call
// replaces or drops it.
const RenderTexture* Renderer::Impl::ScreenTargetFor(glm::ivec2 screen, int percent) {
    if (percent >= RenderScaleController::kMaxPercent || screen.x < 1 || screen.y < 1) {
        sceneTarget.reset();
        return nullptr;
    }
    const glm::ivec2 size = RenderScaleController::ScaledSize(screen, percent);
    // Compared by pixel size, so two percentages that give the same size share the target.
    if (sceneTarget && sceneTarget->Width() == size.x && sceneTarget->Height() == size.y)
        return sceneTarget.get();
    sceneTarget.reset();  // the old one's memory goes before the new one's is taken
    // Only the latest failed size is remembered; a different size is tried again.
    if (size == failedTargetSize) return nullptr;
    try {
        sceneTarget = std::make_unique<RenderTexture>(size.x, size.y, 24);
        sceneTarget->ColorTexture()->DebugName = "3D view at " + std::to_string(percent) + "%";
        Log::Info("3D view drawn at " + std::to_string(size.x) + "x" + std::to_string(size.y) + " (" +
                  std::to_string(percent) + "%)");
    } catch (const RenderError& error) {
        // The view is drawn at full size instead; said once per size, not every frame.
        failedTargetSize = size;
        Log::Error(std::string("Render scale ") + std::to_string(percent) + "%: " + error.what());
    }
    // Null after a failed creation, as sceneTarget was reset before the attempt.
    return sceneTarget.get();
}

// Draws the colour of screenTarget over the whole default framebuffer, so screenTarget must be
// set. Depth, blending and culling are switched off because earlier draws may have left them on,
// and each could spoil the copy.
void Renderer::Impl::StretchToScreen(glm::ivec2 screen) {
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, screen.x, screen.y);
    Gl::Device::SetDepth(Gl::DepthTest::Off, false);
    Gl::Device::SetBlend(Gl::Blend::Opaque);
    Gl::Device::SetCull(Gl::Cull::None);
    Gl::Device::SetColorWrite(true);
    stretch->Use();
    glUniform1i(stretch->Uniform("u_View"), Shaders::kUnitAlbedo);
    screenTarget->ColorTexture()->Bind(Shaders::kUnitAlbedo);
    glBindVertexArray(stretchVao);
    Gl::Device::DrawTriangles(0, 3);
    glBindVertexArray(0);
}

}  // namespace Engine
