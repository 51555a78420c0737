#pragma once
// A level module: one piece of a level's run (enemy spawning, weapon fire, ...) paired with a
// view component found in the scene. The play state makes each module from its view, injects
// it, initialises it and, at the end of the level, disposes it (GamePlayState::AddModule).
//
//   class EnemyModule : public Game::Level::Module<EnemyModuleView> {
//   public:
//       explicit EnemyModule(EnemyModuleView& view) : Module(view) {}   // uses nothing else
//       void Initialize() override;   // injected by now
//       void Dispose() override;      // undoes Initialize
//   };

#include "game/core/IDisposable.h"
#include "game/core/Injectable.h"

namespace Game::Level {

template <class T = void>
class Module;

// The untyped base the play state keeps in its list.
template <>
class Module<void> : public Injection::Injectable, public ::Core::IDisposable {
public:
    ~Module() override = default;

    virtual void Initialize() = 0;
    void Dispose() override = 0;
};

template <class T>
class Module : public Module<void> {
public:
    explicit Module(T& view) : _view(&view) {}

    T* View() const { return _view; }

protected:
    T* _view;
};

}  // namespace Game::Level
