#include "AudioBackend.h"

#include <array>

namespace Engine::Audio {

namespace {

// Plays nothing but keeps each voice "playing" for its clip's length of Update time, so code
// that waits for a sound to end behaves as with a device.
class SilentBackend final : public AudioBackend {
public:
    bool IsSilent() const override { return true; }
    int ChannelCount() const override { return static_cast<int>(_voices.size()); }
    int Play(const AudioClip& clip, bool loop, int) override {
        for (std::size_t i = 0; i < _voices.size(); ++i) {
            if (!_voices[i].Playing) {
                _voices[i] = {true, loop, clip.Length()};
                return static_cast<int>(i);
            }
        }
        return -1;
    }
    void SetVolume(int, int) override {}
    void Stop(int channel) override { _voices[static_cast<std::size_t>(channel)].Playing = false; }
    bool IsPlaying(int channel) const override { return _voices[static_cast<std::size_t>(channel)].Playing; }
    void Update(float dt) override {
        for (Voice& voice : _voices) {
            if (!voice.Playing || voice.Loop) continue;
            voice.Remaining -= dt;
            if (voice.Remaining <= 0.0f) voice.Playing = false;
        }
    }

private:
    struct Voice {
        bool Playing = false;
        bool Loop = false;
        float Remaining = 0.0f;
    };
    std::array<Voice, 32> _voices{};
};

}  // namespace

std::unique_ptr<AudioBackend> CreateSilentBackend() { return std::make_unique<SilentBackend>(); }

}  // namespace Engine::Audio
