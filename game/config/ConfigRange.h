#pragma once
// The ranges of the configuration's numbers: a value a game cannot use (a reward that would
// overflow the cash, a sub-enemy swarm that takes all memory, a negative speed) is a content
// error naming the file and the member, found when the file loads.

#include "engine/storage/JsonRecord.h"

#include <string>
#include <string_view>
#include <type_traits>

namespace Game::Config::Range {

// Cash and kill counts saturate at the largest int (game/domain/Counters.h); starting cash,
// prices and rewards stay well under it.
inline constexpr int kMaxCash = 1'000'000'000;
inline constexpr int kMaxPrice = 100'000'000;
inline constexpr int kMaxReward = 1'000'000;
inline constexpr int kMaxHealth = 1'000'000;

// Throws Engine::JsonError(source, pointer) unless min <= value <= max (a NaN never is).
template <class T>
void Check(std::string_view source, const std::string& pointer, T value, T min, T max) {
    if (value >= min && value <= max) return;
    auto text = [](T v) {
        if constexpr (std::is_same_v<T, float>)
            return Engine::Json::WriteFloat(v).dump();
        else
            return Engine::Json::Value(v).dump();
    };
    throw Engine::JsonError(source, pointer,
                            "expected " + text(min) + " to " + text(max) + ", got " + text(value));
}

}  // namespace Game::Config::Range
