#include "engine/scene/World.h"

#include "engine/base/Log.h"
#include "engine/base/MainThread.h"
#include "engine/scene/FreeMemory.h"

#include <algorithm>
#include <exception>
#include <stdexcept>

namespace Engine {

namespace {

// A failing behaviour must not stop the others' frame: log it and go on.
template <class Fn>
void Guarded(Fn&& fn) {
    try {
        fn();
    } catch (const std::exception& error) {
        Log::Exception(error);
    } catch (...) {
        Log::Error("Unknown exception in a behaviour");
    }
}

}  // namespace

World::World() {
    if (s_current) throw std::logic_error("World: another world is running; one Engine::Services at a time");
    s_current = this;
}

World::~World() {
    // The owner ran Reset() while the other services lived; whatever a failing hook left
    // behind is freed here without hooks.
    _shuttingDown = true;
    for (RoutineEntry& entry : _routines)
        if (entry.handle) entry.handle.destroy();
    _routines.clear();
    _scenes.clear();
    if (s_current == this) s_current = nullptr;
}

// --- hook lists ------------------------------------------------------------------------

namespace {
constexpr std::size_t kHookListRoom = 1024;
}  // namespace

std::size_t World::OrderedHooks::Size() const {
    std::size_t size = 0;
    for (const auto& [order, list] : byOrder) size += list.items.size() - list.holes;
    return size;
}

int World::OrderOf(Behaviour& behaviour) {
    if (!behaviour._orderKnown) {
        behaviour._order = behaviour.ExecutionOrder();
        behaviour._orderKnown = true;
    }
    return behaviour._order;
}

void World::AddToList(OrderedHooks& hooks, Behaviour& behaviour, Behaviour::Slot Behaviour::*slot) {
    if (behaviour.*slot != Behaviour::kNotListed) return;
    HookList& list = hooks.byOrder[OrderOf(behaviour)];
    // Room for a level's worth of behaviours from the start: a list that grows mid-level is an
    // allocation in whatever activated the behaviour (a spawn, a shot).
    if (list.items.capacity() == 0) list.items.reserve(kHookListRoom);
    behaviour.*slot = static_cast<Behaviour::Slot>(list.items.size());
    list.items.push_back(&behaviour);
}

void World::RemoveFromList(OrderedHooks& hooks, Behaviour& behaviour, Behaviour::Slot Behaviour::*slot) {
    const std::size_t index = behaviour.*slot;
    if (index == Behaviour::kNotListed) return;
    // Listed means its order was read when it joined.
    HookList& list = hooks.byOrder.find(behaviour._order)->second;
    list.items[index] = nullptr;
    behaviour.*slot = Behaviour::kNotListed;
    ++list.holes;
    // Between passes, close the holes once they are many; a pass closes them at its end.
    if (hooks.iterating == 0 && list.holes > 64 && list.holes * 2 > list.items.size()) Compact(list, slot);
}

void World::Compact(HookList& list, Behaviour::Slot Behaviour::*slot) {
    std::size_t kept = 0;
    for (Behaviour* behaviour : list.items)
        if (behaviour) {
            behaviour->*slot = static_cast<Behaviour::Slot>(kept);
            list.items[kept++] = behaviour;
        }
    list.items.resize(kept);
    list.holes = 0;
}

void World::CompactAll(OrderedHooks& hooks, Behaviour::Slot Behaviour::*slot) {
    for (auto& [order, list] : hooks.byOrder)
        if (list.holes > 0) Compact(list, slot);
}

namespace {

// The first `count` behaviours of one list. One try around the whole loop keeps the common path
// bare; a failure is logged and the pass goes on after it.
template <class Call>
void RunListed(std::vector<Behaviour*>& items, std::size_t count, Call call) {
    std::size_t i = 0;
    while (i < count) {
        try {
            for (; i < count; ++i)
                if (Behaviour* behaviour = items[i]) call(*behaviour);
        } catch (const std::exception& error) {
            Log::Exception(error);
            ++i;
        } catch (...) {
            Log::Error("Unknown exception in a behaviour");
            ++i;
        }
    }
}

}  // namespace

template <class Call>
void World::RunList(OrderedHooks& hooks, Behaviour::Slot Behaviour::*slot, Call call) {
    // Behaviours that join during the pass wait for the next one, also those of an order that
    // is still to come in this pass.
    if (hooks.iterating++ == 0)
        for (auto& entry : hooks.byOrder) entry.second.passEnd = entry.second.items.size();
    for (auto& entry : hooks.byOrder) RunListed(entry.second.items, entry.second.passEnd, call);
    if (--hooks.iterating == 0) CompactAll(hooks, slot);
}

void World::OnBehaviourLive(Behaviour& behaviour) {
    if (!behaviour._started) {
        if (!behaviour._startQueued) {
            behaviour._startQueued = true;
            _pendingStarts.emplace_back(&behaviour);
        }
        return;
    }
    if (!(behaviour._skippedHooks & Behaviour::kUpdate))
        AddToList(_update, behaviour, &Behaviour::_updateSlot);
    if (!(behaviour._skippedHooks & Behaviour::kLateUpdate))
        AddToList(_lateUpdate, behaviour, &Behaviour::_lateUpdateSlot);
    if (!(behaviour._skippedHooks & Behaviour::kFixedUpdate))
        AddToList(_fixedUpdate, behaviour, &Behaviour::_fixedUpdateSlot);
}

void World::OnBehaviourNotLive(Behaviour& behaviour) {
    RemoveFromList(_update, behaviour, &Behaviour::_updateSlot);
    RemoveFromList(_lateUpdate, behaviour, &Behaviour::_lateUpdateSlot);
    RemoveFromList(_fixedUpdate, behaviour, &Behaviour::_fixedUpdateSlot);
}

void World::RunPendingStarts() {
    // Start may enable further behaviours; they start in the same call.
    while (!_pendingStarts.empty()) {
        // The two lists trade buffers, so that queueing starts allocates nothing once both
        // have room for the most that come at once (a pooled body's first activation).
        std::vector<Handle<Behaviour>> batch = std::move(_startBatch);
        batch.clear();
        batch.swap(_pendingStarts);
        // Starts follow the execution order too (lower first, else the order they were queued).
        auto order = [](const Handle<Behaviour>& h) { return h ? OrderOf(*h.Get()) : 0; };
        auto lower = [&order](const Handle<Behaviour>& a, const Handle<Behaviour>& b) {
            return order(a) < order(b);
        };
        if (!std::is_sorted(batch.begin(), batch.end(), lower))
            std::stable_sort(batch.begin(), batch.end(), lower);
        for (const Handle<Behaviour>& handle : batch) {
            Behaviour* behaviour = handle.Get();
            if (!behaviour) continue;
            behaviour->_startQueued = false;
            if (!behaviour->_live || behaviour->_started) continue;  // disabled before it started
            behaviour->_started = true;
            Guarded([&] { behaviour->Start(); });
            if (handle && behaviour->_live) OnBehaviourLive(*behaviour);
        }
        batch.clear();
        _startBatch = std::move(batch);
    }
}

// --- phases ----------------------------------------------------------------------------

void World::RunFixedUpdate() {
    RunPendingStarts();
    RunList(_fixedUpdate, &Behaviour::_fixedUpdateSlot, [](Behaviour& b) { b.FixedUpdate(); });
}

void World::RunUpdate() {
    RunPendingStarts();
    RunList(_update, &Behaviour::_updateSlot, [](Behaviour& b) { b.Update(); });
}

void World::RunLateUpdate() {
    RunList(_lateUpdate, &Behaviour::_lateUpdateSlot, [](Behaviour& b) { b.LateUpdate(); });
}

void World::RunRoutines() {
    // Routines started from here on (by posted work or by other routines) had their first
    // step when they started; their next one is next frame.
    const std::size_t count = _routines.size();
    // Posted work (a scene load or unload) may stop routines; their entries stay until the
    // sweep after the pass, so the indices below hold.
    ++_routineDepth;
    try {
        MainThread::RunPending();
    } catch (...) {
        --_routineDepth;
        throw;
    }
    for (std::size_t i = 0; i < count; ++i) {
        if (_routines[i].stopped) continue;
        const Routine::Handle handle = _routines[i].handle;
        bool finished = true;
        try {
            finished = Routine::Step(handle);
        } catch (const std::exception& error) {
            Log::Exception(error);
        } catch (...) {
            Log::Error("Unknown exception in a routine");
        }
        if (finished) _routines[i].stopped = true;  // index still valid: entries only append
    }
    --_routineDepth;
    SweepRoutines();
}

RoutineId World::AddRoutine(Behaviour& owner, Routine routine) {
    const RoutineId id = ++_lastRoutineId;
    const Routine::Handle handle = routine.Release();
    _routines.push_back({id, &owner, handle, false});
    const std::size_t index = _routines.size() - 1;
    ++_routineDepth;
    bool finished = true;
    try {
        finished = Routine::Step(handle);
    } catch (const std::exception& error) {
        Log::Exception(error);
    } catch (...) {
        Log::Error("Unknown exception in a routine");
    }
    --_routineDepth;
    if (finished) _routines[index].stopped = true;
    SweepRoutines();
    return id;
}

void World::StopRoutines(Behaviour& owner) {
    bool any = false;
    for (RoutineEntry& entry : _routines)
        if (entry.owner == &owner && !entry.stopped) entry.stopped = any = true;
    if (any) SweepRoutines();
}

void World::StopRoutine(Behaviour& owner, RoutineId id) {
    bool any = false;
    for (RoutineEntry& entry : _routines)
        if (entry.id == id && entry.owner == &owner && !entry.stopped) entry.stopped = any = true;
    if (any) SweepRoutines();
}

void World::SweepRoutines() {
    // A routine's frame cannot be freed while any routine runs (it may be the running one).
    if (_routineDepth > 0 || _shuttingDown) return;
    std::vector<Routine::Handle> finished;
    std::erase_if(_routines, [&finished](const RoutineEntry& entry) {
        if (entry.stopped) finished.push_back(entry.handle);
        return entry.stopped;
    });
    // Destroying a frame runs its locals' destructors, which may stop routines in turn.
    for (Routine::Handle handle : finished) handle.destroy();
}

// --- build scopes ----------------------------------------------------------------------

BuildScope::BuildScope() : _exceptions(std::uncaught_exceptions()) { ++World::Get()._buildDepth; }

BuildScope::~BuildScope() noexcept(false) {
    World& world = World::Get();
    if (--world._buildDepth > 0) return;
    std::vector<Handle<GameObject>> created;
    created.swap(world._createdInBuild);
    if (std::uncaught_exceptions() > _exceptions) {
        // The build failed half-way: nothing half-built wakes or stays behind. Its behaviours
        // never woke, so destroying them runs no hook.
        world._pendingAwake.clear();
        for (const Handle<GameObject>& object : created)
            if (object) world.DestroyNow(*object);
        return;
    }
    world.EndBuild();
}

void World::EndBuild() {
    std::exception_ptr first;
    // Awake may build more objects (outside any scope now): they wake on the spot.
    for (std::size_t i = 0; i < _pendingAwake.size(); ++i) {
        Component* component = _pendingAwake[i].Get();
        auto* behaviour = dynamic_cast<Behaviour*>(component);
        if (!behaviour) continue;
        behaviour->_awaitingBuild = false;
        try {
            behaviour->Refresh();
        } catch (...) {
            if (!first) first = std::current_exception();
        }
    }
    _pendingAwake.clear();
    if (first) std::rethrow_exception(first);
}

// --- scenes ----------------------------------------------------------------------------

Scene& World::ActiveScene() {
    if (_building) return *_building;
    if (!_activeScene) {
        for (auto& scene : _scenes)
            if (scene->_loaded) {
                _activeScene = scene.get();
                return *_activeScene;
            }
        _scenes.push_back(std::make_unique<Scene>("Untitled", -1));
        _scenes.back()->_loaded = true;
        _activeScene = _scenes.back().get();
    }
    return *_activeScene;
}

void World::UnloadNow(Scene& scene) {
    auto found =
        std::find_if(_scenes.begin(), _scenes.end(), [&scene](auto& s) { return s.get() == &scene; });
    if (found == _scenes.end()) return;
    _sceneUnloaded.Raise(scene);
    scene._loaded = false;
    // What the hooks below create must not land in the scene being emptied.
    if (_activeScene == &scene) _activeScene = nullptr;
    if (_building == &scene) _building = nullptr;
    // Roots in order; a hook may add roots while this runs, so loop until none is left.
    while (!scene._roots.empty()) DestroyNow(scene._roots.front()->GetGameObject());
    while (!scene._objects.empty()) DestroyNow(*scene._objects.back());
    found = std::find_if(_scenes.begin(), _scenes.end(), [&scene](auto& s) { return s.get() == &scene; });
    std::unique_ptr<Scene> owned = std::move(*found);
    _scenes.erase(found);
    if (_activeScene == &scene) _activeScene = nullptr;
    if (!_activeScene)
        for (auto& loaded : _scenes)
            if (loaded->_loaded) {
                _activeScene = loaded.get();
                break;
            }
    owned.reset();
    FreeMemory::ReturnToSystem();
}

void World::Reset() {
    while (!_scenes.empty()) UnloadNow(*_scenes.front());
    _destroyQueue.clear();
    _pendingStarts.clear();
    _pendingAwake.clear();
    _createdInBuild.clear();
    for (RoutineEntry& entry : _routines) entry.stopped = true;
    SweepRoutines();
    CompactAll(_update, &Behaviour::_updateSlot);
    CompactAll(_lateUpdate, &Behaviour::_lateUpdateSlot);
    CompactAll(_fixedUpdate, &Behaviour::_fixedUpdateSlot);
    MainThread::Clear();
    _buildList.clear();
    _sceneLoaded.Clear();
    _sceneUnloaded.Clear();
    _activeScene = nullptr;
    _building = nullptr;
}

}  // namespace Engine
