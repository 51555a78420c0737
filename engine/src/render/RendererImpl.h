#pragma once
// The renderer's private state: pipelines, per-frame queue, data textures, shadow map, and the
// passes of one camera. Shared by Renderer.cpp (frame flow) and RenderPasses.cpp (passes).

#include "FrameQueue.h"
#include "Shaders.h"
#include "engine/render/Program.h"
#include "engine/render/RenderError.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Renderer.h"
#include "engine/render/VertexLayout.h"

#include <epoxy/gl.h>
#include <glm/geometric.hpp>

#include <algorithm>
#include <array>
#include <memory>
#include <string>

namespace Engine {

namespace Detail {

// Six planes (xyz normal pointing inside, w distance) of a view-projection's clip volume.
using Frustum = std::array<glm::vec4, 6>;

// A clip-space point is inside when -w <= x <= w, and likewise for y and z, so each plane is the
// fourth matrix row plus or minus another row. glm stores columns, which is why the rows are
// gathered first. Dividing by the normal's length turns plane results into real distances, which
// SphereVisible() needs to compare them with a radius.
inline Frustum FrustumOf(const glm::mat4& m) {
    glm::vec4 row[4];
    for (int r = 0; r < 4; ++r) row[r] = glm::vec4(m[0][r], m[1][r], m[2][r], m[3][r]);
    Frustum f = {row[3] + row[0], row[3] - row[0], row[3] + row[1],
                 row[3] - row[1], row[3] + row[2], row[3] - row[2]};
    for (glm::vec4& p : f) p /= glm::length(glm::vec3(p));
    return f;
}

// Rejects a sphere only when it lies wholly behind one plane: at distance -2 a radius of 3 stays
// and a radius of 1 goes. A sphere near a corner may pass although it is outside, which costs a
// draw but loses nothing visible.
inline bool SphereVisible(const Frustum& f, glm::vec3 c, float r) {
    for (const glm::vec4& p : f)
        if (glm::dot(glm::vec3(p), c) + p.w < -r) return false;
    return true;
}

// Uniform locations, looked up once per program rather than per draw. They belong to the program
// they were built from and cannot be shared between variants. The shadow variants compile without
// the lighting uniforms, so those names do not exist there.
struct MeshUniforms {
    int viewProj, lightViewProj, normalBias, palette, albedo, shadowMap, materialColor, sunDirection,
        sunColor, ambientSky, ambientGround, cameraPosition, fogColor, fog, surface, shadowTexel;

    explicit MeshUniforms(const Gl::Program& p)
        : viewProj(p.Uniform("u_ViewProj")),
          lightViewProj(p.Uniform("u_LightViewProj")),
          normalBias(p.Uniform("u_NormalBias")),
          palette(p.Uniform("u_Palette")),
          albedo(p.Uniform("u_Albedo")),
          shadowMap(p.Uniform("u_ShadowMap")),
          materialColor(p.Uniform("u_MaterialColor")),
          sunDirection(p.Uniform("u_SunDirection")),
          sunColor(p.Uniform("u_SunColor")),
          ambientSky(p.Uniform("u_AmbientSky")),
          ambientGround(p.Uniform("u_AmbientGround")),
          cameraPosition(p.Uniform("u_CameraPosition")),
          fogColor(p.Uniform("u_FogColor")),
          fog(p.Uniform("u_Fog")),
          surface(p.Uniform("u_Surface")),
          shadowTexel(p.Uniform("u_ShadowTexel")) {}
};

struct Pipeline {
    std::unique_ptr<Gl::Program> program;
    std::unique_ptr<MeshUniforms> uniforms;
};

// A float texture that grows to hold what a frame puts in it (rows of kTextureWidth texels).
struct DataTexture {
    // Zero until the first Upload(), which creates the texture.
    GLuint name = 0;
    int rows = 0;

    void Upload(const std::vector<glm::vec4>& texels) {
        if (!name) {
            glGenTextures(1, &name);
            glActiveTexture(GL_TEXTURE0 + 15);
            glBindTexture(GL_TEXTURE_2D, name);
            // Without mipmaps the default minifying filter would leave the texture incomplete, and
            // nearest also suits float texels that are fetched one by one.
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
        }
        // Rounds up to whole rows and asks for at least one, so the texture has storage even in a
        // frame without data. With rows of 1024, 1025 texels need 2.
        int needed = std::max(1, int((texels.size() + Shaders::kTextureWidth - 1) / Shaders::kTextureWidth));
        glActiveTexture(GL_TEXTURE0 + 15);  // the scratch unit (see Texture.cpp)
        glBindTexture(GL_TEXTURE_2D, name);
        if (needed > rows) {
            // Reallocating drops the old contents, which is fine because each upload writes the
            // data from the start. Doubling keeps reallocations rare.
            rows = std::max(needed, rows * 2);
            glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA32F, Shaders::kTextureWidth, rows, 0, GL_RGBA, GL_FLOAT,
                         nullptr);
        }
        if (texels.empty()) return;
        // Full rows go up in one call and the remainder in a second, since one rectangle covering
        // both would read past the end of the vector. With rows of 1024, 2500 texels are 2 full
        // rows and 452 texels in row 2.
        const int full = int(texels.size() / Shaders::kTextureWidth);
        if (full > 0)
            glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, Shaders::kTextureWidth, full, GL_RGBA, GL_FLOAT,
                            texels.data());
        const int rest = int(texels.size() % Shaders::kTextureWidth);
        if (rest > 0)
            glTexSubImage2D(GL_TEXTURE_2D, 0, 0, full, rest, 1, GL_RGBA, GL_FLOAT,
                            texels.data() + std::size_t(full) * Shaders::kTextureWidth);
    }
    ~DataTexture() {
        if (name) glDeleteTextures(1, &name);
    }
};

}  // namespace Detail

using namespace Detail;

struct Renderer::Impl {
    GLApi api;
    // Per pass: static, skinned and rigidly skinned meshes.
    struct Pipelines {
        Pipeline Static, Skinned, Rigid;
        // Batches without skinning use Static. A proxy draw treats a skinned batch as rigid, so
        // each vertex follows its first joint only: cheaper, and less exact where several joints
        // share a vertex.
        const Pipeline& For(const Batch& batch, bool proxy) const {
            return !batch.Skinned ? Static : (batch.Rigid || proxy) ? Rigid : Skinned;
        }
    };
    Pipelines lit, shadow;
    std::unique_ptr<Gl::Program> effect;
    Detail::FrameQueue queue;
    std::vector<CameraView> extraViews;
    DataTexture paletteTexture;
    GLuint instanceBuffer = 0;
    std::size_t instanceCapacity = 0;
    std::vector<glm::vec4> instanceTexels;
    GLuint effectVao = 0, effectVbo = 0;
    std::size_t effectCapacity = 0;
    GLuint shadowFbo = 0, shadowDepth = 0;
    int shadowSize = 0;
    Gl::DrawStats lastStats;
    // Mesa's llvmpipe and softpipe, SwiftShader: their threads rasterise only what was flushed,
    // so a frame sent whole is first set up, then shaded, one after the other. Flushing each
    // batch lets them shade it while the next is set up (half the frame time on two threads).
    // A GPU, a tiler above all, is better off with the frame in one go.
    bool flushPerBatch = false;
    // Draw lists of one pass: per batch, the first instance slot and count.
    struct Draw {
        std::uint32_t Batch, First, Count;
    };
    std::vector<Draw> shadowDraws, opaqueDraws, blendedDraws;
    std::vector<std::uint32_t> blendedOrder;
    struct CameraPassHook {
        int Id;
        std::string Name;
        CameraPass Pass;
    };
    std::vector<CameraPassHook> cameraPasses;
    std::int64_t frame = 0;  // of the Render() under way
    // The 3D view below full resolution (see RenderScale.h): the screen's cameras draw into
    // sceneTarget, which the stretch program then spreads over the screen. screenTarget is this
    // frame's choice: the target, or null for the screen itself.
    std::unique_ptr<RenderTexture> sceneTarget;
    const RenderTexture* screenTarget = nullptr;
    glm::ivec2 failedTargetSize{0};  // a target size the driver would not make
    std::unique_ptr<Gl::Program> stretch;
    GLuint stretchVao = 0;

    explicit Impl(GLApi a) : api(a) {
        auto make = [&](const char* name, const char* defines) {
            Pipeline p;
            p.program =
                std::make_unique<Gl::Program>(name, api, Shaders::MeshVertex, Shaders::MeshFragment, defines);
            p.uniforms = std::make_unique<MeshUniforms>(*p.program);
            return p;
        };
        const char* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
        const std::string name = renderer ? renderer : "";
        for (const char* software : {"llvmpipe", "softpipe", "SwiftShader"})
            flushPerBatch = flushPerBatch || name.find(software) != std::string::npos;
        lit.Static = make("mesh", "");
        lit.Skinned = make("skinned mesh", "#define SKINNED\n");
        lit.Rigid = make("rigid skinned mesh", "#define SKINNED\n#define RIGID\n");
        shadow.Static = make("shadow", "#define SHADOW\n");
        shadow.Skinned = make("skinned shadow", "#define SKINNED\n#define SHADOW\n");
        shadow.Rigid = make("rigid skinned shadow", "#define SKINNED\n#define RIGID\n#define SHADOW\n");
        effect = std::make_unique<Gl::Program>("effect", api, Shaders::EffectVertex, Shaders::EffectFragment);
        stretch =
            std::make_unique<Gl::Program>("stretch", api, Shaders::StretchVertex, Shaders::StretchFragment);
        glGenVertexArrays(1, &stretchVao);

        glGenVertexArrays(1, &effectVao);
        glGenBuffers(1, &effectVbo);
        glBindVertexArray(effectVao);
        glBindBuffer(GL_ARRAY_BUFFER, effectVbo);
        using Attribute = Gl::VertexAttribute;
        Gl::SetVertexLayout(sizeof(EffectVertex), {{Attribute::Float, 3, offsetof(EffectVertex, Position)},
                                                   {Attribute::Float, 3, offsetof(EffectVertex, Axis)},
                                                   {Attribute::Float, 2, offsetof(EffectVertex, Offset)},
                                                   {Attribute::UnitBytes, 4, offsetof(EffectVertex, Color)},
                                                   {Attribute::Float, 2, offsetof(EffectVertex, Uv)}});
        glBindVertexArray(0);
        EnsureShadowMap(RenderSettings::ShadowMapSize);
    }

    ~Impl() {
        if (effectVbo) glDeleteBuffers(1, &effectVbo);
        if (effectVao) glDeleteVertexArrays(1, &effectVao);
        if (stretchVao) glDeleteVertexArrays(1, &stretchVao);
        if (instanceBuffer) glDeleteBuffers(1, &instanceBuffer);
        if (shadowDepth) glDeleteTextures(1, &shadowDepth);
        if (shadowFbo) glDeleteFramebuffers(1, &shadowFbo);
    }

    // Makes the shadow map match the wanted size, held between 256 and 4096, so 5000 gives 4096.
    // An unchanged size returns at once, which makes repeated calls cheap. A new size reuses the
    // same texture and framebuffer names and discards the old depth.
    void EnsureShadowMap(int size) {
        size = std::clamp(size, 256, 4096);
        if (size == shadowSize) return;
        if (!shadowDepth) glGenTextures(1, &shadowDepth);
        glActiveTexture(GL_TEXTURE0 + 15);
        glBindTexture(GL_TEXTURE_2D, shadowDepth);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, size, size, 0, GL_DEPTH_COMPONENT,
                     GL_UNSIGNED_INT, nullptr);
        // Together with the compare mode below, linear filtering lets the hardware blend
        // neighbouring comparison results, which softens shadow edges.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        // Sampling returns the result of a depth comparison instead of the depth, as
        // sampler2DShadow in the mesh shader requires.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
        if (!shadowFbo) glGenFramebuffers(1, &shadowFbo);
        glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, shadowDepth, 0);
        // The framebuffer has depth only; with no colour attachment, drawing and reading colour
        // are switched off, as some GL versions otherwise call it incomplete.
        GLenum none = GL_NONE;
        glDrawBuffers(1, &none);
        glReadBuffer(GL_NONE);
        GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
        // Binds the default framebuffer, not the previous one, so a caller has to bind its own
        // target after this call.
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        if (status != GL_FRAMEBUFFER_COMPLETE)
            throw RenderError("Renderer: shadow map of " + std::to_string(size) +
                              " texels is not renderable");
        // Stored only after the check, so a size that failed is tried again on the next call.
        shadowSize = size;
    }

    void RenderCamera(const CameraView& camera, glm::ivec2 screen);
    // Where a camera draws: its render texture, else this frame's screen target (null: the screen).
    const RenderTexture* TargetOf(const CameraView& camera) const {
        return camera.Target ? camera.Target.get() : screenTarget;
    }
    GLuint FramebufferOf(const CameraView& camera) const {
        const RenderTexture* target = TargetOf(camera);
        return target ? GLuint(target->GlFramebuffer()) : 0;
    }
    // The target the screen's cameras draw into at `percent` of `screen` (null at 100 %: the
    // screen itself). Made again when the size changes; dropped at full size.
    const RenderTexture* ScreenTargetFor(glm::ivec2 screen, int percent);
    // Spreads the screen target over the screen (framebuffer 0), linearly filtered.
    void StretchToScreen(glm::ivec2 screen);
    void RunCameraPasses(const CameraView& camera, const glm::mat4& viewProj, glm::ivec2 targetSize,
                         glm::vec4 viewport);
    glm::mat4 FitShadow(const CameraView& camera, const glm::mat4& view, float aspect,
                        float& texelWorld) const;
    void BuildDraws(const Frustum& frustum, std::uint32_t mask, bool shadowPass, std::vector<Draw>& draws);
    void DrawBatches(const Pipelines& pipes, const std::vector<Draw>& draws, bool shadowPass,
                     const glm::mat4& viewProj, const glm::mat4& lightViewProj, float normalBias,
                     const CameraView& camera, bool shadowsOn);
    void DrawEffects(const CameraView& camera, const glm::mat4& viewProj);
};

}  // namespace Engine
