/*
 * Keeps the player's choices in a key-value file and hands the ones the engine needs to audio,
 * frame rate, render scale and localization. Each setter writes its value, then calls Saved, which
 * saves the store and notifies listeners; no setter touches the engine itself, so that part is
 * left to Apply. Volumes, frame cap, render scale and hint steps are brought into range both on
 * writing and on reading, because the file may have been edited.
 */
#include "game/settings/GameSettings.h"

#include "engine/audio/Audio.h"
#include "engine/base/ServiceError.h"
#include "engine/render/RenderScale.h"
#include "engine/resources/Localization.h"
#include "engine/runtime/Application.h"
#include "engine/storage/KeyValueStore.h"
#include "game/core/Log.h"

#include <algorithm>
#include <cmath>

namespace Game::Settings {

namespace {
constexpr const char* kLanguage = "Language";
constexpr const char* kMusicVolume = "MusicVolume";
constexpr const char* kEffectsVolume = "EffectsVolume";
constexpr const char* kFrameRateCap = "FrameRateCap";
constexpr const char* kRenderScale = "RenderScale";
constexpr const char* kScreenShake = "ScreenShake";
constexpr const char* kRumble = "Rumble";
constexpr const char* kShowFps = "ShowFps";
constexpr const char* kDamageNumbers = "DamageNumbers";
constexpr const char* kFirstLevelHintSeen = "FirstLevelHintSeen";  // before the hint had steps
constexpr const char* kFirstLevelHintSteps = "FirstLevelHintSteps";
constexpr int kStepsOfTheOldHint = 2;

constexpr float kDefaultMusicVolume = 0.5f;
constexpr float kDefaultEffectsVolume = 1.0f;
constexpr int kDefaultFrameRateCap = 60;

// Automatic stays automatic; anything else is the nearest fixed choice.
int RenderScaleChoice(int percent) {
    return percent == GameSettings::kAutomaticRenderScale
               ? percent
               : Engine::RenderScaleController::NearestStep(percent);
}

// A stored volume that is not a number (an edited file) reads as full, not as NaN.
float ClampVolume(float volume) { return std::isfinite(volume) ? std::clamp(volume, 0.0f, 1.0f) : 1.0f; }
}  // namespace

GameSettings::GameSettings(const std::filesystem::path& file)
    : _store(std::make_unique<Engine::KeyValueStore>(file)) {}

// Defined here, where KeyValueStore is a complete type, as std::unique_ptr needs in order to
// delete it.
GameSettings::~GameSettings() = default;

GameSettings& GameSettings::Get() {
    if (!s_open)
        throw Engine::ServiceNotRunning(
            "Game::Settings::GameSettings: used while no Game::GameServices runs (the launch code "
            "makes one; tests get one from their fixture)");
    return s_open();
}

const std::filesystem::path& GameSettings::Path() const { return _store->Path(); }

// Empty both when no language was stored and when the stored code is unknown; the unknown code
// stays in the store.
std::optional<std::string> GameSettings::Language() const {
    if (!_store->HasKey(kLanguage)) return std::nullopt;
    std::string code = _store->GetString(kLanguage);
    if (!Engine::Localization::FindLocale(code)) return std::nullopt;  // a language we no longer have
    return code;
}

void GameSettings::SetLanguage(const std::string& code) {
    _store->SetString(kLanguage, code);
    Saved();
}

float GameSettings::MusicVolume() const {
    return ClampVolume(_store->GetFloat(kMusicVolume, kDefaultMusicVolume));
}

// Cleaned before storing: 1.7 is saved as 1, -0.2 as 0, and NaN or either infinity as 1.
void GameSettings::SetMusicVolume(float volume) {
    _store->SetFloat(kMusicVolume, ClampVolume(volume));
    Saved();
}

float GameSettings::EffectsVolume() const {
    return ClampVolume(_store->GetFloat(kEffectsVolume, kDefaultEffectsVolume));
}

void GameSettings::SetEffectsVolume(float volume) {
    _store->SetFloat(kEffectsVolume, ClampVolume(volume));
    Saved();
}

int GameSettings::FrameRateCap() const {
    const int stored = _store->GetInt(kFrameRateCap, kDefaultFrameRateCap);
    // Not the nearest cap: everything up to the first cap gives the first, and a value just above
    // it already gives the second.
    return stored <= kFrameRateCaps[0] ? kFrameRateCaps[0] : kFrameRateCaps[1];
}

void GameSettings::SetFrameRateCap(int framesPerSecond) {
    _store->SetInt(kFrameRateCap,
                   framesPerSecond <= kFrameRateCaps[0] ? kFrameRateCaps[0] : kFrameRateCaps[1]);
    Saved();
}

int GameSettings::RenderScale() const {
    return RenderScaleChoice(_store->GetInt(kRenderScale, kAutomaticRenderScale));
}

void GameSettings::SetRenderScale(int percent) {
    _store->SetInt(kRenderScale, RenderScaleChoice(percent));
    Saved();
}

// Switches are stored as 0 or 1, and any other non-zero number reads as on. A missing key means on
// for this one and Rumble, off for ShowFps and DamageNumbers.
bool GameSettings::ScreenShake() const { return _store->GetInt(kScreenShake, 1) != 0; }

void GameSettings::SetScreenShake(bool on) {
    _store->SetInt(kScreenShake, on ? 1 : 0);
    Saved();
}

bool GameSettings::Rumble() const { return _store->GetInt(kRumble, 1) != 0; }

void GameSettings::SetRumble(bool on) {
    _store->SetInt(kRumble, on ? 1 : 0);
    Saved();
}

int GameSettings::FirstLevelHintSteps() const {
    // The old flag only supplies the default for the new key. Old flag set and no new key gives 2;
    // a new key of 1 gives 1 whatever the flag says; neither gives 0.
    const int old = _store->GetInt(kFirstLevelHintSeen, 0) != 0 ? kStepsOfTheOldHint : 0;
    return std::max(_store->GetInt(kFirstLevelHintSteps, old), 0);
}

void GameSettings::SetFirstLevelHintSteps(int steps) {
    _store->SetInt(kFirstLevelHintSteps, std::max(steps, 0));
    Saved();
}

bool GameSettings::ShowFps() const { return _store->GetInt(kShowFps, 0) != 0; }

void GameSettings::SetShowFps(bool on) {
    _store->SetInt(kShowFps, on ? 1 : 0);
    Saved();
}

bool GameSettings::DamageNumbers() const { return _store->GetInt(kDamageNumbers, 0) != 0; }

void GameSettings::SetDamageNumbers(bool on) {
    _store->SetInt(kDamageNumbers, on ? 1 : 0);
    Saved();
}

void GameSettings::Apply() const {
    Engine::Audio::SetGroupVolume(Engine::Audio::AudioGroup::Music, MusicVolume());
    Engine::Audio::SetGroupVolume(Engine::Audio::AudioGroup::Effects, EffectsVolume());
    Engine::Application::SetTargetFrameRate(FrameRateCap());
    Engine::RenderScale::SetSetting(RenderScale());
    // With no usable stored language the current locale is left alone, and one that is already
    // selected is not set again.
    if (std::optional<std::string> code = Language()) {
        Engine::Localization& localization = Engine::Localization::Get();
        if (localization.SelectedLocale().Code != *code) localization.SetSelectedLocale(*code);
    }
}

// Expects the new value to be in the store already. A failed save is only logged: the value is not
// rolled back and listeners are notified all the same, as they are when a setter repeats the old
// value.
void GameSettings::Saved() {
    if (!_store->Save()) Game::Log::Warning("Settings could not be saved to " + _store->Path().string());
    _changed.Notify();
}

}  // namespace Game::Settings
