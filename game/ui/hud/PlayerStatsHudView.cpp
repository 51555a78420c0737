#include "game/ui/hud/PlayerStatsHudView.h"

#include "engine/audio/Audio.h"
#include "engine/audio/AudioClip.h"
#include "engine/render/Image.h"
#include "engine/render/Texture.h"
#include "engine/resources/Resources.h"
#include "engine/runtime/Time.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/Text.h"
#include "game/ui/NumberText.h"

#include <glm/common.hpp>
#include <glm/geometric.hpp>

#include <algorithm>
#include <cmath>
#include <string>

namespace Game::UI::Hud {

namespace {

constexpr glm::vec3 kVignetteColor{0.85f, 0.02f, 0.02f};
constexpr float kVignetteLow = 0.3f, kVignetteHigh = 0.75f;

void SetNumber(Engine::UI::Text* text, int& shown, int value) {
    if (!text || shown == value) return;
    shown = value;
    text->SetText(GroupDigits(value));
}

}  // namespace

std::shared_ptr<Engine::Texture> PlayerStatsHudView::MakeVignetteTexture() {
    constexpr int kSize = 64;
    Engine::Image image(kSize, kSize);
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x) {
            // Distance from the centre, as a share of the way to the edge on each axis, so
            // the clear middle stretches with the screen.
            const glm::vec2 p((x + 0.5f) / kSize * 2.0f - 1.0f, (y + 0.5f) / kSize * 2.0f - 1.0f);
            const float edge = std::pow(std::pow(std::abs(p.x), 4.0f) + std::pow(std::abs(p.y), 4.0f), 0.25f);
            const float a = glm::smoothstep(0.55f, 1.05f, edge);
            image.Set(x, y, {255, 255, 255, static_cast<std::uint8_t>(std::lround(a * 255.0f))});
        }
    return std::make_shared<Engine::Texture>(image);
}

void PlayerStatsHudView::OnModelChanged(Domain::PlayerModel& model) {
    if (model.Health != _health || model.HealthNominal != _healthNominal) {
        _health = model.Health;
        _healthNominal = model.HealthNominal;
        if (_healthText)
            _healthText->SetText(GroupDigits(model.Health) + " / " + GroupDigits(model.HealthNominal));
    }
    _share = model.HealthNominal > 0
                 ? std::clamp(static_cast<float>(model.Health) / static_cast<float>(model.HealthNominal),
                              0.0f, 1.0f)
                 : 0.0f;
    const bool low = model.Health > 0 && _share < kLowHealth;
    const bool red = low || model.Health <= 0;
    if (_healthFill) {
        _healthFill->SetFillAmount(_share);
        if (red != _red) _healthFill->SetSprite(red ? "BarFillRed" : "BarFillTeal");
    }
    _red = red;
    SetLow(low);
}

void PlayerStatsHudView::SetCounters(int cash, int kills) {
    SetNumber(_cashText, _cash, cash);
    SetNumber(_killsText, _kills, kills);
}

void PlayerStatsHudView::ShowClearedBanner(bool shown) {
    if (_clearedBanner) _clearedBanner->SetActive(shown);
}

bool PlayerStatsHudView::IsClearedBannerShown() const {
    return _clearedBanner && _clearedBanner->ActiveSelf();
}

void PlayerStatsHudView::SetLow(bool low) {
    if (low == _low) return;
    _low = low;
    _pulse = 0.0f;
    _nextBeat = 0.0f;
    _beats = 0;
    _warningOpacity = 0.0f;
    if (_warning) _warning->SetActive(low);
    if (low && !_heartbeat)
        _heartbeat = Engine::Audio::AudioClip::Load(Engine::Resources::ResolvePath("sounds/heartbeat.wav"));
}

void PlayerStatsHudView::Update() {
    if (!_low) return;
    // Game time: a paused level (time scale 0) holds the pulse and the heartbeat.
    _pulse += Engine::Time::DeltaTime();
    // Faster as death nears: the beat rate goes from high at the threshold to low near 0.
    const float danger = 1.0f - std::clamp(_share / kLowHealth, 0.0f, 1.0f);
    const float rate = kBeatRateHigh + (kBeatRateLow - kBeatRateHigh) * danger;
    if (_pulse >= _nextBeat) {
        if (_heartbeat) Engine::Audio::PlayOneShot(*_heartbeat, Engine::Audio::AudioGroup::Effects, 0.8f);
        ++_beats;
        _nextBeat = _pulse + 1.0f / rate;
    }
    // A swell right after each beat that ebbs before the next.
    const float sinceBeat = 1.0f - std::clamp((_nextBeat - _pulse) * rate, 0.0f, 1.0f);
    const float swell = std::exp(-4.0f * sinceBeat);
    _warningOpacity = kVignetteLow + (kVignetteHigh - kVignetteLow) * swell;
    if (_vignette) _vignette->SetColor({kVignetteColor, _warningOpacity});
}

void PlayerStatsHudView::OnDisable() {
    // A hidden HUD (the level ended) stops the warning; the next level starts without it.
    SetLow(false);
    ShowClearedBanner(false);
}

}  // namespace Game::UI::Hud
