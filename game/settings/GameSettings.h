#pragma once
// The player's settings: language, music and effects volume, frame-rate cap, the 3D view's render
// scale, screen shake, the gamepad's rumble and the frame-rate overlay. Kept in a store file of their own
// beside the progress, so that a progress reset (which deletes every progress key) keeps them.
//
//   Game::Settings::GameSettings& settings = Game::Settings::GameSettings::Get();
//   settings.SetMusicVolume(0.5f);     // stored and saved at once, then Changed() is raised
//   settings.Apply();                  // volumes, frame cap and language onto the engine
//
// Values read back clamped to what the game offers (volumes 0..1, cap 30 or 60, render scale
// automatic or 50..100 % in steps of 10). Main thread only.

#include "engine/base/CallbackList.h"

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

namespace Engine {
class KeyValueStore;
}
namespace Game {
class GameServices;
}

namespace Game::Settings {

class GameSettings {
public:
    static constexpr const char* kFileName = "settings.sqlite3";
    static constexpr int kFrameRateCaps[] = {30, 60};
    // The render scale's choices, in the order the settings screen lists them: automatic (0),
    // then fixed percentages of the window's resolution.
    static constexpr int kAutomaticRenderScale = 0;
    static constexpr int kRenderScales[] = {kAutomaticRenderScale, 50, 60, 70, 80, 90, 100};

    // Settings kept in `file` (created when absent).
    explicit GameSettings(const std::filesystem::path& file);
    virtual ~GameSettings();
    GameSettings(const GameSettings&) = delete;
    GameSettings& operator=(const GameSettings&) = delete;

    // The settings of the running Game::GameServices (game/GameServices.h): those of the data
    // folder, Engine::Storage::DataDirectory()/settings.sqlite3, opened on first use. Throws
    // Engine::ServiceNotRunning while no game services run.
    static GameSettings& Get();

    // The chosen locale's code; none until the player picks a language.
    std::optional<std::string> Language() const;
    void SetLanguage(const std::string& code);
    float MusicVolume() const;
    void SetMusicVolume(float volume);
    float EffectsVolume() const;
    void SetEffectsVolume(float volume);
    // Frames per second: 30 or 60.
    int FrameRateCap() const;
    void SetFrameRateCap(int framesPerSecond);
    // The 3D view's resolution: kAutomaticRenderScale (the default) or a percentage; a value
    // between the choices reads as the nearest one.
    int RenderScale() const;
    void SetRenderScale(int percent);
    bool ScreenShake() const;
    void SetScreenShake(bool on);
    // The gamepad vibrates on hits and kills (on by default).
    bool Rumble() const;
    void SetRumble(bool on);
    bool ShowFps() const;
    void SetShowFps(bool on);
    // Numbers of the damage dealt rise over hit zombies (off by default).
    bool DamageNumbers() const;
    void SetDamageNumbers(bool on);
    // How many steps of the first level's teaching hints the player has done (0 on a new
    // install; an install that saw the old single walk-and-shoot hint counts its two steps).
    int FirstLevelHintSteps() const;
    void SetFirstLevelHintSteps(int steps);

    // Volumes onto the audio groups, the cap onto the application, the render scale onto the
    // renderer, a chosen language onto the localisation service.
    void Apply() const;
    // Raised after any setter stored a change.
    Engine::CallbackList<>& Changed() { return _changed; }

    const std::filesystem::path& Path() const;

private:
    friend class Game::GameServices;
    // The running owner's way to its settings; set and cleared by it.
    static inline GameSettings& (*s_open)() = nullptr;

    void Saved();

    std::unique_ptr<Engine::KeyValueStore> _store;
    Engine::CallbackList<> _changed;
};

}  // namespace Game::Settings
