#pragma once
// The sound output: one-shot and looping voices mixed by SDL2_mixer, a master volume and a
// volume per group (music, effects). When the machine has no audio device, or the run is
// headless, the same calls go to a silent backend that only keeps time: the game never fails to
// start for want of sound.
//
// Usage:
//   Audio::Init();                                   // or Audio::Init(Backend::Silent)
//   auto shot = AudioClip::Load(Resources-path / "sounds/ui_click.wav");
//   Audio::PlayOneShot(*shot, AudioGroup::Effects, 0.8f);
//   Audio::SetGroupVolume(AudioGroup::Music, 0.5f);
//   Audio::Update(dt);                               // once per frame (silent voices keep time)
//   Audio::Shutdown();

#include "engine/audio/AudioClip.h"

#include <cstdint>

namespace Engine::Audio {

enum class AudioGroup { Music = 0, Effects = 1 };
enum class Backend { Automatic, Device, Silent };

// A playing voice; 0 is "none". Stale ids read as not playing.
using VoiceId = std::uint32_t;

// Automatic: the device when one opens, else silence. Device: the same, but a failure is
// logged as an error. Silent: no device at all. Calling Init again re-initialises.
void Init(Backend backend = Backend::Automatic);
void Shutdown();
bool IsInitialized();
// True when no sound reaches a speaker (silent backend).
bool IsSilent();

// Volumes in [0, 1] (clamped). A voice plays at master × group × its own volume; changes apply
// to the voices already playing.
void SetMasterVolume(float volume);
float MasterVolume();
void SetGroupVolume(AudioGroup group, float volume);
float GroupVolume(AudioGroup group);

// Plays the clip once (or looping). Returns 0 when every voice is busy or audio is not
// initialised; nothing fails for want of a voice.
VoiceId PlayOneShot(const AudioClip& clip, AudioGroup group = AudioGroup::Effects, float volume = 1.0f);
VoiceId PlayLooping(const AudioClip& clip, AudioGroup group, float volume = 1.0f);
void SetVoiceVolume(VoiceId voice, float volume);
void Stop(VoiceId voice);
void StopAll();
bool IsPlaying(VoiceId voice);

// Keeps time for the silent backend; harmless with a device.
void Update(float dt);

// Voices started since Init (for tests and the developer overlay).
std::uint64_t PlayCount();

}  // namespace Engine::Audio
