#pragma once
// How a class declares its injection points. C++ has no reflection, so a class lists its marked
// fields once; the Injector collects the list per runtime type, inherited points first, caches it,
// and on every Inject assigns each field from the Context by the field's declared type.
//
//   class GamePlayState : public GameState {          // GameState derives from Injectable
//   protected:
//       Injection::Inject<Game::Core::Timer> _timer = nullptr;
//       Injection::Inject<Injection::Context> _context = nullptr;
//       INJECTION_POINTS(GameState, &GamePlayState::_timer, &GamePlayState::_context)
//   };
//
// The first argument is the direct base whose points are inherited (Injection::Injectable for a
// class whose bases have none). Put the macro in a protected or public section. A class that
// derives from an Injectable class and declares nothing inherits its base's points.

#include "game/core/Injectable.h"
#include "game/core/InjectionPoints.h"

namespace Injection {

// The marker of an injection point: a non-owning pointer filled by the Injector.
template <class T>
using Inject = T*;

}  // namespace Injection

#define INJECTION_POINTS(Base, ...)                                                    \
    void CollectInjectionPoints(::Injection::InjectionPoints& points) const override { \
        Base::CollectInjectionPoints(points);                                          \
        points.Add<__VA_ARGS__>();                                                     \
    }
