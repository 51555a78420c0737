#pragma once
// One state of a StateManager: Initialize is its entry action, Dispose its exit action, and the
// two undo each other. States receive their dependencies through injection points (Inject.h)
// before they become current.

#include "game/core/IDisposable.h"
#include "game/core/Injectable.h"

namespace Game::Core {

class State : public Injection::Injectable, public ::Core::IDisposable {
public:
    State() = default;
    ~State() override = default;

    virtual void Initialize() = 0;
    void Dispose() override = 0;
};

}  // namespace Game::Core
