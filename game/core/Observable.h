#pragma once
// Base of every model a view shows. Models do not notify on their own: change the public fields,
// then call SetChanged() once; every observer's OnObjectChanged runs before SetChanged returns.
//
//   class WeaponModel : public Core::Observable { public: int Level = 0; };
//   model.AddObserver(hud);        // hud implements Core::IObserver
//   model.Level = 2;
//   model.SetChanged();
//
// Observers may add and remove observers while being notified (the listener-list rules: one
// added now is first told on the next SetChanged). The model does not own its observers; an
// observer removes itself before it dies. Copying a model copies its data, never its observers.

#include "game/core/BaseOneListener.h"
#include "game/core/IObservable.h"
#include "game/core/IObserver.h"

#include <cstddef>

namespace Core {

class Observable : public IObservable {
public:
    ~Observable() override = default;

    void SetChanged() override;
    void AddObserver(IObserver& observer) override;
    void RemoveObserver(IObserver& observer) override;

    // Marks the model as not changed; tells nobody.
    void Commit() { _isChanged = false; }
    void SetChangedAndCommit();
    // Drops every observer (a notification in progress ends), then OnObserversChanged(0).
    void Clear();

    // Whether SetChanged ran since the last Commit.
    bool IsChanged() const { return _isChanged; }
    int ObserverCount() const { return _observers.Count(); }
    bool HasObserver(IObserver& observer) const { return _observers.Contains(&observer); }

protected:
    Observable() = default;
    Observable(const Observable&) : IObservable() {}
    Observable& operator=(const Observable&) { return *this; }

    // Slots of the observer list, empty ones included (they exist only during a notification).
    std::size_t ObserverSlotCount() const { return _observers.SlotCount(); }

    // Called with the new number of observers after one was added or removed.
    virtual void OnObserversChanged(int count) { (void)count; }

private:
    class ObserverList : public ::Game::Core::BaseOneListener<IObserver*> {
    public:
        void Notify(IObservable& observable) {
            RaiseWith([&](IObserver* observer) { observer->OnObjectChanged(observable); });
        }
    };

    ObserverList _observers;
    bool _isChanged = false;
};

}  // namespace Core

namespace Game::Core {
using ::Core::Observable;
}
