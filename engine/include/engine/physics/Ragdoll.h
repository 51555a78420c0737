#pragma once
// One ragdoll in a world: a body per part of its definition and the joints between them, made
// once and reused for every death of the unit that owns it. Nothing is allocated per death:
// making a ragdoll also puts aside what Bullet needs while it lies dead, so even its first death
// costs what later ones do.
//
// Animated (the start): the bodies are kinematic with collision off and out of the simulation;
// they cost nothing per step. Simulate(pose) puts every body where the animated bones are, makes
// them simulated and turns the joints on; the owner then copies ReadPose() onto the bones after
// each step. Animate() makes it limp and kinematic again (a unit back from its pool).
//
// Rest: a fallen ragdoll goes to sleep by itself once it is still; one still awake
// ForceSleepAfter() seconds after it started falling is put to sleep by force once none of its
// bodies has moved faster than a twitch (1 m/s) for 0.3 s, so a hard-thrown one is not frozen
// in the air. At rest it lies frozen where it fell: its bodies turn kinematic (still solid for
// what falls on it, but never woken, never part of another body's island, costing nothing per
// step) and its joints go off. So a pile of the dead does not wake as each new one lands on it,
// and later pushes do not move it; Animate() brings it back as ever.

#include "engine/physics/RagdollDefinition.h"

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include <memory>
#include <span>
#include <vector>

namespace Engine::Physics {

class Body;
class Joint;
class PhysicsWorld;
enum class ForceMode;

class Ragdoll {
public:
    Ragdoll(PhysicsWorld& world, std::shared_ptr<const RagdollDefinition> definition);
    ~Ragdoll();
    Ragdoll(const Ragdoll&) = delete;
    Ragdoll& operator=(const Ragdoll&) = delete;

    // boneWorld: the world matrix of every bone of the skeleton (BoneCount long). A mirrored pose
    // (negative determinant, e.g. a model scaled by -1 on X) is handled: the bodies take the
    // mirrored places and the joints the mirrored frames.
    void Simulate(std::span<const glm::mat4> boneWorld);
    void Animate();
    bool IsSimulated() const { return _simulated; }

    // Writes the world matrix of every bone that has a body (others are left untouched).
    void ReadPose(std::span<glm::mat4> boneWorld) const;

    // Applies the force to every part marked Push in the description (or to all parts when
    // none is marked).
    void AddPushForce(const glm::vec3& force, ForceMode mode);

    // Lying frozen (see Rest above), or animated.
    bool IsAtRest() const;
    float SecondsSimulated() const { return _fallTime; }
    void SetForceSleepAfter(float seconds) { _forceSleepAfter = seconds; }
    float ForceSleepAfter() const { return _forceSleepAfter; }

    const RagdollDefinition& Definition() const { return *_definition; }
    std::size_t PartCount() const { return _bodies.size(); }
    Body& PartBody(std::size_t part) const { return *_bodies[part]; }

private:
    struct JointFrames;
    void Warm();
    static void Release(Body& body, const glm::vec3& position, const glm::quat& rotation);
    void AfterStep(float dt);
    void Freeze();
    void ApplyMirror(bool mirrored);

    PhysicsWorld& _world;
    std::shared_ptr<const RagdollDefinition> _definition;
    std::vector<Body*> _bodies;
    std::vector<Joint*> _joints;  // per part; nullptr for the root
    std::vector<JointFrames> _frames;
    // Per part, the inverse of its body's offset from its bone, plain and mirrored (ReadPose).
    std::vector<glm::mat4> _boneFromBody[2];
    std::vector<std::size_t> _heapReserve;  // blocks put aside in Bullet's heap, per size class
    int _listener = 0;
    int _group = 0;
    bool _simulated = false;
    bool _mirrored = false;
    bool _resting = false;  // frozen at rest
    float _fallTime = 0.0f;
    float _calmTime = 0.0f;
    float _forceSleepAfter = 2.0f;
};

}  // namespace Engine::Physics
