#pragma once
// The game's two music loops, synthesised like the effects: a chord pad, a plucked bass line and
// light drums over a few bars, made to repeat without a seam (whole bars, notes that ring out
// inside the loop).

#include "Synth.h"

namespace SoundGen {

struct MusicStyle {
    float Tempo;        // beats per minute
    int Bars;           // 4 beats each; the chords take equal shares of them
    const int* Chords;  // root of each chord, in semitones above A2 (110 Hz)
    int ChordCount;
    bool Minor;  // minor or major thirds in the pad
    float PadGain;
    float BassGain;
    float KickGain;
    float HatGain;    // 0: no hats
    bool EighthBass;  // a bass note on every eighth instead of every beat
};

Buffer MakeMusic(const MusicStyle& style);

}  // namespace SoundGen
