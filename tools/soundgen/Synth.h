#pragma once
// A tiny offline synthesiser for the game's sound effects: noise and tone sources shaped by
// envelopes and filters, mixed into a mono buffer and written as 16-bit PCM WAV.

#include <cstdint>
#include <filesystem>
#include <vector>

namespace SoundGen {

constexpr int kSampleRate = 22050;

class Buffer {
public:
    explicit Buffer(float seconds);

    std::vector<float>& Samples() { return _samples; }
    std::size_t Size() const { return _samples.size(); }

    // White noise with an exponential decay of `decay` per second after an attack of `attack` s,
    // low-passed at `cutoff` Hz (two poles), added from `start` seconds on.
    void AddNoiseBurst(float start, float length, float gain, float attack, float decay, float cutoff,
                       float highpass = 40.0f);
    // A sine whose pitch glides from `from` to `to` Hz, with the same envelope.
    void AddThump(float start, float length, float gain, float from, float to, float decay);
    // A few fading echoes of what is already there (room tail).
    void AddEchoes(float delay, float feedback, int count);
    // Soft saturation and a peak normalisation to `peak` (0..1), with short fades at both ends.
    void Finish(float peak);

    void WriteWav(const std::filesystem::path& file) const;

private:
    std::vector<float> _samples;
    std::uint32_t _seed = 0x9e3779b9u;
    float Noise();
};

}  // namespace SoundGen
