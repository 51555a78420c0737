/*
 * Loads a sound file into a shared clip and works out its length in seconds. With the mixer open,
 * SDL_mixer decodes the file and the clip owns the resulting chunk. Otherwise the file is only
 * checked, and a WAV is measured so silent playback can time it. Failures throw with the file's
 * path in the message.
 */
#include "engine/audio/AudioClip.h"

#include "engine/base/ColdWork.h"

#include "AudioBackend.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <cstring>
#include <fstream>
#include <stdexcept>

namespace Engine::Audio {

AudioClip::~AudioClip() {
    if (_chunk) Mix_FreeChunk(_chunk);
}

std::shared_ptr<AudioClip> AudioClip::Load(const std::filesystem::path& file) {
    std::error_code ec;
    // The error_code overload keeps a filesystem error from throwing its own exception, so it ends
    // in the same message as a missing file.
    if (!std::filesystem::is_regular_file(file, ec))
        throw std::runtime_error(file.string() + ": sound file not found");
    std::shared_ptr<AudioClip> clip(new AudioClip());
    clip->_name = file.stem().string();
    ColdWork::Note(ColdWork::Kind::SoundDecoded, clip->_name);

    if (MixerOpen()) {
        clip->_chunk = Mix_LoadWAV(file.string().c_str());
        if (!clip->_chunk)
            throw std::runtime_error(file.string() + ": not a sound SDL_mixer can read (" + Mix_GetError() +
                                     ")");
        int frequency = 0, channels = 0;
        Uint16 format = 0;
        // Mix_LoadWAV converts samples to the device's format, so the length must come from the
        // device's spec, not the file's. At 44100 Hz, 2 channels and 2 bytes a sample, 88200 bytes
        // last 0.5 s.
        Mix_QuerySpec(&frequency, &format, &channels);
        const int bytes = SDL_AUDIO_BITSIZE(format) / 8;
        if (frequency > 0 && channels > 0 && bytes > 0)
            clip->_length =
                static_cast<float>(clip->_chunk->alen) / static_cast<float>(frequency * channels * bytes);
        return clip;
    }

    // No device: check the file all the same, and learn a WAV's length for the silent voices.
    char magic[4] = {};
    // A file shorter than four bytes leaves zeros in magic and is rejected below.
    std::ifstream(file, std::ios::binary).read(magic, 4);
    if (std::memcmp(magic, "RIFF", 4) == 0) {
        SDL_AudioSpec format;
        Uint8* buffer = nullptr;
        Uint32 length = 0;
        if (!SDL_LoadWAV(file.string().c_str(), &format, &buffer, &length))
            throw std::runtime_error(file.string() + ": not a readable WAV file (" + SDL_GetError() + ")");
        const int bytes = SDL_AUDIO_BITSIZE(format.format) / 8;
        if (format.freq > 0 && format.channels > 0 && bytes > 0)
            clip->_length =
                static_cast<float>(length) / static_cast<float>(format.freq * format.channels * bytes);
        // Only the byte count was needed, so the samples are released at once.
        SDL_FreeWAV(buffer);
    } else if (std::memcmp(magic, "OggS", 4) != 0) {
        // An OGG file passes on its first four bytes alone, and its length is not measured.
        throw std::runtime_error(file.string() + ": neither a WAV nor an OGG file");
    }
    return clip;
}

}  // namespace Engine::Audio
