/*
 * Builds a sound by adding sources into one float sample array, then shapes the sum and stores it
 * as a mono WAV. Noise bursts and thumps mix onto what is there, so they may overlap. Echoes copy
 * the array as it stands, so they come after the sources they should repeat. Finish saturates and
 * scales the whole mix, so it runs last, just before WriteWav. Bursts in one buffer draw on one
 * running noise state, so reordering them changes the samples.
 */
#include "Synth.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <stdexcept>

namespace SoundGen {

namespace {

constexpr float kPi = 3.14159265f;

// One-pole low-pass coefficient for a cutoff in Hz.
float OnePole(float cutoff) { return 1.0f - std::exp(-2.0f * kPi * cutoff / kSampleRate); }

// Linear rise to 1, then exponential fall: with decay 16 the level is down to 37% a sixteenth of a
// second after the attack. A zero attack never reaches the division, as t starts at 0.
float Envelope(float t, float attack, float decay) {
    if (t < attack) return t / attack;
    return std::exp(-(t - attack) * decay);
}

// Low byte first, whatever the host's byte order, as RIFF requires.
void Put16(std::ofstream& out, std::uint16_t v) {
    out.put(static_cast<char>(v & 0xff)).put(static_cast<char>(v >> 8));
}
void Put32(std::ofstream& out, std::uint32_t v) {
    Put16(out, static_cast<std::uint16_t>(v & 0xffff));
    Put16(out, static_cast<std::uint16_t>(v >> 16));
}

}  // namespace

Buffer::Buffer(float seconds) : _samples(static_cast<std::size_t>(seconds * kSampleRate), 0.0f) {}

float Buffer::Noise() {
    // xorshift32: the same sounds on every machine and every build.
    _seed ^= _seed << 13;
    _seed ^= _seed >> 17;
    _seed ^= _seed << 5;
    // Maps the 32-bit state to about -1..1. A nonzero xorshift state never becomes 0, so the noise
    // cannot stall.
    return static_cast<float>(_seed) / 2147483648.0f - 1.0f;
}

void Buffer::AddNoiseBurst(float start, float length, float gain, float attack, float decay, float cutoff,
                           float highpass) {
    const auto first = static_cast<std::size_t>(start * kSampleRate);
    const auto count = static_cast<std::size_t>(length * kSampleRate);
    const float a = OnePole(cutoff);
    const float h = OnePole(highpass);
    float lp1 = 0.0f, lp2 = 0.0f, dc = 0.0f;
    for (std::size_t i = 0; i < count && first + i < _samples.size(); ++i) {
        const float t = static_cast<float>(i) / kSampleRate;
        lp1 += a * (Noise() - lp1);
        lp2 += a * (lp1 - lp2);
        dc += h * (lp2 - dc);  // the high-pass keeps the low end from booming
        _samples[first + i] += (lp2 - dc) * gain * Envelope(t, attack, decay);
    }
}

void Buffer::AddThump(float start, float length, float gain, float from, float to, float decay) {
    const auto first = static_cast<std::size_t>(start * kSampleRate);
    const auto count = static_cast<std::size_t>(length * kSampleRate);
    float phase = 0.0f;
    for (std::size_t i = 0; i < count && first + i < _samples.size(); ++i) {
        const float t = static_cast<float>(i) / kSampleRate;
        const float f = to + (from - to) * std::exp(-t * 25.0f);
        // Accumulated rather than computed from t, because f changes with each sample and the wave
        // must stay continuous.
        phase += 2.0f * kPi * f / kSampleRate;
        _samples[first + i] += std::sin(phase) * gain * Envelope(t, 0.002f, decay);
    }
}

void Buffer::AddEchoes(float delay, float feedback, int count) {
    const auto step = static_cast<std::size_t>(delay * kSampleRate);
    // Each echo scales this untouched copy, so echoes do not feed each other: feedback 0.25 gives
    // gains 0.25, 0.0625 and so on.
    const std::vector<float> dry = _samples;
    float g = feedback;
    for (int k = 1; k <= count; ++k, g *= feedback) {
        for (std::size_t i = 0; i + step * static_cast<std::size_t>(k) < _samples.size(); ++i)
            _samples[i + step * static_cast<std::size_t>(k)] += dry[i] * g;
    }
}

void Buffer::Finish(float peak) {
    float most = 0.0f;
    for (float& s : _samples) {
        s = std::tanh(s * 1.5f) / 1.5f;
        most = std::max(most, std::fabs(s));
    }
    // A silent buffer has no peak to divide by.
    const float scale = most > 0.0f ? peak / most : 1.0f;
    // 20 ms (441 samples), or a quarter of a shorter sound: the 1323-sample click fades over 330.
    const std::size_t fade = std::min<std::size_t>(_samples.size() / 4, kSampleRate / 50);
    for (std::size_t i = 0; i < _samples.size(); ++i) {
        float s = _samples[i] * scale;
        if (i < 16) s *= static_cast<float>(i) / 16.0f;
        const std::size_t fromEnd = _samples.size() - 1 - i;
        if (fromEnd < fade) s *= static_cast<float>(fromEnd) / static_cast<float>(fade);
        _samples[i] = s;
    }
}

void Buffer::WriteWav(const std::filesystem::path& file) const {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    if (!out) throw std::runtime_error(file.string() + ": cannot write");
    const auto dataBytes = static_cast<std::uint32_t>(_samples.size() * 2);
    out.write("RIFF", 4);
    Put32(out, 36 + dataBytes);
    out.write("WAVEfmt ", 8);
    Put32(out, 16);
    Put16(out, 1);  // PCM
    Put16(out, 1);  // mono
    Put32(out, kSampleRate);
    Put32(out, kSampleRate * 2);
    Put16(out, 2);
    Put16(out, 16);
    out.write("data", 4);
    Put32(out, dataBytes);
    for (float s : _samples) {
        // Clamped first, so the scaled value fits 16 bits.
        const auto v = static_cast<std::int16_t>(std::lround(std::clamp(s, -1.0f, 1.0f) * 32767.0f));
        Put16(out, static_cast<std::uint16_t>(v));
    }
    if (!out) throw std::runtime_error(file.string() + ": write failed");
}

}  // namespace SoundGen
