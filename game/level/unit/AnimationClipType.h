#pragma once
// The animations a unit plays. The name of each value is also the name of the animator state
// that plays it.

#include <string_view>

namespace Game::Level::Unit {

enum class AnimationClipType { Walk = 0, Attack = 1, Died = 2, Idle = 3 };

// "Walk", "Attack", "Died" or "Idle".
constexpr std::string_view StateName(AnimationClipType type) {
    switch (type) {
        case AnimationClipType::Walk:
            return "Walk";
        case AnimationClipType::Attack:
            return "Attack";
        case AnimationClipType::Died:
            return "Died";
        case AnimationClipType::Idle:
            return "Idle";
    }
    return "Idle";
}

}  // namespace Game::Level::Unit
