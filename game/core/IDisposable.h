#pragma once
// Something that undoes what it set up. Context::Dispose disposes every installed object that
// implements it.

namespace Core {

class IDisposable {
public:
    virtual ~IDisposable() = default;
    virtual void Dispose() = 0;
};

}  // namespace Core

// Inside namespace Game, "Core::" names Game::Core; make the interface reachable there too.
namespace Game::Core {
using ::Core::IDisposable;
}
