// soundgen: writes the game's sound effects and music loops as WAV files into the folder it is given.
//   soundgen <output folder>
// Every sound is synthesised: short noise bursts shaped by envelopes and filters over a low
// pitch-gliding thump, softly saturated and normalised below full scale so nothing clips.

#include "Music.h"
#include "Synth.h"

#include <cstdio>
#include <exception>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

using SoundGen::Buffer;

namespace {

// A gunshot: a crack of filtered noise over a body thump, with a short room tail.
struct Shot {
    const char* Name;
    float Length;     // seconds
    float Decay;      // noise decay per second: higher is snappier
    float Cutoff;     // Hz: lower is darker
    float ThumpFrom;  // Hz
    float ThumpTo;
    float ThumpGain;
    float Tail;  // echo feedback, 0 for none
};

Buffer MakeShot(const Shot& s) {
    Buffer b(s.Length);
    b.AddNoiseBurst(0.0f, s.Length, 1.0f, 0.001f, s.Decay, s.Cutoff, 120.0f);
    b.AddNoiseBurst(0.0f, 0.03f, 0.5f, 0.0005f, 120.0f, s.Cutoff * 1.8f, 600.0f);  // the crack
    b.AddThump(0.0f, s.Length, s.ThumpGain, s.ThumpFrom, s.ThumpTo, s.Decay * 0.8f);
    if (s.Tail > 0.0f) b.AddEchoes(0.045f, s.Tail, 4);
    b.Finish(0.7f);
    return b;
}

Buffer MakeReload() {
    Buffer b(0.5f);
    b.AddNoiseBurst(0.0f, 0.02f, 0.8f, 0.0005f, 200.0f, 5000.0f, 800.0f);    // magazine out
    b.AddNoiseBurst(0.08f, 0.12f, 0.3f, 0.01f, 25.0f, 2500.0f, 400.0f);      // slide
    b.AddNoiseBurst(0.30f, 0.025f, 1.0f, 0.0005f, 180.0f, 4500.0f, 700.0f);  // magazine in
    b.AddThump(0.30f, 0.08f, 0.3f, 400.0f, 250.0f, 60.0f);
    b.Finish(0.55f);
    return b;
}

Buffer MakeHit() {
    Buffer b(0.25f);
    b.AddThump(0.0f, 0.25f, 1.0f, 160.0f, 70.0f, 16.0f);
    b.AddNoiseBurst(0.0f, 0.15f, 0.5f, 0.002f, 30.0f, 900.0f, 80.0f);
    b.Finish(0.6f);
    return b;
}

Buffer MakeStrike() {
    Buffer b(0.35f);
    b.AddNoiseBurst(0.0f, 0.2f, 0.5f, 0.08f, 20.0f, 1800.0f, 300.0f);  // the swipe
    b.AddThump(0.16f, 0.18f, 0.9f, 130.0f, 60.0f, 18.0f);
    b.AddNoiseBurst(0.16f, 0.1f, 0.5f, 0.001f, 40.0f, 1200.0f, 100.0f);
    b.Finish(0.6f);
    return b;
}

// A zombie taking a bullet: a wet slap over a low thud. `pitch` scales every frequency, so the
// variants of one hit are the same sound a little higher or lower.
Buffer MakeZombieHit(float pitch) {
    Buffer b(0.22f);
    b.AddNoiseBurst(0.0f, 0.12f, 0.8f, 0.0008f, 38.0f, 1400.0f * pitch, 180.0f * pitch);  // the slap
    b.AddThump(0.0f, 0.18f, 0.8f, 210.0f * pitch, 90.0f * pitch, 22.0f);
    b.AddNoiseBurst(0.03f, 0.1f, 0.25f, 0.01f, 30.0f, 700.0f * pitch, 120.0f);  // the spatter
    b.Finish(0.5f);
    return b;
}

// A zombie going down: a falling groan (a pitch-sliding tone with noise) and a thud.
Buffer MakeZombieDeath(float pitch) {
    Buffer b(0.7f);
    b.AddThump(0.0f, 0.5f, 0.5f, 190.0f * pitch, 75.0f * pitch, 4.5f);
    b.AddThump(0.0f, 0.5f, 0.3f, 285.0f * pitch, 110.0f * pitch, 5.0f);
    b.AddNoiseBurst(0.0f, 0.45f, 0.35f, 0.04f, 6.0f, 900.0f * pitch, 150.0f);  // breath of the groan
    b.AddThump(0.42f, 0.25f, 0.9f, 120.0f, 50.0f, 16.0f);                      // the body lands
    b.AddNoiseBurst(0.42f, 0.12f, 0.4f, 0.001f, 35.0f, 800.0f, 60.0f);
    b.Finish(0.55f);
    return b;
}

// One heartbeat, "lub-dub": two soft low thumps.
Buffer MakeHeartbeat() {
    Buffer b(0.45f);
    b.AddThump(0.0f, 0.16f, 1.0f, 78.0f, 48.0f, 22.0f);
    b.AddThump(0.17f, 0.16f, 0.7f, 70.0f, 44.0f, 24.0f);
    b.Finish(0.7f);
    return b;
}

Buffer MakeClick() {
    Buffer b(0.06f);
    b.AddThump(0.0f, 0.05f, 0.8f, 2200.0f, 1500.0f, 90.0f);
    b.AddNoiseBurst(0.0f, 0.01f, 0.3f, 0.0005f, 300.0f, 6000.0f, 1500.0f);
    b.Finish(0.45f);
    return b;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: soundgen <output folder>\n");
        return 2;
    }
    const std::filesystem::path folder = argv[1];
    const std::vector<Shot> shots = {
        {"pistol", 0.35f, 16.0f, 3200.0f, 170.0f, 70.0f, 0.6f, 0.25f},
        {"smg", 0.2f, 28.0f, 3600.0f, 190.0f, 80.0f, 0.45f, 0.15f},
        {"shotgun", 0.6f, 9.0f, 1900.0f, 120.0f, 45.0f, 1.0f, 0.3f},
        {"rifle", 0.4f, 13.0f, 4200.0f, 150.0f, 60.0f, 0.7f, 0.3f},
        {"sniper", 0.9f, 7.0f, 2800.0f, 110.0f, 40.0f, 0.9f, 0.45f},
        {"heavy_machine_gun", 0.25f, 22.0f, 2400.0f, 110.0f, 50.0f, 0.9f, 0.2f},
    };
    try {
        std::filesystem::create_directories(folder);
        for (const Shot& shot : shots) MakeShot(shot).WriteWav(folder / (std::string(shot.Name) + ".wav"));
        MakeReload().WriteWav(folder / "reload.wav");
        MakeHit().WriteWav(folder / "player_hit.wav");
        MakeStrike().WriteWav(folder / "zombie_strike.wav");
        MakeClick().WriteWav(folder / "ui_click.wav");
        MakeHeartbeat().WriteWav(folder / "heartbeat.wav");
        // Variants a few semitones apart, played in turn, so a crowd's hits do not sound alike.
        const float pitches[] = {1.0f, 0.89f, 1.12f};
        for (int i = 0; i < 3; ++i) {
            const std::string n = std::to_string(i + 1);
            MakeZombieHit(pitches[i]).WriteWav(folder / ("zombie_hit_" + n + ".wav"));
            MakeZombieDeath(pitches[i]).WriteWav(folder / ("zombie_death_" + n + ".wav"));
        }
        // Music: a calm loop for the menu, a driving one for the levels.
        static const int kMenuChords[] = {0, -4, 3, -2};   // Am F C G
        static const int kLevelChords[] = {0, 0, -4, -2};  // Am Am F G
        SoundGen::MakeMusic({92.0f, 8, kMenuChords, 4, true, 0.16f, 0.22f, 0.25f, 0.0f, false})
            .WriteWav(folder / "music_menu.wav");
        SoundGen::MakeMusic({124.0f, 8, kLevelChords, 4, true, 0.12f, 0.3f, 0.55f, 0.12f, true})
            .WriteWav(folder / "music_level.wav");
    } catch (const std::exception& error) {
        std::fprintf(stderr, "soundgen: %s\n", error.what());
        return 1;
    }
    return 0;
}
