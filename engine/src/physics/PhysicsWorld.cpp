#include "engine/physics/PhysicsWorld.h"

#include "engine/base/ServiceError.h"

#include "BulletHeap.h"
#include "BulletMath.h"

#include <algorithm>
#include <stdexcept>
#include <vector>

extern btScalar gDeactivationTime;

namespace Engine::Physics {

namespace {

// Broadphase filter: the usual group and mask test, plus "bodies of one non-zero collision
// group never touch" (the limbs of one ragdoll).
struct GroupFilter : btOverlapFilterCallback {
    // Each side's mask must accept the other's group. Then the user index decides: 3 against 3
    // never touches, 3 against 0 or 4 does, and 0 against 0 does, as zero means no group.
    bool needBroadphaseCollision(btBroadphaseProxy* a, btBroadphaseProxy* b) const override {
        if ((a->m_collisionFilterGroup & b->m_collisionFilterMask) == 0 ||
            (b->m_collisionFilterGroup & a->m_collisionFilterMask) == 0)
            return false;
        const auto* oa = static_cast<const btCollisionObject*>(a->m_clientObject);
        const auto* ob = static_cast<const btCollisionObject*>(b->m_clientObject);
        const int ga = oa->getUserIndex();
        return ga == 0 || ga != ob->getUserIndex();
    }
};

// Bullet integrates every simulated body each step, asleep or not; a level strewn with fallen
// ragdolls pays for hundreds of bodies that do not move. This world skips the sleeping ones
// (their velocities are zero: the prediction would only copy their pose).
class SleepAwareWorld final : public btDiscreteDynamicsWorld {
public:
    using btDiscreteDynamicsWorld::btDiscreteDynamicsWorld;

    // Room for every body and joint made, so that bodies and joints entering the world (a
    // ragdoll's, at a death) never grow its arrays. Capacity doubles, as push_back's would.
    void Reserve(int bodies, int joints) {
        // Bodies are counted in both arrays as if they were all in the world and non-static, the
        // most either array can need from them.
        Grow(m_collisionObjects, bodies);
        Grow(m_nonStaticRigidBodies, bodies);
        Grow(m_constraints, joints);
    }

protected:
    template <typename Array>
    static void Grow(Array& array, int wanted) {
        // From capacity 8, asking for 9 reserves 16 and asking for 40 reserves 40. Doubling keeps
        // a long run of CreateBody calls from copying the array each time.
        if (array.capacity() < wanted) array.reserve(std::max(wanted, array.capacity() * 2));
    }

    // Does the same work as Bullet's own version for the bodies that are awake.
    void predictUnconstraintMotion(btScalar timeStep) override {
        for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i) {
            btRigidBody* body = m_nonStaticRigidBodies[i];
            if (body->isStaticOrKinematicObject() || !body->isActive()) continue;
            body->applyDamping(timeStep);
            body->predictIntegratedTransform(timeStep, body->getInterpolationWorldTransform());
        }
    }
};

// A function-local static, so the slot exists by the time anyone asks for it, whatever the order
// of static initialisation.
std::unique_ptr<PhysicsWorld>& MainSlot() {
    static std::unique_ptr<PhysicsWorld> world;
    return world;
}

// The pair cache grows its arrays and hash tables as overlapping pairs reach a new peak, which
// allocates mid-level (a death whose ragdoll parts touch a crowd). It is grown once here to room
// for kReservedPairs: pairs of stand-in proxies are added, then removed, which leaves the room.
constexpr int kReservedPairs = 4096;

void ReservePairs(btOverlappingPairCache& cache) {
    constexpr int kProxies = 92;  // 92 * 91 / 2 = 4186 pairs
    static_assert(kProxies * (kProxies - 1) / 2 >= kReservedPairs);
    std::vector<btBroadphaseProxy> proxies(kProxies);
    for (int i = 0; i < kProxies; ++i) {
        proxies[i].m_uniqueId = i + 1;
        proxies[i].m_collisionFilterGroup = -1;
        proxies[i].m_collisionFilterMask = -1;
    }
    for (int a = 0; a < kProxies; ++a)
        for (int b = a + 1; b < kProxies; ++b) cache.addOverlappingPair(&proxies[a], &proxies[b]);
    for (int a = 0; a < kProxies; ++a)
        for (int b = a + 1; b < kProxies; ++b) cache.removeOverlappingPair(&proxies[a], &proxies[b], nullptr);
}

}  // namespace

PhysicsWorld::PhysicsWorld() {
    BulletHeap::Install();
    static std::uint64_t nextId = 1;
    _id = nextId++;
    _configuration = std::make_unique<btDefaultCollisionConfiguration>();
    _dispatcher = std::make_unique<btCollisionDispatcher>(_configuration.get());
    _broadphase = std::make_unique<btDbvtBroadphase>();
    ReservePairs(*_broadphase->getOverlappingPairCache());
    _solver = std::make_unique<btSequentialImpulseConstraintSolver>();
    _world = std::make_unique<SleepAwareWorld>(_dispatcher.get(), _broadphase.get(), _solver.get(),
                                               _configuration.get());
    _filter = std::make_unique<GroupFilter>();
    _world->getPairCache()->setOverlapFilterCallback(_filter.get());
    _world->setGravity(btVector3(0, -9.81f, 0));
    // Only moving bodies need their bounds refreshed; sleeping crowds of ragdolls cost nothing.
    _world->setForceUpdateAllAabbs(false);
    _world->getSolverInfo().m_numIterations = 8;
    gDeactivationTime = 0.5f;
}

PhysicsWorld::~PhysicsWorld() {
    // Joints first: they refer to bodies.
    _joints.clear();
    // Cleared here by hand while _world is still alive, rather than left to the order in which
    // members are destroyed.
    _bodies.clear();
}

PhysicsWorld& PhysicsWorld::Main() {
    auto& slot = MainSlot();
    if (!slot) [[unlikely]]
        ThrowServiceNotRunning("PhysicsWorld::Main");
    return *slot;
}

bool PhysicsWorld::HasMain() { return MainSlot() != nullptr; }

// Destroys the previous world, if there is one; null leaves no main world, and Main throws from
// then on.
void PhysicsWorld::SetMain(std::unique_ptr<PhysicsWorld> world) { MainSlot() = std::move(world); }

Body& PhysicsWorld::CreateBody(const BodyDesc& desc) {
    _bodies.push_back(std::make_unique<Body>(*this, desc));
    _bodies.back()->_index = _bodies.size() - 1;
    static_cast<SleepAwareWorld&>(*_world).Reserve(static_cast<int>(_bodies.size()),
                                                   static_cast<int>(_joints.size()));
    return *_bodies.back();
}

// Bodies and joints know their place in the lists: a removal swaps the last one into it, so
// that tearing down a level of thousands of ragdoll parts costs each the same.
void PhysicsWorld::DestroyBody(Body& body) {
    if (body._index >= _bodies.size() || _bodies[body._index].get() != &body)
        throw std::invalid_argument("Physics world: the body does not belong to this world");
    if (body._jointCount > 0)
        throw std::logic_error("Physics world: destroy the joints of a body before the body");
    const std::size_t index = body._index;
    std::swap(_bodies[index], _bodies.back());
    _bodies[index]->_index = index;
    _bodies.pop_back();
}

Joint& PhysicsWorld::CreateJoint(const JointDesc& desc) {
    _joints.push_back(std::make_unique<Joint>(*this, desc));
    Joint& joint = *_joints.back();
    joint._index = _joints.size() - 1;
    ++joint.A()._jointCount;
    ++joint.B()._jointCount;
    static_cast<SleepAwareWorld&>(*_world).Reserve(static_cast<int>(_bodies.size()),
                                                   static_cast<int>(_joints.size()));
    return joint;
}

void PhysicsWorld::DestroyJoint(Joint& joint) {
    if (joint._index >= _joints.size() || _joints[joint._index].get() != &joint)
        throw std::invalid_argument("Physics world: the joint does not belong to this world");
    --joint.A()._jointCount;
    --joint.B()._jointCount;
    const std::size_t index = joint._index;
    std::swap(_joints[index], _joints.back());
    _joints[index]->_index = index;
    _joints.pop_back();
}

void PhysicsWorld::Step(float dt) {
    // Zero, negative and NaN steps end here, before any listener runs.
    if (!(dt > 0.0f)) return;
    for (std::size_t i = 0; i < _listeners.size(); ++i) {
        if (_listeners[i].Stage == StepStage::Before) _listeners[i].Fn(dt);
    }
    // Zero substeps makes Bullet advance once by exactly dt, with no leftover time saved for the
    // next call. The caller is the one who keeps the rate fixed.
    _world->stepSimulation(dt, 0, dt);
    // Advanced before the After listeners, so they see the time at the end of the step.
    _time += dt;
    for (std::size_t i = 0; i < _listeners.size(); ++i) {
        if (_listeners[i].Stage == StepStage::After) _listeners[i].Fn(dt);
    }
}

// Listeners of one stage run in the order they were added. The returned id is what
// RemoveStepListener needs.
int PhysicsWorld::AddStepListener(std::function<void(float)> listener, StepStage stage) {
    _listeners.push_back({_nextListener, stage, std::move(listener)});
    return _nextListener++;
}

void PhysicsWorld::RemoveStepListener(int id) {
    // An id that is unknown or already removed matches nothing and is ignored.
    std::erase_if(_listeners, [id](const Listener& l) { return l.Id == id; });
}

void PhysicsWorld::SetGravity(const glm::vec3& gravity) { _world->setGravity(ToBt(gravity)); }

glm::vec3 PhysicsWorld::Gravity() const { return ToGlm(_world->getGravity()); }

void PhysicsWorld::SetSleepDelay(float seconds) { gDeactivationTime = seconds; }

float PhysicsWorld::SleepDelay() const { return gDeactivationTime; }

void PhysicsWorld::SetSolverIterations(int iterations) {
    // Zero or a negative count becomes 1, so contacts and joints are still solved.
    _world->getSolverInfo().m_numIterations = std::max(1, iterations);
}

std::optional<RaycastHit> PhysicsWorld::Raycast(const glm::vec3& from, const glm::vec3& direction,
                                                float maxDistance) const {
    const float len = glm::length(direction);
    // A zero direction has to be refused before the division by its length.
    if (len <= 0.0f || maxDistance <= 0.0f) return std::nullopt;
    const glm::vec3 to = from + direction / len * maxDistance;
    btCollisionWorld::ClosestRayResultCallback result(ToBt(from), ToBt(to));
    _world->rayTest(ToBt(from), ToBt(to), result);
    if (!result.hasHit()) return std::nullopt;
    RaycastHit hit;
    // Relies on each collision object in the world carrying its Body as the user pointer.
    hit.Hit = static_cast<Body*>(result.m_collisionObject->getUserPointer());
    hit.Point = ToGlm(result.m_hitPointWorld);
    hit.Normal = ToGlm(result.m_hitNormalWorld);
    // Bullet reports the hit as a fraction of the ray. As the direction was normalised, direction
    // (0, 0, 2) with maxDistance 10 and a fraction of 0.25 means a distance of 2.5.
    hit.Distance = result.m_closestHitFraction * maxDistance;
    return hit;
}

std::size_t PhysicsWorld::SimulatedObjectCount() const {
    return static_cast<std::size_t>(_world->getNumCollisionObjects());
}

std::size_t PhysicsWorld::AwakeBodyCount() const {
    std::size_t awake = 0;
    for (const auto& body : _bodies) {
        // Static and kinematic bodies are left out, so this counts what the simulation itself is
        // moving.
        if (body->Type() == BodyType::Dynamic && !body->IsSleeping()) ++awake;
    }
    return awake;
}

}  // namespace Engine::Physics
