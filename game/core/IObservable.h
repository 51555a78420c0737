#pragma once
// A model that views can observe. Observer identity is object identity.

namespace Core {

class IObserver;

class IObservable {
public:
    virtual ~IObservable() = default;
    virtual void SetChanged() = 0;
    virtual void AddObserver(IObserver& observer) = 0;
    virtual void RemoveObserver(IObserver& observer) = 0;
};

}  // namespace Core

namespace Game::Core {
using ::Core::IObservable;
}
