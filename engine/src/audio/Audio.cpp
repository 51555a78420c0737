/*
 * Keeps the engine's one table of playing voices on top of a backend that is either the SDL mixer
 * or silent. Init picks the backend and sizes the table to its channels; before that, and after
 * Shutdown, plays return id 0 and calls on voices do nothing. A successful play stores its group
 * and volume under its channel and returns an id, which later calls turn back into a channel
 * through ChannelOf.
 */
#include "engine/audio/Audio.h"

#include "AudioBackend.h"

#include "engine/base/Log.h"

#include <algorithm>
#include <vector>

namespace Engine::Audio {

namespace {

struct Voice {
    // 0 marks a channel not used since Init; plays count from 1.
    std::uint32_t Generation = 0;
    AudioGroup Group = AudioGroup::Effects;
    float Volume = 1.0f;
};

struct State {
    std::unique_ptr<AudioBackend> backend;
    float master = 1.0f;
    float groups[2] = {1.0f, 1.0f};
    std::vector<Voice> voices;
    std::uint32_t generation = 0;
    std::uint64_t plays = 0;
};

State& S() {
    static State state;
    return state;
}

float Clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }

int MixVolume(const Voice& voice) {
    const State& s = S();
    const float v = s.master * s.groups[static_cast<int>(voice.Group)] * voice.Volume;
    // Scales 0..1 to the backend's 0..128, rounded to nearest: 0.5 master * 0.5 group * 1.0 voice
    // gives 32, and 0.8 alone gives 102.
    return static_cast<int>(v * 128.0f + 0.5f);
}

// A voice id packs the channel (low 8 bits) with the generation of the play.
VoiceId MakeId(int channel, std::uint32_t generation) {
    // Channel 3 in generation 5 gives 5 * 256 + 4 = 1284.
    return (generation << 8) | static_cast<std::uint32_t>(channel + 1);
}

int ChannelOf(VoiceId id) {
    State& s = S();
    if (!s.backend || id == 0) return -1;
    const int channel = static_cast<int>(id & 0xffu) - 1;
    if (channel < 0 || channel >= static_cast<int>(s.voices.size())) return -1;
    // A mismatch means a later play took the channel or the id predates the last Init, so it must
    // not touch the current voice.
    if (s.voices[static_cast<std::size_t>(channel)].Generation != (id >> 8)) return -1;
    return channel;
}

VoiceId Start(const AudioClip& clip, AudioGroup group, float volume, bool loop) {
    State& s = S();
    if (!s.backend) return 0;
    Voice voice{0, group, Clamp01(volume)};
    // The backend picks the channel, so the voice can be stored only afterwards; a failed play
    // leaves the counters unchanged.
    const int channel = s.backend->Play(clip, loop, MixVolume(voice));
    if (channel < 0 || channel >= static_cast<int>(s.voices.size())) return 0;
    // Kept to 24 bits, all the id has room for; 0 is skipped on wrap because it means unused.
    s.generation = (s.generation + 1) & 0xffffffu;
    if (s.generation == 0) s.generation = 1;
    voice.Generation = s.generation;
    s.voices[static_cast<std::size_t>(channel)] = voice;
    ++s.plays;
    return MakeId(channel, voice.Generation);
}

void ApplyVolumes() {
    State& s = S();
    if (!s.backend) return;
    for (std::size_t i = 0; i < s.voices.size(); ++i) {
        // Finished channels are skipped; their next play gets a fresh mix in Start.
        if (s.voices[i].Generation != 0 && s.backend->IsPlaying(static_cast<int>(i)))
            s.backend->SetVolume(static_cast<int>(i), MixVolume(s.voices[i]));
    }
}

}  // namespace

void Init(Backend backend) {
    // Shutdown leaves the volumes and the generation count alone, so levels set before Init still
    // hold and ids from before it do not match new voices.
    Shutdown();
    State& s = S();
    if (backend != Backend::Silent) {
        std::string error;
        s.backend = CreateMixerBackend(error);
        if (!s.backend) {
            const std::string line = "Audio: no sound device (" + error + "); playing silently";
            if (backend == Backend::Device) {
                Log::Error(line);
            } else {
                Log::Info(line);
            }
        }
    }
    if (!s.backend) s.backend = CreateSilentBackend();
    s.voices.assign(static_cast<std::size_t>(s.backend->ChannelCount()), Voice{});
    s.plays = 0;
}

void Shutdown() {
    State& s = S();
    s.backend.reset();
    s.voices.clear();
}

bool IsInitialized() { return S().backend != nullptr; }

bool IsSilent() { return !S().backend || S().backend->IsSilent(); }

void SetMasterVolume(float volume) {
    S().master = Clamp01(volume);
    ApplyVolumes();
}

float MasterVolume() { return S().master; }

void SetGroupVolume(AudioGroup group, float volume) {
    S().groups[static_cast<int>(group)] = Clamp01(volume);
    ApplyVolumes();
}

float GroupVolume(AudioGroup group) { return S().groups[static_cast<int>(group)]; }

VoiceId PlayOneShot(const AudioClip& clip, AudioGroup group, float volume) {
    return Start(clip, group, volume, false);
}

VoiceId PlayLooping(const AudioClip& clip, AudioGroup group, float volume) {
    return Start(clip, group, volume, true);
}

void SetVoiceVolume(VoiceId id, float volume) {
    const int channel = ChannelOf(id);
    if (channel < 0) return;
    Voice& voice = S().voices[static_cast<std::size_t>(channel)];
    voice.Volume = Clamp01(volume);
    S().backend->SetVolume(channel, MixVolume(voice));
}

void Stop(VoiceId id) {
    const int channel = ChannelOf(id);
    if (channel >= 0) S().backend->Stop(channel);
}

void StopAll() {
    State& s = S();
    if (!s.backend) return;
    for (std::size_t i = 0; i < s.voices.size(); ++i) s.backend->Stop(static_cast<int>(i));
}

bool IsPlaying(VoiceId id) {
    const int channel = ChannelOf(id);
    return channel >= 0 && S().backend->IsPlaying(channel);
}

void Update(float dt) {
    if (S().backend) S().backend->Update(dt);
}

std::uint64_t PlayCount() { return S().plays; }

}  // namespace Engine::Audio
