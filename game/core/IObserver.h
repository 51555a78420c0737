#pragma once
// A view of a model: told synchronously whenever the model's owner calls SetChanged.

namespace Core {

class IObservable;

class IObserver {
public:
    virtual ~IObserver() = default;
    virtual void OnObjectChanged(IObservable& observable) = 0;
};

}  // namespace Core

namespace Game::Core {
using ::Core::IObserver;
}
