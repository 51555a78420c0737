/*
 * Plays clips through SDL2_mixer. CreateMixerBackend opens the audio device and sets the flag that
 * MixerOpen reports; the backend's destructor undoes both, so clips loaded in between are decoded
 * for this device.
 */
#include "AudioBackend.h"

#include <SDL.h>
#include <SDL_mixer.h>

namespace Engine::Audio {

namespace {

// Must stay at 255 or below, since a voice id keeps channel + 1 in its low byte.
constexpr int kChannels = 32;
bool mixerOpen = false;

class MixerBackend final : public AudioBackend {
public:
    ~MixerBackend() override {
        Mix_HaltChannel(-1);
        Mix_CloseAudio();
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        mixerOpen = false;
    }
    bool IsSilent() const override { return false; }
    int ChannelCount() const override { return kChannels; }
    int Play(const AudioClip& clip, bool loop, int volume) override {
        if (!clip.Native()) return -1;  // loaded before the device opened
        const int channel = Mix_PlayChannel(-1, clip.Native(), loop ? -1 : 0);
        // The channel is known only once it plays, and it may still hold the volume of its last
        // sound.
        if (channel >= 0) Mix_Volume(channel, volume);
        return channel;
    }
    void SetVolume(int channel, int volume) override { Mix_Volume(channel, volume); }
    void Stop(int channel) override { Mix_HaltChannel(channel); }
    bool IsPlaying(int channel) const override { return Mix_Playing(channel) != 0; }
    void Update(float) override {}
};

}  // namespace

bool MixerOpen() { return mixerOpen; }

std::unique_ptr<AudioBackend> CreateMixerBackend(std::string& error) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        error = SDL_GetError();
        return nullptr;
    }
    Mix_Init(MIX_INIT_OGG);
    if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
        // Read before the clean-up calls, which may set an error of their own.
        error = Mix_GetError();
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    Mix_AllocateChannels(kChannels);
    mixerOpen = true;
    return std::make_unique<MixerBackend>();
}

}  // namespace Engine::Audio
