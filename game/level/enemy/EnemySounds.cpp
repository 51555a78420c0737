/*
 * Starts a clip only when its kind has a free voice and the last start is at least kMinGap old.
 * Callers share one State per kind, and a voice id stays in its slot until a later call finds it
 * no longer playing.
 */
#include "game/level/enemy/EnemySounds.h"

#include "engine/audio/Audio.h"
#include "engine/runtime/Time.h"

namespace Game::Level::Enemy {

std::array<EnemySounds::State, EnemySounds::kKinds>& EnemySounds::States() {
    static std::array<State, kKinds> states;
    return states;
}

EnemySounds::State& EnemySounds::Slot(Kind kind) { return States()[static_cast<std::size_t>(kind)]; }

bool EnemySounds::Play(Kind kind, const Clips& clips, float volume) {
    if (clips.empty()) return false;
    State& s = Slot(kind);
    const float now = Engine::Time::GameTime();
    // A clock that went back (a new run) clears the gap.
    if (s.LastStart > now) s.LastStart = -1.0f;
    std::uint32_t* free = nullptr;
    for (std::uint32_t& voice : s.Voices)
        if (!voice || !Engine::Audio::IsPlaying(voice)) {
            free = &voice;
            break;
        }
    if (!free || (s.LastStart >= 0.0f && now - s.LastStart < kMinGap)) {
        ++s.Refused;
        return false;
    }
    // Next advances even when the chosen entry is null, so the following call tries another
    // variant instead of sticking on it.
    const auto& clip = clips[s.Next++ % clips.size()];
    if (!clip) return false;
    *free = Engine::Audio::PlayOneShot(*clip, Engine::Audio::AudioGroup::Effects, volume);
    s.LastStart = now;
    ++s.Started;
    return true;
}

}  // namespace Game::Level::Enemy
