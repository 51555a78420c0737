#pragma once
// The subscriber's side of a listener list: add and remove handlers, but not raise. Owners
// return one from their event accessors:
//
//   timer.TICK().Add(Game::Core::MakeDelegate<&EnemyModule::OnTick>(this));
//   timer.TICK().Remove(Game::Core::MakeDelegate<&EnemyModule::OnTick>(this));

#include "game/core/BaseOneListener.h"

namespace Game::Core {

template <class Handler>
class ListenerEvent {
public:
    explicit ListenerEvent(BaseOneListener<Handler>& list) : _list(list) {}

    void Add(const Handler& action) { _list.Add(action); }
    void Remove(const Handler& action) { _list.Remove(action); }
    bool Contains(const Handler& action) const { return _list.Contains(action); }
    int Count() const { return _list.Count(); }

private:
    BaseOneListener<Handler>& _list;
};

}  // namespace Game::Core
