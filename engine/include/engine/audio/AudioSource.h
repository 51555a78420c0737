#pragma once
// A sound source on a scene object (a character, a door, a button): its own clip played with
// Play (once or looping), or any clip fired with PlayOneShot. Volume is the source's share; the
// group's and the master volume apply on top (see Audio.h). Disabling the source stops the sound
// it started with Play.

#include "engine/audio/Audio.h"
#include "engine/scene/Behaviour.h"

#include <memory>

namespace Engine {

class AudioSource final : public Behaviour {
public:
    AudioSource() = default;
    explicit AudioSource(std::shared_ptr<const Audio::AudioClip> clip,
                         Audio::AudioGroup group = Audio::AudioGroup::Effects)
        : _clip(std::move(clip)), _group(group) {}
    AudioSource(const AudioSource& other);

    const std::shared_ptr<const Audio::AudioClip>& GetClip() const { return _clip; }
    void SetClip(std::shared_ptr<const Audio::AudioClip> clip) { _clip = std::move(clip); }
    Audio::AudioGroup GetGroup() const { return _group; }
    void SetGroup(Audio::AudioGroup group) { _group = group; }
    float GetVolume() const { return _volume; }
    void SetVolume(float volume);
    bool GetLoop() const { return _loop; }
    void SetLoop(bool loop) { _loop = loop; }
    bool GetPlayOnAwake() const { return _playOnAwake; }
    void SetPlayOnAwake(bool play) { _playOnAwake = play; }

    // Plays the source's clip from the start (stopping what Play started before).
    void Play();
    void Stop();
    bool IsPlaying() const;
    // Fires the clip once at Volume × volumeScale; overlapping one-shots are fine.
    void PlayOneShot(const Audio::AudioClip& clip, float volumeScale = 1.0f);
    void PlayOneShot(const std::shared_ptr<const Audio::AudioClip>& clip, float volumeScale = 1.0f);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    std::shared_ptr<const Audio::AudioClip> _clip;
    Audio::AudioGroup _group = Audio::AudioGroup::Effects;
    float _volume = 1.0f;
    bool _loop = false;
    bool _playOnAwake = false;
    Audio::VoiceId _voice = 0;
};

}  // namespace Engine
