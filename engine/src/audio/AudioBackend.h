#pragma once
// The two ends sound can go to: SDL2_mixer on a device, or a silent backend that only keeps
// time. Private to engine_audio.

#include "engine/audio/AudioClip.h"

#include <memory>
#include <string>

namespace Engine::Audio {

class AudioBackend {
public:
    virtual ~AudioBackend() = default;
    virtual bool IsSilent() const = 0;
    virtual int ChannelCount() const = 0;
    // Starts the clip on a free channel at volume 0..128; returns the channel or -1.
    virtual int Play(const AudioClip& clip, bool loop, int volume) = 0;
    virtual void SetVolume(int channel, int volume) = 0;
    virtual void Stop(int channel) = 0;
    virtual bool IsPlaying(int channel) const = 0;
    virtual void Update(float dt) = 0;
};

// nullptr (with the reason in `error`) when no device opens.
std::unique_ptr<AudioBackend> CreateMixerBackend(std::string& error);
std::unique_ptr<AudioBackend> CreateSilentBackend();
// Whether the mixer is open, so clips are decoded for it.
bool MixerOpen();

}  // namespace Engine::Audio
