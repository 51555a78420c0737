#pragma once
// The listener lists of the framework's events: OneListener<> for handlers without arguments
// (the timer's ticks), OneListener<T> for one argument (the state machine's CHANGE_STATE), and so
// on. The owner keeps the list private and hands out a ListenerEvent for Add and Remove.
//
//   Game::Core::OneListener<> _tickListener;
//   _tickListener.Add(Game::Core::MakeDelegate<&EnemyModule::OnTick>(&enemies));
//   _tickListener.Invoke();

#include "game/core/BaseOneListener.h"
#include "game/core/Delegate.h"

namespace Game::Core {

template <class... Args>
class OneListener : public BaseOneListener<Delegate<void(Args...)>> {
public:
    using Handler = Delegate<void(Args...)>;

    void Invoke(const Args&... values) {
        this->RaiseWith([&](const Handler& handler) { handler(values...); });
    }
};

}  // namespace Game::Core
