#pragma once
// The game's music: a loop for the menu and one for the levels, faded across when the game goes
// from one to the other, playing in the engine's music group (whose volume is the player's music
// setting). Sits on the game scene's entry object; the start-up tells it which loop to play.

#include "engine/audio/Audio.h"
#include "engine/scene/Behaviour.h"

#include <memory>
#include <string>

namespace Game::Audio {

class MusicPlayer : public Engine::Behaviour {
public:
    enum class Track { None, Menu, Level };
    static constexpr float kFadeSeconds = 1.5f;
    static constexpr const char* kMenuClip = "sounds/music_menu.wav";
    static constexpr const char* kLevelClip = "sounds/music_level.wav";

    // Fades the playing loop out and `track` in (nothing when it already plays).
    void Play(Track track);
    Track Current() const { return _track; }
    // The voice of the loop fading in or playing (0 when none).
    Engine::Audio::VoiceId CurrentVoice() const { return _in.voice; }

protected:
    void Update() override;
    void OnDisable() override;

private:
    struct Fade {
        Engine::Audio::VoiceId voice = 0;
        float volume = 0.0f;
    };
    std::shared_ptr<const Engine::Audio::AudioClip> Clip(Track track);

    Track _track = Track::None;
    Fade _in, _out;
    std::shared_ptr<const Engine::Audio::AudioClip> _menu, _level;
    bool _reported = false;
};

}  // namespace Game::Audio
