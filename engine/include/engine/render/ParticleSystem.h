#pragma once
// Short particle effects: bursts and short-lived emitters (a muzzle flash, a blood splash, dust),
// simulated on the CPU and drawn as camera-facing quads in one draw per material. Play() plays
// the system and, by default, every ParticleSystem below it in the object tree, so an effect
// made of several parts starts as one.
//
// Simulation runs at collection time with the frame's game delta. Particles are emitted in a
// cone around the object's forward axis (ConeAngle 180: in every direction) from a sphere of
// EmitRadius, in world space (they stay where they were emitted) unless WorldSpace is false.

#include "engine/render/EffectGeometry.h"
#include "engine/render/Material.h"
#include "engine/scene/Behaviour.h"

#include <glm/vec2.hpp>

#include <cstdint>
#include <memory>
#include <vector>

namespace Engine {

struct ParticleBurst {
    float Time = 0.0f;  // seconds after Play
    int Count = 10;
};

struct ParticleSettings {
    float Duration = 0.2f;  // seconds the system emits
    bool Loop = false;
    glm::vec2 Lifetime{0.2f, 0.4f};  // seconds, uniform in [x, y]
    glm::vec2 Speed{1.0f, 3.0f};     // world units per second
    glm::vec2 Size{0.1f, 0.2f};      // world units
    float EndSize = 0.0f;            // size multiplier at the end of a particle's life
    glm::vec4 StartColor{1.0f};
    glm::vec4 EndColor{1.0f, 1.0f, 1.0f, 0.0f};
    float Gravity = 0.0f;       // world units / s^2 downwards
    float Drag = 0.0f;          // fraction of speed lost per second
    float RateOverTime = 0.0f;  // particles per second while emitting
    std::vector<ParticleBurst> Bursts;
    float ConeAngle = 25.0f;  // degrees from forward
    float EmitRadius = 0.0f;
    bool WorldSpace = true;
    int MaxParticles = 256;
    bool PlayOnEnable = false;
};

class ParticleSystem : public Behaviour {
public:
    ParticleSystem();
    explicit ParticleSystem(ParticleSettings settings);

    ParticleSettings Settings;
    void SetMaterial(std::shared_ptr<Material> material) { _material = std::move(material); }
    const std::shared_ptr<Material>& GetMaterial() const { return _material; }

    // Restarts emission from time 0 (live particles stay). withChildren: also every
    // ParticleSystem below the object in the tree (inactive ones start once activated).
    void Play(bool withChildren = true);
    // Stops emitting; live particles finish their lives.
    void Stop(bool withChildren = true);
    void Clear(bool withChildren = true);
    bool IsPlaying() const { return _playing; }
    // Playing or still showing particles.
    bool IsAlive() const { return _playing || !_particles.empty(); }
    std::size_t GetParticleCount() const { return _particles.size(); }

    // Advances the simulation (the renderer calls it at collection with the game delta).
    void Simulate(float dt);
    std::size_t AppendGeometry(std::vector<EffectVertex>& out) const;

    static const std::vector<ParticleSystem*>& AllEnabled();
    void Submit(class Renderer& renderer) const;

    // Additive, unlit, with DefaultTexture: what a default particle system draws with.
    static const std::shared_ptr<Material>& DefaultMaterial();
    // A soft round dot, for materials of particles and billboards of one's own.
    static const std::shared_ptr<Texture>& DefaultTexture();

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    struct Particle {
        glm::vec3 Position;
        glm::vec3 Velocity;
        float Age;
        float Lifetime;
        float Size;
        float Rotation;
    };
    void Emit(int count);
    // This system and those below it, gathered into _family (a hit's blood plays every time).
    const std::vector<ParticleSystem*>& Family();

    std::vector<Particle> _particles;
    std::vector<ParticleSystem*> _family;
    std::shared_ptr<Material> _material;
    bool _playing = false;
    float _playTime = 0.0f;
    float _emitAccumulator = 0.0f;
    std::size_t _nextBurst = 0;
    std::uint32_t _rng = 0x9e3779b9u;
};

}  // namespace Engine
