#include "engine/scene/Behaviour.h"

#include "engine/scene/World.h"

#include <stdexcept>

namespace Engine {

Behaviour::~Behaviour() {
    // Normally the world has let go already (OnComponentDestroy); this covers objects freed
    // without their hooks (what a failing Reset left to the world's destructor).
    if (!World::IsRunning()) return;
    World& world = World::Get();
    world.OnBehaviourNotLive(*this);
    world.StopRoutines(*this);
}

void Behaviour::SetEnabled(bool enabled) {
    if (_enabled == enabled) return;
    _enabled = enabled;
    Refresh();
}

void Behaviour::OnAttached() {
    World& world = World::Get();
    if (world._buildDepth > 0) {
        _awaitingBuild = true;
        world._pendingAwake.emplace_back(static_cast<Component*>(this));
        return;
    }
    Refresh();
}

void Behaviour::OnHierarchyActiveChanged() {
    // Routines belong to the object's activity, not to the enabled flag.
    if (!GetGameObject().ActiveInHierarchy()) World::Get().StopRoutines(*this);
    Refresh();
}

void Behaviour::OnComponentDestroy() {
    _destroyed = true;
    Refresh();
    World::Get().StopRoutines(*this);
    if (_awake) OnDestroy();
}

void Behaviour::Refresh() {
    if (_awaitingBuild) return;
    const bool active = !_destroyed && GetGameObject().ActiveInHierarchy();
    if (active && !_awake) {
        _awake = true;
        Awake();  // may change activity or the flag; read them again below
    }
    const bool live = _awake && _enabled && !_destroyed && GetGameObject().ActiveInHierarchy();
    if (live == _live) return;
    _live = live;
    World& world = World::Get();
    if (live) {
        world.OnBehaviourLive(*this);
        OnEnable();
    } else {
        world.OnBehaviourNotLive(*this);
        OnDisable();
    }
}

// The base hooks run only for behaviours that do not override them: such a behaviour leaves
// the hook's per-frame list for good after the first call.
void Behaviour::Update() {
    _skippedHooks |= kUpdate;
    World& world = World::Get();
    world.RemoveFromList(world._update, *this, &Behaviour::_updateSlot);
}

void Behaviour::LateUpdate() {
    _skippedHooks |= kLateUpdate;
    World& world = World::Get();
    world.RemoveFromList(world._lateUpdate, *this, &Behaviour::_lateUpdateSlot);
}

void Behaviour::FixedUpdate() {
    _skippedHooks |= kFixedUpdate;
    World& world = World::Get();
    world.RemoveFromList(world._fixedUpdate, *this, &Behaviour::_fixedUpdateSlot);
}

RoutineId Behaviour::StartRoutine(Routine routine) {
    if (!GetGameObject().ActiveInHierarchy() || _destroyed)
        throw std::logic_error("Behaviour::StartRoutine: '" + GetGameObject().GetName() +
                               "' is not active in the hierarchy");
    if (!routine.IsValid()) return 0;
    return World::Get().AddRoutine(*this, std::move(routine));
}

void Behaviour::StopRoutine(RoutineId id) { World::Get().StopRoutine(*this, id); }

void Behaviour::StopAllRoutines() { World::Get().StopRoutines(*this); }

}  // namespace Engine
