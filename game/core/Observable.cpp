/*
 * Tells observers of model changes and reports list changes through OnObserversChanged, which
 * Clear calls even when the list was already empty.
 */
#include "game/core/Observable.h"

namespace Core {

void Observable::SetChanged() {
    // Set first, so observers see IsChanged() true.
    _isChanged = true;
    _observers.Notify(*this);
}

void Observable::SetChangedAndCommit() {
    SetChanged();
    _isChanged = false;
}

void Observable::AddObserver(IObserver& observer) {
    if (_observers.Add(&observer)) OnObserversChanged(_observers.Count());
}

void Observable::RemoveObserver(IObserver& observer) {
    if (_observers.Remove(&observer)) OnObserversChanged(_observers.Count());
}

void Observable::Clear() {
    _observers.RemoveAll();
    OnObserversChanged(0);
}

}  // namespace Core
