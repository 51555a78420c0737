/*
 * Synthesises a backing track from a style's tempo, chords and gains. MakeMusic sizes one buffer
 * for the whole piece, then lays sustained chords, a plucked bass and drums into it. Each layer
 * adds to the samples already there, so the layers can overlap, and Finish runs once after the
 * last of them.
 */
#include "Music.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace SoundGen {

namespace {

// Equal temperament, where 12 semitones double the pitch: 0 gives 110 Hz and 12 gives 220.
float NoteHz(int semitonesAboveA2) {
    return 110.0f * std::pow(2.0f, static_cast<float>(semitonesAboveA2) / 12.0f);
}

// A soft tone of a few odd and even harmonics, faded in and out over `edge` seconds.
void AddTone(Buffer& b, float start, float length, float hz, float gain, float edge, int harmonics) {
    std::vector<float>& s = b.Samples();
    const std::size_t first = static_cast<std::size_t>(start * kSampleRate);
    const std::size_t count = static_cast<std::size_t>(length * kSampleRate);
    // The second test drops whatever would run past the end of the buffer.
    for (std::size_t i = 0; i < count && first + i < s.size(); ++i) {
        const float t = static_cast<float>(i) / kSampleRate;
        // Reaches full level only if the tone lasts at least two edges. The edge must be above
        // zero, as it is a divisor.
        const float envelope = std::min({1.0f, t / edge, (length - t) / edge});
        float v = 0.0f;
        for (int h = 1; h <= harmonics; ++h)
            v += std::sin(2.0f * std::numbers::pi_v<float> * hz * static_cast<float>(h) * t) /
                 static_cast<float>(h * h);
        s[first + i] += gain * envelope * v;
    }
}

// A plucked note: quick attack, exponential decay.
void AddPluck(Buffer& b, float start, float length, float hz, float gain) {
    std::vector<float>& s = b.Samples();
    const std::size_t first = static_cast<std::size_t>(start * kSampleRate);
    const std::size_t count = static_cast<std::size_t>(length * kSampleRate);
    for (std::size_t i = 0; i < count && first + i < s.size(); ++i) {
        const float t = static_cast<float>(i) / kSampleRate;
        // Rises in 5 ms, and the last 20 ms fade to zero so that a cut-off note does not click.
        const float envelope =
            std::min(1.0f, t / 0.005f) * std::exp(-t * 6.0f) * std::min(1.0f, (length - t) / 0.02f);
        const float phase = 2.0f * std::numbers::pi_v<float> * hz * t;
        s[first + i] += gain * envelope * (std::sin(phase) + 0.3f * std::sin(2.0f * phase));
    }
}

}  // namespace

// Tempo and ChordCount must not be zero. At tempo 120, 4 bars and 4 chords give 16 beats of 0.5 s,
// 4 to a chord. The division drops remainders, so choose counts that divide evenly.
Buffer MakeMusic(const MusicStyle& style) {
    const float beat = 60.0f / style.Tempo;
    const int beats = style.Bars * 4;
    Buffer b(beat * static_cast<float>(beats));
    const int beatsPerChord = beats / style.ChordCount;
    for (int c = 0; c < style.ChordCount; ++c) {
        const float start = beat * static_cast<float>(c * beatsPerChord);
        const float length = beat * static_cast<float>(beatsPerChord);
        const int root = style.Chords[c];
        const int third = style.Minor ? 3 : 4;
        // Root, third and fifth, an octave above the chord's root: 12, 15 and 19 in minor.
        for (int interval : {12, 12 + third, 19})
            AddTone(b, start, length, NoteHz(root + interval), style.PadGain, 0.4f, 4);
        const int steps = style.EighthBass ? beatsPerChord * 2 : beatsPerChord;
        const float step = length / static_cast<float>(steps);
        for (int n = 0; n < steps; ++n) {
            const int note = (n % 4 == 3) ? root + 7 : root;  // the fifth on every fourth note
            AddPluck(b, start + step * static_cast<float>(n), step, NoteHz(note), style.BassGain);
        }
    }
    for (int n = 0; n < beats; ++n) {
        const float at = beat * static_cast<float>(n);
        // The kick falls on every other beat, the hat halfway through each one.
        if (n % 2 == 0) b.AddThump(at, std::min(0.25f, beat), style.KickGain, 120.0f, 45.0f, 14.0f);
        if (style.HatGain > 0.0f)
            b.AddNoiseBurst(at + beat * 0.5f, 0.05f, style.HatGain, 0.001f, 60.0f, 9000.0f, 5000.0f);
    }
    b.Finish(0.5f);
    return b;
}

}  // namespace SoundGen
