#pragma once
// The survivor's numbers in the play HUD: a health bar with "health / full" beside it, the cash
// and kills this level has earned so far, the won level's banner, and the low-health warning (a red vignette
// that pulses under the damage border, and a heartbeat) while health is under kLowHealth of full.
//
//   view.SetModel(&player.Model);          // redraws the bar whenever the model changes
//   view.SetCounters(model.CashLvl, model.EnemiesLvl);
//
// Texts are written only when their number changed, so a redraw costs nothing per frame.

#include "game/core/ui/BaseHudWithModel.h"
#include "game/domain/PlayerModel.h"

#include <memory>

namespace Engine {
class GameObject;
class Texture;
}  // namespace Engine
namespace Engine::Audio {
class AudioClip;
}
namespace Engine::UI {
class Image;
class RawImage;
class Text;
}  // namespace Engine::UI
namespace Game::Scenes {
class LevelHudBuilder;
}

namespace Game::UI::Hud {

class PlayerStatsHudView : public BaseHudWithModel<Domain::PlayerModel> {
public:
    // Share of full health under which the warning shows.
    static constexpr float kLowHealth = 0.3f;
    // Heartbeats per second at the warning's threshold and near death.
    static constexpr float kBeatRateHigh = 1.1f;
    static constexpr float kBeatRateLow = 2.0f;

    void SetCounters(int cash, int kills);
    // The won level's short "cleared" banner, shown by the play state before its window.
    void ShowClearedBanner(bool shown);
    bool IsClearedBannerShown() const;

    bool IsLowHealth() const { return _low; }
    // The vignette's opacity now (0 while the warning is off).
    float WarningOpacity() const { return _warningOpacity; }
    // Heartbeats played since the warning last came on.
    int Heartbeats() const { return _beats; }

    Engine::UI::Text* HealthText() const { return _healthText; }
    Engine::UI::Text* CashText() const { return _cashText; }
    Engine::UI::Text* KillsText() const { return _killsText; }
    Engine::UI::Image* HealthFill() const { return _healthFill; }

    // The vignette's picture: clear in the middle, opaque towards the edges.
    static std::shared_ptr<Engine::Texture> MakeVignetteTexture();

protected:
    void OnModelChanged(Domain::PlayerModel& model) override;
    void OnEnable() override {}
    void OnDisable() override;
    void Update() override;

private:
    friend class Game::Scenes::LevelHudBuilder;
    void SetLow(bool low);

    Engine::UI::Image* _healthFill = nullptr;
    Engine::UI::Text* _healthText = nullptr;
    Engine::UI::Text* _cashText = nullptr;
    Engine::UI::Text* _killsText = nullptr;
    Engine::GameObject* _warning = nullptr;
    Engine::GameObject* _clearedBanner = nullptr;
    Engine::UI::RawImage* _vignette = nullptr;
    std::shared_ptr<const Engine::Audio::AudioClip> _heartbeat;

    int _health = -1, _healthNominal = -1, _cash = -1, _kills = -1;
    float _share = 1.0f;
    bool _low = false;
    bool _red = false;  // the bar shows its red fill
    float _warningOpacity = 0.0f;
    float _pulse = 0.0f;     // seconds into the warning, game time
    float _nextBeat = 0.0f;  // pulse time of the next heartbeat
    int _beats = 0;
};

}  // namespace Game::UI::Hud
