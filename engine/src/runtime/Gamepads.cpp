// Game controllers into Input.

#include "Gamepads.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>

#include "engine/base/Log.h"
#include "engine/runtime/Input.h"

namespace Engine {

namespace {

// GamepadButton's order.
constexpr std::array<SDL_GameControllerButton, kGamepadButtonCount> kSdlButtons = {
    SDL_CONTROLLER_BUTTON_A,
    SDL_CONTROLLER_BUTTON_B,
    SDL_CONTROLLER_BUTTON_X,
    SDL_CONTROLLER_BUTTON_Y,
    SDL_CONTROLLER_BUTTON_BACK,
    SDL_CONTROLLER_BUTTON_GUIDE,
    SDL_CONTROLLER_BUTTON_START,
    SDL_CONTROLLER_BUTTON_LEFTSTICK,
    SDL_CONTROLLER_BUTTON_RIGHTSTICK,
    SDL_CONTROLLER_BUTTON_LEFTSHOULDER,
    SDL_CONTROLLER_BUTTON_RIGHTSHOULDER,
    SDL_CONTROLLER_BUTTON_DPAD_UP,
    SDL_CONTROLLER_BUTTON_DPAD_DOWN,
    SDL_CONTROLLER_BUTTON_DPAD_LEFT,
    SDL_CONTROLLER_BUTTON_DPAD_RIGHT,
};

// SDL reports -32768 to 32767. Dividing the lowest value by 32767 gives slightly less than -1,
// which the clamp corrects.
float AxisValue(SDL_GameController* c, SDL_GameControllerAxis axis) {
    return std::clamp(static_cast<float>(SDL_GameControllerGetAxis(c, axis)) / 32767.0f, -1.0f, 1.0f);
}

// The instance id stays with a pad while it is connected, whereas a device index can shift when
// other pads come and go.
SDL_JoystickID IdOf(SDL_GameController* c) {
    return SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(c));
}

}  // namespace

// When the subsystem does not start, the set stays empty and installs no rumble handler, and Added
// ignores every device.
GamepadSet::GamepadSet(const std::filesystem::path& mappingsFile) {
    _ok = SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0;
    if (!_ok) {
        Log::Warning(std::string("Gamepads disabled: ") + SDL_GetError());
        return;
    }
    std::error_code error;
    // Passing an error code keeps the file test from throwing; a missing file is simply skipped.
    if (!mappingsFile.empty() && std::filesystem::is_regular_file(mappingsFile, error)) {
        _mappingsAdded = SDL_GameControllerAddMappingsFromFile(mappingsFile.string().c_str());
        if (_mappingsAdded < 0)
            Log::Warning(mappingsFile.string() + ": gamepad mappings not read: " + SDL_GetError());
        else
            Log::Info(mappingsFile.string() + ": " + std::to_string(_mappingsAdded) +
                      " gamepad mappings added");
    }
    // The handler captures this object's address, so it must be taken out before the object dies,
    // which the destructor does first.
    Input::SetRumbleHandler(
        [this](const RumblePulse& pulse) { return Rumble(pulse.Low, pulse.High, pulse.Seconds); });
}

GamepadSet::~GamepadSet() {
    Input::SetRumbleHandler(nullptr);
    // The pads are closed while SDL's subsystem is still running; it is shut down last, and only
    // if it was started here.
    for (SDL_GameController* c : _controllers) SDL_GameControllerClose(c);
    _controllers.clear();
    Input::DeviceGamepadCount(0);
    if (_ok) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

bool GamepadSet::HandleEvent(const SDL_Event& e) {
    switch (e.type) {
        case SDL_CONTROLLERDEVICEADDED:
            // For an added pad, which is a device index; in the removed event below it is an
            // instance id. Hence the different parameters of Added and Removed.
            Added(e.cdevice.which);
            return true;
        case SDL_CONTROLLERDEVICEREMOVED:
            Removed(e.cdevice.which);
            return true;
        case SDL_CONTROLLERAXISMOTION:
            // Only a pull beyond about a quarter of the range (8000 / 32767 is 0.24) makes this
            // the pad that rumbles, so slight stick drift cannot take that over. Smaller motion
            // still reaches Input through Refresh.
            if (std::abs(e.caxis.value) > 8000) _lastUsed = e.caxis.which;
            Refresh();
            return true;
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP:
            _lastUsed = e.cbutton.which;
            Refresh();
            return true;
        default:
            return false;
    }
}

void GamepadSet::Added(int deviceIndex) {
    // SDL also lists joysticks without a controller mapping; those are ignored.
    if (!_ok || !SDL_IsGameController(deviceIndex)) return;
    SDL_GameController* c = SDL_GameControllerOpen(deviceIndex);
    if (!c) {
        Log::Warning(std::string("Gamepad not opened: ") + SDL_GetError());
        return;
    }
    // SDL reports a pad once per open; a second report of one already open closes the extra.
    if (std::any_of(_controllers.begin(), _controllers.end(), [&](auto* o) { return IdOf(o) == IdOf(c); })) {
        SDL_GameControllerClose(c);
        return;
    }
    _controllers.push_back(c);
    // The first pad gets the rumble before anyone has touched a button. Later ones take it over
    // only by being used.
    if (_lastUsed < 0) _lastUsed = IdOf(c);
    const char* name = SDL_GameControllerName(c);
    Log::Info(std::string("Gamepad connected: ") + (name ? name : "?"));
    Refresh();
}

void GamepadSet::Removed(SDL_JoystickID id) {
    std::erase_if(_controllers, [id](SDL_GameController* c) {
        if (IdOf(c) != id) return false;
        Log::Info("Gamepad disconnected");
        SDL_GameControllerClose(c);
        return true;
    });
    // When the pad used last is pulled, rumble moves to the one connected longest, or to none.
    if (_lastUsed == id) _lastUsed = _controllers.empty() ? -1 : IdOf(_controllers.front());
    Refresh();  // what the pulled pad held goes up
}

// Rebuilds the combined state from all pads instead of applying the single event. If two pads hold
// A and one lets go, A has to stay held, which the event alone does not tell.
void GamepadSet::Refresh() {
    std::array<bool, kGamepadButtonCount> held{};
    std::array<float, kGamepadTriggerCount> triggers{};
    glm::vec2 stick(0.0f);
    for (SDL_GameController* c : _controllers) {
        for (int b = 0; b < kGamepadButtonCount; ++b)
            held[b] = held[b] || SDL_GameControllerGetButton(c, kSdlButtons[b]) != 0;
        triggers[0] = std::max(triggers[0], AxisValue(c, SDL_CONTROLLER_AXIS_TRIGGERLEFT));
        triggers[1] = std::max(triggers[1], AxisValue(c, SDL_CONTROLLER_AXIS_TRIGGERRIGHT));
        const glm::vec2 s(AxisValue(c, SDL_CONTROLLER_AXIS_LEFTX),
                          -AxisValue(c, SDL_CONTROLLER_AXIS_LEFTY));  // SDL's y points down
        // Compares the larger component of each stick and takes the winner whole, so two pads
        // never blend. Of (0.5, 0.1) and (-0.3, -0.8) the second wins, as 0.8 beats 0.5; on a tie
        // the earlier pad stays.
        if (std::max(std::abs(s.x), std::abs(s.y)) > std::max(std::abs(stick.x), std::abs(stick.y)))
            stick = s;
    }
    for (int b = 0; b < kGamepadButtonCount; ++b)
        Input::DevicePadButton(static_cast<GamepadButton>(b), held[b]);
    Input::DevicePadTrigger(GamepadTrigger::Left, triggers[0]);
    Input::DevicePadTrigger(GamepadTrigger::Right, triggers[1]);
    Input::DeviceStick(stick);
    Input::DeviceGamepadCount(Count());
}

// False when the pad used last is not open or SDL refuses the rumble.
bool GamepadSet::Rumble(float low, float high, float seconds) {
    auto it = std::find_if(_controllers.begin(), _controllers.end(),
                           [this](SDL_GameController* c) { return IdOf(c) == _lastUsed; });
    if (it == _controllers.end()) return false;
    // Expects 0 to 1, which Input::Rumble ensures before it calls the handler: 1 becomes 65535,
    // the top of SDL's range.
    auto strength = [](float v) { return static_cast<Uint16>(std::lround(v * 65535.0f)); };
    // SDL wants milliseconds: 0.25 seconds becomes 250.
    const auto ms = static_cast<Uint32>(std::lround(seconds * 1000.0f));
    return SDL_GameControllerRumble(*it, strength(low), strength(high), ms) == 0;
}

}  // namespace Engine
