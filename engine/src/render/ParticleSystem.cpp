/*
 * Simulates particles on the CPU and turns them into billboards for the renderer. Enabling a
 * component enters it in a shared registry and can start playback. From then on Simulate emits
 * particles from timed bursts and a steady rate, moves and ages them, and Submit appends one
 * billboard per live particle to the renderer's effect vertices. Positions are stored in world
 * space or in the object's own space according to Settings.WorldSpace, and Emit and AppendGeometry
 * both branch on that flag, so they must be changed together.
 */
#include "engine/render/ParticleSystem.h"

#include "Registry.h"
#include "SharedResource.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Transform.h"

#include <glm/common.hpp>
#include <glm/gtc/constants.hpp>
#include <glm/gtc/quaternion.hpp>

#include <algorithm>
#include <cmath>

namespace Engine {

namespace {

Detail::Registry<ParticleSystem> g_systems;
std::uint32_t g_seed = 0x2545f491u;

// A soft round dot: what particles and billboards look like without a texture of their own.
std::shared_ptr<Texture> SoftDot() {
    const int size = 32;
    Image image(size, size);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            // Samples at the pixel centre and maps it to -1..1: column 0 gives -0.96875 and column
            // 16 gives 0.03125, so the dot is symmetric about the middle of the image.
            float dx = (float(x) + 0.5f) / float(size) * 2.0f - 1.0f,
                  dy = (float(y) + 0.5f) / float(size) * 2.0f - 1.0f;
            // Corners lie further than 1 from the centre. Without the clamp, pow would get a
            // negative base there and return NaN.
            float a = std::clamp(1.0f - std::sqrt(dx * dx + dy * dy), 0.0f, 1.0f);
            image.Set(x, y, {255, 255, 255, std::uint8_t(std::pow(a, 1.5f) * 255.0f)});
        }
    auto texture = std::make_shared<Texture>(image);
    texture->DebugName = "soft dot";
    return texture;
}

}  // namespace

const std::shared_ptr<Texture>& ParticleSystem::DefaultTexture() {
    static std::shared_ptr<Texture> texture;
    return Detail::SharedResource(texture, SoftDot);
}

const std::shared_ptr<Material>& ParticleSystem::DefaultMaterial() {
    static std::shared_ptr<Material> material;
    return Detail::SharedResource(material, [] {
        auto m = Material::Create("particle", glm::vec4(1.0f));
        m->Unlit = true;
        m->Blend = Gl::Blend::Additive;
        m->DoubleSided = true;
        m->CastShadows = false;
        return m;
    });
}

// Each construction advances the shared seed, so systems made one after another start from
// different random states.
ParticleSystem::ParticleSystem() : _material(DefaultMaterial()), _rng(g_seed += 0x9e3779b9u) {}

ParticleSystem::ParticleSystem(ParticleSettings settings) : ParticleSystem() {
    Settings = std::move(settings);
}

// Restarts the timeline but leaves live particles alone. Children are called with false because
// Family has already gathered them for this call.
void ParticleSystem::Play(bool withChildren) {
    _playing = true;
    _playTime = 0.0f;
    _emitAccumulator = 0.0f;
    _nextBurst = 0;
    if (withChildren)
        for (ParticleSystem* child : Family())
            if (child != this) child->Play(false);
}

// Refills and returns a member buffer, so the reference shows the result of the latest call. The
// list may contain this system itself, which is why callers compare against this.
const std::vector<ParticleSystem*>& ParticleSystem::Family() {
    GetGameObject().GetComponentsInChildren(_family, true);
    return _family;
}

// Ends emission only: Simulate goes on moving and ageing the particles already in flight until
// they expire.
void ParticleSystem::Stop(bool withChildren) {
    _playing = false;
    if (withChildren)
        for (ParticleSystem* child : Family())
            if (child != this) child->Stop(false);
}

void ParticleSystem::Clear(bool withChildren) {
    _particles.clear();
    if (withChildren)
        for (ParticleSystem* child : Family())
            if (child != this) child->Clear(false);
}

void ParticleSystem::Emit(int count) {
    auto next = [this] {
        // xorshift32: cheap, and each system has its own sequence.
        _rng ^= _rng << 13;
        _rng ^= _rng >> 17;
        _rng ^= _rng << 5;
        // The top 24 bits fit a float exactly, so the result is in [0, 1) and cannot round up to
        // 1.
        return float(_rng >> 8) / float(1u << 24);
    };
    auto range = [&](glm::vec2 r) { return r.x + (r.y - r.x) * next(); };
    const Transform& t = GetTransform();
    // In local mode the transform is left out here, because AppendGeometry applies it at draw
    // time.
    const glm::quat rotation = Settings.WorldSpace ? t.GetRotation() : glm::quat(1, 0, 0, 0);
    const glm::vec3 origin = Settings.WorldSpace ? t.GetPosition() : glm::vec3(0.0f);
    const float cosMax = std::cos(glm::radians(std::clamp(Settings.ConeAngle, 0.0f, 180.0f)));
    for (int i = 0; i < count && int(_particles.size()) < Settings.MaxParticles; ++i) {
        // Picking the cosine evenly spreads directions evenly over the cap around +Z; picking the
        // angle evenly would crowd them at the axis. A ConeAngle of 0 gives cosMax 1 and a
        // straight line, 90 a hemisphere, 180 a full sphere.
        float cosTheta = 1.0f - next() * (1.0f - cosMax);
        float sinTheta = std::sqrt(std::max(0.0f, 1.0f - cosTheta * cosTheta));
        float phi = next() * glm::two_pi<float>();
        glm::vec3 dir = rotation * glm::vec3(sinTheta * std::cos(phi), sinTheta * std::sin(phi), cosTheta);
        glm::vec3 offset(0.0f);
        if (Settings.EmitRadius > 0.0f)
            offset = glm::vec3(next() * 2 - 1, next() * 2 - 1, next() * 2 - 1) * Settings.EmitRadius;
        // The lifetime floor keeps Age / Lifetime in AppendGeometry from dividing by zero.
        _particles.push_back({origin + rotation * offset, dir * range(Settings.Speed), 0.0f,
                              std::max(range(Settings.Lifetime), 1e-3f), range(Settings.Size),
                              next() * 360.0f});
    }
}

void ParticleSystem::Simulate(float dt) {
    dt = std::max(dt, 0.0f);
    if (_playing) {
        // Bursts are consumed in list order, so they must be sorted by Time: a late entry holds
        // back those after it. Testing before _playTime advances lets a burst at time 0 fire on
        // the first step.
        while (_nextBurst < Settings.Bursts.size() && Settings.Bursts[_nextBurst].Time <= _playTime)
            Emit(Settings.Bursts[_nextBurst++].Count);
        if (Settings.RateOverTime > 0.0f) {
            // Carries the fraction between steps. At rate 30 and dt 0.05 the first step collects
            // 1.5, emits 1 and keeps 0.5; the next reaches 2.0 and emits 2.
            _emitAccumulator += Settings.RateOverTime * dt;
            int whole = int(_emitAccumulator);
            _emitAccumulator -= float(whole);
            Emit(whole);
        }
        _playTime += dt;
        if (_playTime >= Settings.Duration) {
            if (Settings.Loop) {
                // Keeps the overshoot so loops don't drift: with Duration 2, a time of 2.1 wraps
                // to 0.1.
                _playTime = std::fmod(_playTime, std::max(Settings.Duration, 1e-3f));
                _nextBurst = 0;
            } else {
                _playing = false;
            }
        }
    }
    // Clamped so that strong drag stops a particle instead of reversing it: Drag 5 with dt 0.25
    // would give -0.25.
    const float keep = std::max(0.0f, 1.0f - Settings.Drag * dt);
    for (Particle& p : _particles) {
        p.Age += dt;
        p.Velocity.y -= Settings.Gravity * dt;
        p.Velocity *= keep;
        p.Position += p.Velocity * dt;
    }
    std::erase_if(_particles, [](const Particle& p) { return p.Age >= p.Lifetime; });
}

std::size_t ParticleSystem::AppendGeometry(std::vector<EffectVertex>& out) const {
    const std::size_t start = out.size();
    const glm::mat4* local = Settings.WorldSpace ? nullptr : &GetTransform().GetLocalToWorldMatrix();
    for (const Particle& p : _particles) {
        float t = p.Age / p.Lifetime;
        // In local mode the object's matrix moves the centre only; its scale does not change the
        // billboard's size.
        float size = p.Size * glm::mix(1.0f, Settings.EndSize, t);
        glm::vec3 position = local ? glm::vec3(*local * glm::vec4(p.Position, 1.0f)) : p.Position;
        EffectGeometry::AppendBillboard(out, position, glm::vec2(size), p.Rotation,
                                        glm::mix(Settings.StartColor, Settings.EndColor, t));
    }
    return out.size() - start;
}

// The list is live. Enabling or disabling a system while walking it can reallocate it or move its
// last entry into a freed slot.
const std::vector<ParticleSystem*>& ParticleSystem::AllEnabled() { return g_systems.Items(); }

void ParticleSystem::OnEnable() {
    g_systems.Add(this);
    if (Settings.PlayOnEnable) Play(false);
}

void ParticleSystem::OnDisable() {
    g_systems.Remove(this);
    _particles.clear();
    _playing = false;
}

void ParticleSystem::Submit(Renderer& renderer) const {
    if (!_material || _particles.empty()) return;
    // The default look needs GL, so its texture is made at the first draw, not at start-up.
    if (_material == DefaultMaterial() && !_material->MainTexture) _material->MainTexture = DefaultTexture();
    auto& out = renderer.BeginEffect();
    // The vertex list may already hold other effects, so the start index is taken before appending
    // to mark where this system's vertices begin.
    std::size_t first = out.size();
    AppendGeometry(out);
    renderer.EndEffect(*_material, first, GetTransform().GetPosition(), GetGameObject().GetLayer());
}

}  // namespace Engine
