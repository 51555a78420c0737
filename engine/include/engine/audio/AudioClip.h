#pragma once
// A sound loaded from a WAV or OGG file, ready to play. Clips are shared (shared_ptr): every
// source that plays the same file plays the same clip.

#include <filesystem>
#include <memory>
#include <string>

struct Mix_Chunk;

namespace Engine::Audio {

class AudioClip {
public:
    // Throws std::runtime_error naming the file when it is missing or not a sound. With the
    // silent backend the file is still read and checked, so bad content shows in headless runs.
    static std::shared_ptr<AudioClip> Load(const std::filesystem::path& file);

    ~AudioClip();
    AudioClip(const AudioClip&) = delete;
    AudioClip& operator=(const AudioClip&) = delete;

    const std::string& Name() const { return _name; }  // file name without folder and extension
    // Seconds; 0 when unknown (an OGG file under the silent backend).
    float Length() const { return _length; }
    // The SDL_mixer chunk behind the clip, for the mixer backend; SDL_mixer's headers are not on
    // the game's include path, so only the audio module's own sources can use it.
    Mix_Chunk* Native() const { return _chunk; }

private:
    AudioClip() = default;
    std::string _name;
    float _length = 0.0f;
    Mix_Chunk* _chunk = nullptr;  // owned; null under the silent backend
};

}  // namespace Engine::Audio
