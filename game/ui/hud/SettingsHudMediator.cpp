/*
 * Fills the settings window's dropdowns from the current settings and writes each choice back as
 * soon as it is made. Show connects the controls and keeps the listener ids in _wired; Hide
 * disconnects them by those ids, so a control added to one must be added to the other. Volumes and
 * render scales travel as dropdown indices: their labels and their setters read the same arrays in
 * the same order, so the position alone identifies the value. A change of language runs
 * FillSettings again while the window shows.
 */
#include "game/ui/hud/SettingsHudMediator.h"

#include "game/domain/ProgressService.h"

#include "engine/resources/Localization.h"
#include "engine/ui/Button.h"
#include "engine/ui/Dropdown.h"
#include "game/managers/HudManager.h"
#include "game/settings/GameSettings.h"
#include "game/ui/MenuManager.h"
#include "game/ui/Tr.h"
#include "game/ui/hud/ResetProgressHudMediator.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <string>

namespace Game::UI::Hud {

namespace {

// Finds the step nearest to a stored volume, so a volume that matches no step still selects an
// entry. Steps are percentages and volumes are fractions: for 0.42, a step of 40 (0.02 away) beats
// one of 50 (0.08 away).
int VolumeIndex(float volume) {
    int best = 0;
    for (int i = 0; i < static_cast<int>(std::size(SettingsHudMediator::kVolumeSteps)); ++i) {
        const float step = static_cast<float>(SettingsHudMediator::kVolumeSteps[i]) / 100.0f;
        const float bestStep = static_cast<float>(SettingsHudMediator::kVolumeSteps[best]) / 100.0f;
        // The strict comparison keeps the earlier step when two are equally near.
        if (std::abs(step - volume) < std::abs(bestStep - volume)) best = i;
    }
    return best;
}

// The reverse of VolumeIndex: a step of 40 gives 0.4. An index outside the list is clamped to its
// first or last step.
float VolumeAt(int index) {
    const int count = static_cast<int>(std::size(SettingsHudMediator::kVolumeSteps));
    return static_cast<float>(SettingsHudMediator::kVolumeSteps[std::clamp(index, 0, count - 1)]) / 100.0f;
}

// Keeps the order of kVolumeSteps, because VolumeAt turns the chosen position back into a step.
std::vector<std::string> VolumeOptions() {
    std::vector<std::string> options;
    for (int step : SettingsHudMediator::kVolumeSteps)
        options.push_back(step == 0 ? Tr("Off") : std::to_string(step) + "%");
    return options;
}

std::vector<std::string> RenderScaleOptions() {
    std::vector<std::string> options;
    for (int percent : Game::Settings::GameSettings::kRenderScales)
        options.push_back(percent == Game::Settings::GameSettings::kAutomaticRenderScale
                              ? Tr("Automatic")
                              : std::to_string(percent) + "%");
    return options;
}

// A percentage that is not among the choices shows as the first entry; the stored setting itself
// stays as it is until the player picks one.
int RenderScaleIndex(int percent) {
    const auto& choices = Game::Settings::GameSettings::kRenderScales;
    const auto* found = std::find(std::begin(choices), std::end(choices), percent);
    return found == std::end(choices) ? 0 : static_cast<int>(found - std::begin(choices));
}

// Off comes first, so index 1 means on; the listeners' i == 1 and FillSettings' ? 1 : 0 both
// depend on this order.
std::vector<std::string> OffOn() { return {Tr("Off"), Tr("On")}; }

}  // namespace

void SettingsHudMediator::Show() {
    SettingsHudView& view = *_view;
    _wired.close = view.CloseButton()->onClick.AddListener([this] { OnClose(); });
    _wired.addCash = view.AddCashButton()->onClick.AddListener([this] { OnAddCash(); });
    _wired.reload = view.ReloadButton()->onClick.AddListener([this] { OnReload(); });
    _wired.addKills = view.AddEnemiesKilledButton()->onClick.AddListener([this] { OnAddEnemiesKilled(); });
    FillSettings();
    // The choices' own words (Off, On) follow a change of language made here.
    _onLocale = Engine::Localization::Get().LocaleChanged().Subscribe(
        [this](const Engine::Locale&) { FillSettings(); });
    _wired.language = view.LanguageDropdown()->onValueChanged.AddListener([this](int i) { OnLanguage(i); });
    _wired.music = view.MusicDropdown()->onValueChanged.AddListener([this](int i) {
        _settings->SetMusicVolume(VolumeAt(i));
        _settings->Apply();
    });
    _wired.effects = view.EffectsDropdown()->onValueChanged.AddListener([this](int i) {
        _settings->SetEffectsVolume(VolumeAt(i));
        _settings->Apply();
    });
    _wired.frameRate = view.FrameRateDropdown()->onValueChanged.AddListener([this](int i) {
        // The clamp to 0 and 1 matches the two labels, "30" and "60", that FillSettings gives this
        // dropdown; their order must agree with kFrameRateCaps.
        _settings->SetFrameRateCap(Game::Settings::GameSettings::kFrameRateCaps[std::clamp(i, 0, 1)]);
        _settings->Apply();
    });
    _wired.renderScale = view.RenderScaleDropdown()->onValueChanged.AddListener([this](int i) {
        const auto& choices = Game::Settings::GameSettings::kRenderScales;
        _settings->SetRenderScale(choices[std::clamp(i, 0, static_cast<int>(std::size(choices)) - 1)]);
        _settings->Apply();
    });
    // Shake, rumble and the FPS display call just their setter; unlike the volume, frame rate and
    // render scale listeners, they do not call Apply.
    _wired.shake = view.ShakeDropdown()->onValueChanged.AddListener(
        [this](int i) { _settings->SetScreenShake(i == 1); });
    _wired.rumble =
        view.RumbleDropdown()->onValueChanged.AddListener([this](int i) { _settings->SetRumble(i == 1); });
    _wired.fps =
        view.FpsDropdown()->onValueChanged.AddListener([this](int i) { _settings->SetShowFps(i == 1); });
}

// Runs when the window shows and again on each change of language, by then with the dropdown
// listeners connected. That is why each value is set without notifying: a refill must not come
// back as a player's choice and write the settings again.
void SettingsHudMediator::FillSettings() {
    SettingsHudView& view = *_view;
    // The language list is the service's own, in its order, showing the language now in use.
    const std::vector<Engine::Locale>& locales = Engine::Localization::AvailableLocales();
    std::vector<std::string> names;
    // Stays at the first entry if no available locale equals the selected one.
    int current = 0;
    const Engine::Locale& selected = Engine::Localization::Get().SelectedLocale();
    for (std::size_t i = 0; i < locales.size(); ++i) {
        names.push_back(locales[i].DisplayName);
        if (locales[i] == selected) current = static_cast<int>(i);
    }
    view.LanguageDropdown()->SetOptions(names);
    view.LanguageDropdown()->SetValueWithoutNotify(current);
    view.MusicDropdown()->SetOptions(VolumeOptions());
    view.MusicDropdown()->SetValueWithoutNotify(VolumeIndex(_settings->MusicVolume()));
    view.EffectsDropdown()->SetOptions(VolumeOptions());
    view.EffectsDropdown()->SetValueWithoutNotify(VolumeIndex(_settings->EffectsVolume()));
    view.FrameRateDropdown()->SetOptions({"30", "60"});
    // A cap that is neither 30 nor 60 still selects an entry: 30 or less shows "30", while 45
    // shows "60".
    view.FrameRateDropdown()->SetValueWithoutNotify(_settings->FrameRateCap() <= 30 ? 0 : 1);
    view.RenderScaleDropdown()->SetOptions(RenderScaleOptions());
    view.RenderScaleDropdown()->SetValueWithoutNotify(RenderScaleIndex(_settings->RenderScale()));
    view.ShakeDropdown()->SetOptions(OffOn());
    view.ShakeDropdown()->SetValueWithoutNotify(_settings->ScreenShake() ? 1 : 0);
    view.RumbleDropdown()->SetOptions(OffOn());
    view.RumbleDropdown()->SetValueWithoutNotify(_settings->Rumble() ? 1 : 0);
    view.FpsDropdown()->SetOptions(OffOn());
    view.FpsDropdown()->SetValueWithoutNotify(_settings->ShowFps() ? 1 : 0);
}

// Takes off each listener that Show added; otherwise the next Show would add a second set, and one
// click on the cash button would pay twice.
void SettingsHudMediator::Hide() {
    SettingsHudView& view = *_view;
    view.CloseButton()->onClick.RemoveListener(_wired.close);
    view.AddCashButton()->onClick.RemoveListener(_wired.addCash);
    view.ReloadButton()->onClick.RemoveListener(_wired.reload);
    view.AddEnemiesKilledButton()->onClick.RemoveListener(_wired.addKills);
    view.LanguageDropdown()->onValueChanged.RemoveListener(_wired.language);
    view.MusicDropdown()->onValueChanged.RemoveListener(_wired.music);
    view.EffectsDropdown()->onValueChanged.RemoveListener(_wired.effects);
    view.FrameRateDropdown()->onValueChanged.RemoveListener(_wired.frameRate);
    view.RenderScaleDropdown()->onValueChanged.RemoveListener(_wired.renderScale);
    view.ShakeDropdown()->onValueChanged.RemoveListener(_wired.shake);
    view.RumbleDropdown()->onValueChanged.RemoveListener(_wired.rumble);
    view.FpsDropdown()->onValueChanged.RemoveListener(_wired.fps);
    // Forgets the ids once they are used, as the next Show stores new ones.
    _wired = {};
    // Ends the language subscription, so a later change of language no longer refills a hidden
    // window.
    _onLocale.Reset();
}

void SettingsHudMediator::OnClose() { _hudManager->HideAdditional<SettingsHudMediator>(); }

void SettingsHudMediator::OnAddCash() { _menuManager->Progress().AddCash(kAddCash); }

void SettingsHudMediator::OnAddEnemiesKilled() { _menuManager->Progress().AddKills(1); }

// A reset wipes everything bought and earned: it asks first, naming what goes.
void SettingsHudMediator::OnReload() { _hudManager->ShowSingle<ResetProgressHudMediator>(); }

void SettingsHudMediator::OnLanguage(int index) {
    const std::vector<Engine::Locale>& locales = Engine::Localization::AvailableLocales();
    // An index outside the list is ignored rather than clamped, so it cannot switch the player to
    // a language they did not pick.
    if (index < 0 || index >= static_cast<int>(locales.size())) return;
    // The change of locale leads to FillSettings, which takes the current language from the
    // localization service and not from _settings, so the refill does not depend on the code
    // stored on the next line.
    Engine::Localization::Get().SetSelectedLocale(locales[static_cast<std::size_t>(index)]);
    _settings->SetLanguage(locales[static_cast<std::size_t>(index)].Code);
}

}  // namespace Game::UI::Hud
