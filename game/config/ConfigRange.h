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

// A number as the messages show it: a float with the fewest digits that read back as it.
template <class T>
std::string Shown(T value) {
    if constexpr (std::is_same_v<T, float>)
        return Engine::Json::WriteFloat(value).dump();
    else
        return Engine::Json::Value(value).dump();
}

// Throws Engine::JsonError(source, pointer) unless min <= value <= max (a NaN never is).
template <class T>
void Check(std::string_view source, const std::string& pointer, T value, T min, T max) {
    if (value >= min && value <= max) return;
    throw Engine::JsonError(source, pointer,
                            "expected " + Shown(min) + " to " + Shown(max) + ", got " + Shown(value));
}

// The same for a number that must lie above its lower end, a rate that may not be zero:
// above < value <= max.
template <class T>
void CheckAbove(std::string_view source, const std::string& pointer, T value, T above, T max) {
    if (value > above && value <= max) return;
    throw Engine::JsonError(
        source, pointer,
        "expected more than " + Shown(above) + " and at most " + Shown(max) + ", got " + Shown(value));
}

}  // namespace Game::Config::Range
