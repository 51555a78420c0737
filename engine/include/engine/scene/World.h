#pragma once
// The world: the loaded scenes and the per-frame phases of their behaviours. The frame loop
// calls, each frame: RunFixedUpdate (zero or more times), RunUpdate, RunRoutines, RunLateUpdate
// and, after rendering, FlushDestroyed. Tests drive these by hand. Main thread only.
//
// One world runs at a time, owned by Engine::Services (engine/services/Services.h); World::Get()
// throws ServiceNotRunning outside its life.
//
// Enumerating components across the world: ForEach<T>(fn) walks every loaded object; it is
// meant for tools, tests and rare queries. Services with per-frame work (renderers, colliders,
// agents) keep their own lists, filled from their components' OnEnable and left in OnDisable.

#include "engine/base/ServiceError.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Routine.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace Engine {

class TreeCloner;

class World {
public:
    static World& Get() {
        if (!s_current) [[unlikely]]
            ThrowServiceNotRunning("World");
        return *s_current;
    }
    static bool IsRunning() { return s_current != nullptr; }

    World(const World&) = delete;
    World& operator=(const World&) = delete;
    ~World();

    // Starts pending behaviours, then calls FixedUpdate of the active and enabled ones.
    void RunFixedUpdate();
    // Starts pending behaviours (Start before the first Update), then calls Update.
    void RunUpdate();
    // Runs MainThread work posted last frame (scene loads complete here), then one step of
    // every routine started before this call.
    void RunRoutines();
    void RunLateUpdate();
    // Destroys what Destroy() marked this frame: OnDisable, OnDestroy, then the memory.
    // Handles to the destroyed objects read as gone from here on.
    void FlushDestroyed();
    // Everything gone: scenes (objects destroyed with their hooks), routines, pending work,
    // the build list and the SceneLoaded/SceneUnloaded listeners. For restarts; the owner calls
    // it before the other services go, so the hooks still reach them.
    void Reset();

    // Calls fn(T&) for every T on the objects of every loaded scene (active in the hierarchy
    // only unless includeInactive), scenes in load order, objects in their scene's order.
    template <class T, class Fn>
    void ForEach(Fn&& fn, bool includeInactive = false) {
        // Indices, not iterators: fn may create objects.
        for (std::size_t s = 0; s < _scenes.size(); ++s) {
            Scene& scene = *_scenes[s];
            for (std::size_t o = 0; o < scene._objects.size(); ++o) {
                GameObject& object = *scene._objects[o];
                if (!includeInactive && !object.ActiveInHierarchy()) continue;
                for (std::size_t c = 0; c < object._components.size(); ++c)
                    if (T* match = dynamic_cast<T*>(object._components[c].get())) fn(*match);
            }
        }
    }

    std::size_t GetUpdateListSize() const { return _update.Size(); }
    std::size_t GetRoutineCount() const {
        std::size_t count = 0;
        for (const RoutineEntry& entry : _routines) count += entry.stopped ? 0 : 1;
        return count;
    }
    std::size_t GetPendingDestroyCount() const { return _destroyQueue.size(); }

private:
    friend class Services;
    friend class GameObject;
    friend class Transform;
    friend class Behaviour;
    friend class SceneManager;
    friend class TreeCloner;
    friend class BuildScope;
    friend void Destroy(GameObject&);
    friend void Destroy(Component&);
    friend void DestroyImmediate(GameObject&);

    // Only Engine::Services makes one; it becomes World::Get() until destroyed.
    World();

    static inline World* s_current = nullptr;

    // The behaviours of one hook at one execution order, dense. Removal during a pass leaves
    // a hole that is closed (order kept) after the pass.
    struct HookList {
        std::vector<Behaviour*> items;
        std::size_t holes = 0;
        std::size_t passEnd = 0;  // size when the running pass began: later joiners wait
    };
    // One hook's lists by execution order, lowest first. Few orders are in use, and the map
    // keeps each list in place while a pass adds orders.
    struct OrderedHooks {
        std::map<int, HookList> byOrder;
        int iterating = 0;
        std::size_t Size() const;
    };
    void AddToList(OrderedHooks& hooks, Behaviour& behaviour, Behaviour::Slot Behaviour::*slot);
    void RemoveFromList(OrderedHooks& hooks, Behaviour& behaviour, Behaviour::Slot Behaviour::*slot);
    static void Compact(HookList& list, Behaviour::Slot Behaviour::*slot);
    static void CompactAll(OrderedHooks& hooks, Behaviour::Slot Behaviour::*slot);
    template <class Call>
    void RunList(OrderedHooks& hooks, Behaviour::Slot Behaviour::*slot, Call call);
    static int OrderOf(Behaviour& behaviour);

    void OnBehaviourLive(Behaviour& behaviour);
    void OnBehaviourNotLive(Behaviour& behaviour);
    void RunPendingStarts();
    void Awaken(Component& component);
    void EndBuild();

    struct RoutineEntry {
        RoutineId id;
        Behaviour* owner;
        Routine::Handle handle;
        bool stopped;  // freed by the next sweep
    };
    RoutineId AddRoutine(Behaviour& owner, Routine routine);
    void StopRoutines(Behaviour& owner);
    void StopRoutine(Behaviour& owner, RoutineId id);
    void SweepRoutines();

    void DestroyNow(GameObject& object);
    void DestroyComponentNow(Component& component);
    void UnloadNow(Scene& scene);
    void CompleteLoad(int buildIndex, LoadSceneMode mode);
    Scene& ActiveScene();

    struct BuildEntry {
        std::string name;
        SceneBuilder builder;
    };

    std::vector<std::unique_ptr<Scene>> _scenes;  // load order
    Scene* _activeScene = nullptr;
    Scene* _building = nullptr;  // a scene whose builder runs takes every new root object
    std::map<int, BuildEntry> _buildList;
    Signal<Scene&, LoadSceneMode> _sceneLoaded;
    Signal<Scene&> _sceneUnloaded;

    OrderedHooks _update, _lateUpdate, _fixedUpdate;
    std::vector<Handle<Behaviour>> _pendingStarts;
    std::vector<Handle<Behaviour>> _startBatch;  // the starts being run; its room is kept
    std::vector<RoutineEntry> _routines;
    RoutineId _lastRoutineId = 0;
    int _routineDepth = 0;  // > 0 while a routine step runs
    bool _shuttingDown = false;

    int _buildDepth = 0;
    std::vector<Handle<Component>> _pendingAwake;
    std::vector<Handle<GameObject>> _createdInBuild;  // destroyed again when the build fails
    std::vector<Handle<Object>> _destroyQueue;
    std::vector<Handle<GameObject>> _activityScratch;  // see GameObject::ApplyActivityChange
};

// While one is alive, Awake/OnEnable of newly added components wait; when the outermost scope
// ends they run in the order the components were added. Scene builders, prefab factories and
// clones run inside one, so components are configured before they wake. When the outermost
// scope ends by an exception, the objects created inside it are destroyed without hooks.
class BuildScope {
public:
    BuildScope();
    BuildScope(const BuildScope&) = delete;
    BuildScope& operator=(const BuildScope&) = delete;
    ~BuildScope() noexcept(false);

private:
    int _exceptions;
};

}  // namespace Engine
