// Gamepad names.

#include "engine/runtime/Gamepad.h"

#include <array>

namespace Engine {

namespace {

// Translates gamepad buttons to and from their names, and triggers from theirs. A button's enum
// value is its index in this table, so the entries must stay in GamepadButton's order.
constexpr std::array<std::string_view, kGamepadButtonCount> kButtonNames = {
    "A",
    "B",
    "X",
    "Y",
    "Back",
    "Guide",
    "Start",
    "LeftStick",
    "RightStick",
    "LeftShoulder",
    "RightShoulder",
    "DPadUp",
    "DPadDown",
    "DPadLeft",
    "DPadRight",
};

}  // namespace

// The match is exact, case included: "DPadUp" gives the button with value 11, "dpadup" gives
// nothing.
std::optional<GamepadButton> GamepadButtonFromName(std::string_view name) {
    for (std::size_t i = 0; i < kButtonNames.size(); ++i)
        if (kButtonNames[i] == name) return static_cast<GamepadButton>(i);
    return std::nullopt;
}

// A negative value turns into a huge index here, so the one range test catches it too.
std::string_view GamepadButtonName(GamepadButton button) {
    const auto i = static_cast<std::size_t>(button);
    return i < kButtonNames.size() ? kButtonNames[i] : std::string_view("?");
}

std::optional<GamepadTrigger> GamepadTriggerFromName(std::string_view name) {
    if (name == "LeftTrigger") return GamepadTrigger::Left;
    if (name == "RightTrigger") return GamepadTrigger::Right;
    return std::nullopt;
}

}  // namespace Engine
