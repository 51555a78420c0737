#pragma once
// Gamepad buttons and triggers by name, and the rumble pulse. The backend opens every pad SDL's
// game controller API knows (its built-in mappings plus a gamecontrollerdb.txt the player put
// in the data folder), so the names below are positions on a standard pad whatever its make:
// A is the bottom face button, B the right one, X the left one, Y the top one.

#include <optional>
#include <string_view>

namespace Engine {

enum class GamepadButton {
    A,
    B,
    X,
    Y,
    Back,
    Guide,
    Start,
    LeftStick,
    RightStick,
    LeftShoulder,
    RightShoulder,
    DPadUp,
    DPadDown,
    DPadLeft,
    DPadRight,
    Count
};
constexpr int kGamepadButtonCount = static_cast<int>(GamepadButton::Count);

enum class GamepadTrigger { Left, Right, Count };
constexpr int kGamepadTriggerCount = static_cast<int>(GamepadTrigger::Count);

// "A", "LeftShoulder", "DPadUp"... as the enumerators are spelled; nothing for other names.
std::optional<GamepadButton> GamepadButtonFromName(std::string_view name);
std::string_view GamepadButtonName(GamepadButton button);
// "LeftTrigger" or "RightTrigger".
std::optional<GamepadTrigger> GamepadTriggerFromName(std::string_view name);

// A short vibration of the pad that drives the game. Strengths in [0, 1] for the low- and
// high-frequency motors; Seconds in (0, 2].
struct RumblePulse {
    float Low = 0.5f;
    float High = 0.5f;
    float Seconds = 0.15f;
};

}  // namespace Engine
