/*
 * Crossfades looping music over two voice slots. Play moves the current loop to the outgoing slot
 * and starts the new one silent; Update then shifts both volumes until the outgoing voice reaches
 * zero and is stopped. Clips load on first use and stay cached, and a failed load still lets the
 * old loop fade out.
 */
#include "game/audio/MusicPlayer.h"

#include "engine/resources/Resources.h"
#include "engine/runtime/Time.h"
#include "game/core/Log.h"

#include <algorithm>
#include <exception>

namespace Game::Audio {

using Engine::Audio::AudioGroup;

std::shared_ptr<const Engine::Audio::AudioClip> MusicPlayer::Clip(Track track) {
    std::shared_ptr<const Engine::Audio::AudioClip>& slot = track == Track::Menu ? _menu : _level;
    if (slot || track == Track::None) return slot;
    try {
        slot = Engine::Audio::AudioClip::Load(
            Engine::Resources::ResolvePath(track == Track::Menu ? kMenuClip : kLevelClip));
    } catch (const std::exception& error) {
        // No music is no reason to stop the game: say so once.
        if (!_reported) Game::Log::Warning(std::string("No music: ") + error.what());
        _reported = true;
    }
    return slot;
}

void MusicPlayer::Play(Track track) {
    if (track == _track) return;
    _track = track;
    // Only one loop can fade out at a time, so a quick second switch cuts off the older one.
    if (_out.voice) Engine::Audio::Stop(_out.voice);
    // Keeps the volume reached so far: a loop switched away at 0.4 fades down from 0.4, without a
    // jump.
    _out = _in;
    _in = {};
    if (auto clip = Clip(track)) _in.voice = Engine::Audio::PlayLooping(*clip, AudioGroup::Music, 0.0f);
}

void MusicPlayer::Update() {
    // Real time: a paused game still finishes its fades (the whole mix is muted then anyway).
    const float step = Engine::Time::UnscaledDeltaTime() / kFadeSeconds;
    if (_in.voice) {
        _in.volume = std::min(1.0f, _in.volume + step);
        Engine::Audio::SetVoiceVolume(_in.voice, _in.volume);
    }
    if (_out.voice) {
        _out.volume = std::max(0.0f, _out.volume - step);
        Engine::Audio::SetVoiceVolume(_out.voice, _out.volume);
        if (_out.volume <= 0.0f) {
            Engine::Audio::Stop(_out.voice);
            _out = {};
        }
    }
}

void MusicPlayer::OnDisable() {
    if (_in.voice) Engine::Audio::Stop(_in.voice);
    if (_out.voice) Engine::Audio::Stop(_out.voice);
    _in = _out = {};
    // Without this reset, Play would return early for the same track and leave it silent.
    _track = Track::None;
}

}  // namespace Game::Audio
