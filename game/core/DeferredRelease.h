#pragma once
// Keeps objects alive until the event raise in progress has finished. A handler may end the
// life of the object it belongs to (a state that switches its own machine, a unit's tick that
// kills the character and so replaces its state); the object must then outlive the handler and
// the rest of the raise, which may still hold it. Every listener list and event field opens a
// RaiseScope while it calls its handlers; what is kept is freed when the outermost one closes.
//
//   Game::Core::DeferredRelease::Keep(std::move(oldState));   // freed now when nothing raises
//
// Main thread only.

#include <memory>
#include <utility>
#include <vector>

namespace Game::Core::DeferredRelease {

namespace Detail {
inline int raiseDepth = 0;
inline std::vector<std::shared_ptr<void>> kept;

inline void ReleaseKept() {
    // Swapped out first: a destructor may raise an event and keep something else.
    while (!kept.empty()) {
        std::vector<std::shared_ptr<void>> released;
        released.swap(kept);
        released.clear();
    }
}
}  // namespace Detail

// Whether some event is being raised now.
inline bool Raising() { return Detail::raiseDepth > 0; }

// Frees `object` at the end of the outermost raise in progress, or now when none is.
template <class T>
void Keep(std::unique_ptr<T> object) {
    if (!object) return;
    if (!Raising()) return;  // object goes here
    Detail::kept.push_back(std::shared_ptr<T>(std::move(object)));
}

// Open while handlers are being called.
class RaiseScope {
public:
    RaiseScope() { ++Detail::raiseDepth; }
    ~RaiseScope() {
        if (--Detail::raiseDepth == 0) Detail::ReleaseKept();
    }
    RaiseScope(const RaiseScope&) = delete;
    RaiseScope& operator=(const RaiseScope&) = delete;
};

}  // namespace Game::Core::DeferredRelease
