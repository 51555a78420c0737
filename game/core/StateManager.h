#pragma once
// A machine with one current state of base type T. A switch disposes the old state, logs
// "Change state <Namespace.Class>", initializes the new one and raises CHANGE_STATE.
//
//   Game::Core::StateManager<GameState> machine;
//   injector.Inject(&machine);                                  // gives the machine its _injector
//   machine.SwitchToState<GameInitializeState>();               // one kept instance per type
//   machine.SwitchToState(std::make_unique<GameMenuState>());   // a fresh instance, owned while current
//   machine.CHANGE_STATE().Add(                                 // a handler of void(T*)
//       Game::Core::MakeDelegate<&GameStartBehaviour::OnStateChanged>(this));
//
// Every state is injected with the machine's injector before it becomes current. The name in the
// log line is the state's C++ class name with dots ("Game.States.GameMenuState"); a state
// publishes nothing for it. Ownership: the machine owns the instances it created by type (until
// Dispose) and the fresh instance that is current. A state that is replaced stays alive until the
// outermost switch returns and, when the switch came from an event handler (a state switching
// its own machine from its tick, a hit raised by another unit's tick), until that event's raise
// has finished (DeferredRelease.h). Main thread only.

#include "game/core/DeferredRelease.h"
#include "game/core/IDisposable.h"
#include "game/core/Inject.h"
#include "game/core/InjectionError.h"
#include "game/core/Injector.h"
#include "game/core/ListenerEvent.h"
#include "game/core/Log.h"
#include "game/core/OneListener.h"
#include "game/core/State.h"
#include "game/core/StateFactory.h"
#include "game/core/TypeName.h"

#include <memory>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <typeindex>
#include <unordered_map>
#include <utility>
#include <vector>

namespace Game::Core {

template <class T>
class StateManager : public Injection::Injectable, public ::Core::IDisposable {
    static_assert(std::is_base_of_v<State, T>, "a StateManager holds states");

public:
    using Handler = Delegate<void(T*)>;
    using Event = ListenerEvent<Handler>;

    StateManager() { _statesMap.reserve(kInitialStates); }
    // Destroys the kept states without calling their Dispose; the owner disposes the machine first.
    ~StateManager() override = default;
    StateManager(const StateManager&) = delete;
    StateManager& operator=(const StateManager&) = delete;

    Event CHANGE_STATE() { return Event(_onChangeState); }

    virtual T* Current() const { return _state; }

    // Injects a fresh state and makes it current; it is not kept for type-based switches.
    void SwitchToState(std::unique_ptr<T> state) {
        if (!state) throw std::invalid_argument(MachineName() + ".SwitchToState: the state is null");
        InjectState(*state);
        T* raw = state.get();
        _pendingFresh = std::move(state);
        try {
            SetCurrent(raw);
        } catch (...) {
            _pendingFresh.reset();  // the old state's Dispose failed: the fresh one never became current
            throw;
        }
    }

    // Switches to the instance kept for type, creating it with its parameterless constructor on
    // first use (it must be registered with StateFactory and be a T).
    void SwitchToState(std::type_index type) {
        auto found = _statesMap.find(type);
        if (found == _statesMap.end()) {
            std::unique_ptr<State> created = StateFactory::Create(type);
            T* typed = dynamic_cast<T*>(created.get());
            if (!typed) {
                throw std::invalid_argument(MachineName() + ".SwitchToState: " + Injection::TypeName(type) +
                                            " is not a " + Injection::TypeName(typeid(T)));
            }
            created.release();
            found = _statesMap.emplace(type, std::unique_ptr<T>(typed)).first;
        }
        T* state = found->second.get();
        InjectState(*state);
        SetCurrent(state);
    }

    template <class S>
    void SwitchToState() {
        static_assert(std::is_base_of_v<T, S>, "the state is not of this machine's state type");
        StateFactory::Register<S>();
        SwitchToState(std::type_index(typeid(S)));
    }

    // Disposes the current state and leaves none current, keeping the instances kept by type
    // for the next switches (a machine that is started again re-enters them).
    void Exit() {
        if (_state) _state->Dispose();
        _state = nullptr;
        Retire(std::move(_ownedCurrent));
    }

    // Disposes the current state, forgets it and drops the kept instances. Listeners stay.
    void Dispose() override {
        if (_state) _state->Dispose();
        _state = nullptr;
        Retire(std::move(_ownedCurrent));
        for (auto& [type, state] : _statesMap) Retire(std::move(state));
        _statesMap.clear();
    }

protected:
    // Makes state current: dispose the old one, store, log, initialize, raise CHANGE_STATE with
    // whatever is current after Initialize (a nested switch may have replaced it).
    virtual void SetCurrent(T* state) {
        SwitchScope scope(*this);
        if (_state) _state->Dispose();
        _state = state;
        Retire(std::move(_ownedCurrent));
        if (_pendingFresh && _pendingFresh.get() == state) _ownedCurrent = std::move(_pendingFresh);

        LogChange(state);
        if (_state) _state->Initialize();
        _onChangeState.Invoke(_state);
    }

    Injection::Inject<Injection::Injector> _injector = nullptr;
    INJECTION_POINTS(Injection::Injectable, &StateManager::_injector)

private:
    static constexpr std::size_t kInitialStates = 10;

    // Counts nested switches so that states replaced inside a switch outlive it.
    struct SwitchScope {
        explicit SwitchScope(StateManager& machine) : _machine(machine) { ++_machine._switchDepth; }
        ~SwitchScope() {
            if (--_machine._switchDepth == 0) _machine.ReleaseRetired();
        }
        SwitchScope(const SwitchScope&) = delete;
        SwitchScope& operator=(const SwitchScope&) = delete;
        StateManager& _machine;
    };

    // The line is built in a buffer kept between switches, so that a switch allocates nothing
    // once the longest name was written.
    static void LogChange(const T* state) {
        thread_local std::string line;
        line.assign("Change state ");
        if (state) line += Injection::DottedTypeName(typeid(*state));
        ::Game::Log::Info(line);
    }

    void InjectState(T& state) {
        if (!_injector) {
            throw Injection::InjectionError(MachineName() + ": cannot switch to " +
                                            Injection::TypeName(typeid(state)) +
                                            ": the machine has not been injected (no Injector)");
        }
        _injector->Inject(&state);
    }

    // Dropped states are destroyed at the end of the outermost switch in progress or the next
    // one: one of their operations may still be running (a switch or Dispose from inside a state).
    void Retire(std::unique_ptr<T> state) {
        if (state) _retired.push_back(std::move(state));
    }

    // Frees the dropped states now, or hands them to the raise in progress that may still be
    // running one of their handlers.
    void ReleaseRetired() {
        std::vector<std::unique_ptr<T>> retired;
        retired.swap(_retired);
        for (auto& state : retired) DeferredRelease::Keep(std::move(state));
    }

    static std::string MachineName() { return "StateManager<" + Injection::TypeName(typeid(T)) + ">"; }

    OneListener<T*> _onChangeState;
    std::unordered_map<std::type_index, std::unique_ptr<T>> _statesMap;
    T* _state = nullptr;
    std::unique_ptr<T> _ownedCurrent;
    std::unique_ptr<T> _pendingFresh;
    std::vector<std::unique_ptr<T>> _retired;
    int _switchDepth = 0;
};

}  // namespace Game::Core
