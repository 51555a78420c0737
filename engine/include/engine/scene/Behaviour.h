#pragma once
// A component with a lifecycle, the base of the game's scripts. The world calls, in order:
//   Awake       once, when the object is first active in the hierarchy (even if disabled)
//   OnEnable    each time it becomes active and enabled (at once, inside SetActive/SetEnabled)
//   Start       once, before its first Update or FixedUpdate
//   FixedUpdate / Update / LateUpdate   every fixed step / frame while active and enabled
//   OnDisable   each time it stops being active and enabled (at once)
//   OnDestroy   once, when it is destroyed (after OnDisable), if Awake ran
// Only behaviours that override Update (LateUpdate, FixedUpdate) are kept in the world's dense
// per-frame lists; an override must not call the Behaviour:: version of the hook.
//
// Execution order: a behaviour type that must run before (or after) the others overrides
// ExecutionOrder. Lower orders run first in every per-frame pass (Start, FixedUpdate, Update,
// LateUpdate); equal orders run in the order the behaviours became active. The default is 0.
//
//     class Joystick : public Engine::Behaviour {
//         int ExecutionOrder() const override { return -100; }   // reads input before the game ticks

#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Routine.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace Engine {

class Behaviour : public Component {
public:
    Behaviour() { _hearsActivity = true; }
    // A copy takes the enabled flag; its lifecycle starts anew.
    Behaviour(const Behaviour& other) : Component(other), _enabled(other._enabled) {}
    ~Behaviour() override;

    bool IsEnabled() const { return _enabled; }
    void SetEnabled(bool enabled);
    // Enabled, on an object active in the hierarchy, and awake.
    bool IsActiveAndEnabled() const { return _live; }

    // The order of this behaviour's type in the per-frame passes (lower first, default 0). It
    // is read once, when the behaviour first becomes active, and must not change afterwards.
    virtual int ExecutionOrder() const { return 0; }

    // Runs `routine` up to its first wait now, then one step per frame. Throws
    // std::logic_error naming the object when it is not active in the hierarchy.
    RoutineId StartRoutine(Routine routine);
    void StopRoutine(RoutineId id);
    void StopAllRoutines();

protected:
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void Update();
    virtual void LateUpdate();
    virtual void FixedUpdate();
    virtual void OnDisable() {}
    virtual void OnDestroy() {}

private:
    friend class World;

    void OnAttached() override;
    void OnHierarchyActiveChanged() override;
    void OnComponentDestroy() override;
    // Brings OnEnable/OnDisable in line with the object's activity and the enabled flag.
    void Refresh();

    enum Hook : std::uint8_t { kUpdate = 1, kLateUpdate = 2, kFixedUpdate = 4 };
    // Index in a per-frame list; 32 bits keep the behaviour small, which the update pass feels.
    using Slot = std::uint32_t;
    static constexpr Slot kNotListed = static_cast<Slot>(-1);

    bool _enabled = true;
    bool _awake = false;
    bool _live = false;  // OnEnable ran and OnDisable has not since
    bool _started = false;
    bool _startQueued = false;
    bool _destroyed = false;
    bool _awaitingBuild = false;  // added inside a BuildScope that has not ended yet
    bool _orderKnown = false;
    int _order = 0;                  // ExecutionOrder(), read once
    std::uint8_t _skippedHooks = 0;  // hooks found not overridden
    Slot _updateSlot = kNotListed;
    Slot _lateUpdateSlot = kNotListed;
    Slot _fixedUpdateSlot = kNotListed;
};

}  // namespace Engine
