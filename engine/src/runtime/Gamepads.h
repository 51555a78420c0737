#pragma once
// The open game controllers of the windowed backend: SDL's game controller API (its built-in
// mapping database plus an optional gamecontrollerdb.txt), hot-plugged, fed into Input as one
// pad (buttons of all pads add up, the stick and triggers pulled furthest win), and the rumble
// of the pad used last. Needs SDL's events pumped on this thread.

#include <SDL.h>

#include <filesystem>
#include <vector>

namespace Engine {

class GamepadSet {
public:
    // Starts SDL's game controller subsystem (a warning when it cannot) and adds the mappings
    // of `mappingsFile` when it exists. Installs Input's rumble handler while it lives.
    explicit GamepadSet(const std::filesystem::path& mappingsFile = {});
    ~GamepadSet();
    GamepadSet(const GamepadSet&) = delete;
    GamepadSet& operator=(const GamepadSet&) = delete;

    // Takes the controller events (added, removed, buttons, axes); false for any other event.
    bool HandleEvent(const SDL_Event& event);
    int Count() const { return static_cast<int>(_controllers.size()); }
    // Mappings added from the file (0 without one; -1 when it could not be read).
    int MappingsAdded() const { return _mappingsAdded; }

private:
    void Added(int deviceIndex);
    void Removed(SDL_JoystickID id);
    // Reads every open pad's state into Input.
    void Refresh();
    bool Rumble(float low, float high, float seconds);

    bool _ok = false;
    int _mappingsAdded = 0;
    std::vector<SDL_GameController*> _controllers;
    SDL_JoystickID _lastUsed = -1;
};

}  // namespace Engine
