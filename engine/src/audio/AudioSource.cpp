/*
 * A behaviour that plays its clip as one voice tracked by id, stops it when disabled and can start
 * it when enabled.
 */
#include "engine/audio/AudioSource.h"

#include <algorithm>

namespace Engine {

// _voice is left out, so stopping the copy cannot silence the original's sound.
AudioSource::AudioSource(const AudioSource& other)
    : Behaviour(other),
      _clip(other._clip),
      _group(other._group),
      _volume(other._volume),
      _loop(other._loop),
      _playOnAwake(other._playOnAwake) {}

void AudioSource::SetVolume(float volume) {
    _volume = std::clamp(volume, 0.0f, 1.0f);
    Audio::SetVoiceVolume(_voice, _volume);
}

void AudioSource::Play() {
    // Ends the previous voice first, since its id is about to be overwritten.
    Stop();
    if (!_clip) return;
    _voice =
        _loop ? Audio::PlayLooping(*_clip, _group, _volume) : Audio::PlayOneShot(*_clip, _group, _volume);
}

void AudioSource::Stop() {
    Audio::Stop(_voice);
    _voice = 0;
}

bool AudioSource::IsPlaying() const { return Audio::IsPlaying(_voice); }

void AudioSource::PlayOneShot(const Audio::AudioClip& clip, float volumeScale) {
    // The id is dropped, so Stop, SetVolume and OnDisable do not reach this sound.
    Audio::PlayOneShot(clip, _group, _volume * std::clamp(volumeScale, 0.0f, 1.0f));
}

void AudioSource::PlayOneShot(const std::shared_ptr<const Audio::AudioClip>& clip, float volumeScale) {
    if (clip) PlayOneShot(*clip, volumeScale);
}

void AudioSource::OnEnable() {
    if (_playOnAwake) Play();
}

void AudioSource::OnDisable() { Stop(); }

}  // namespace Engine
