#pragma once
// The zombies' sounds: a hit, a death and a blow, each from a few pitch variants played in turn,
// with a cap on how many of a kind sound at once and a short gap between two starts, so that a
// crowd hit by a minigun neither clips nor drowns the shots. Process-wide: every zombie shares
// the caps.
//
//   EnemySounds::Play(EnemySounds::Kind::Hit, view.HitClips, EnemySounds::kHitVolume);

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

namespace Engine::Audio {
class AudioClip;
}

namespace Game::Level::Enemy {

class EnemySounds {
public:
    enum class Kind { Hit, Death, Strike };
    static constexpr int kKinds = 3;
    // Voices of one kind sounding at once.
    static constexpr int kMaxVoices = 3;
    // Seconds of game time between two starts of one kind.
    static constexpr float kMinGap = 0.035f;
    static constexpr float kHitVolume = 0.45f;
    static constexpr float kDeathVolume = 0.7f;
    static constexpr float kStrikeVolume = 0.8f;

    using Clips = std::vector<std::shared_ptr<const Engine::Audio::AudioClip>>;

    // Starts the next variant of `clips` unless the kind is at its cap or started too recently.
    // Returns whether a sound started.
    static bool Play(Kind kind, const Clips& clips, float volume);

    // Sounds started and refused in this process: counts that only grow, so a reader compares
    // them before and after.
    static int Started(Kind kind) { return Slot(kind).Started; }
    static int Refused(Kind kind) { return Slot(kind).Refused; }

private:
    struct State {
        std::array<std::uint32_t, kMaxVoices> Voices{};
        float LastStart = -1.0f;
        unsigned Next = 0;
        int Started = 0;
        int Refused = 0;
    };
    static std::array<State, kKinds>& States();
    static State& Slot(Kind kind);
};

}  // namespace Game::Level::Enemy
