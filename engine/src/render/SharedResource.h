#pragma once
// A resource made on first use and shared by every user until RenderCaches::Release empties
// its slot. Private to engine_render.

#include <functional>
#include <memory>

namespace Engine::Detail {

// Called once per filled slot: Release runs `empty` and forgets it.
void OnRenderCachesRelease(std::function<void()> empty);

// `slot` must live as long as the program (a function-local static).
template <class T, class Make>
const std::shared_ptr<T>& SharedResource(std::shared_ptr<T>& slot, Make&& make) {
    if (!slot) {
        slot = make();
        OnRenderCachesRelease([&slot] { slot.reset(); });
    }
    return slot;
}

}  // namespace Engine::Detail
