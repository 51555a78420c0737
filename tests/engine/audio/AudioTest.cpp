/*
 * Exercises the engine's audio through a silent backend, SDL's dummy driver and a driver name
 * meant to fail. Playback state is global, so a test calls Init first and ends in Shutdown, either
 * directly or through AudioDriver's destructor. Plays return a voice id, with 0 meaning that
 * nothing was started, and the silent tests move time forward by passing seconds to Update. The
 * last test drives the same voices through an AudioSource component.
 */
#include "engine/audio/Audio.h"

#include "engine/base/Log.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

using namespace Engine::Audio;

namespace {

// Without the environment variable the path is relative, so the tests must then run from the
// folder that contains assets.
std::filesystem::path Sounds() {
    const char* root = std::getenv("BRINDLEFORT_ASSETS");
    return (root ? std::filesystem::path(root) : std::filesystem::path("assets")) / "sounds";
}

// Runs the body with SDL's audio driver set to `driver`, restoring the old one afterwards.
struct AudioDriver {
    std::string old;
    // Tells a variable that was unset from one that was set to an empty string, so the destructor
    // can restore either state.
    bool had;
    explicit AudioDriver(const char* driver) : had(std::getenv("SDL_AUDIODRIVER") != nullptr) {
        // Copies the text, because the pointer from getenv may no longer be valid after setenv.
        if (had) old = std::getenv("SDL_AUDIODRIVER");
        setenv("SDL_AUDIODRIVER", driver, 1);
    }
    ~AudioDriver() {
        // Audio shuts down while the test's driver name is still in place, before the environment
        // changes back.
        Shutdown();
        if (had) {
            setenv("SDL_AUDIODRIVER", old.c_str(), 1);
        } else {
            unsetenv("SDL_AUDIODRIVER");
        }
    }
};

}  // namespace

TEST(Audio, FallsBackToSilenceWithoutADeviceAndStillKeepsTime) {
    AudioDriver driver("no-such-driver");
    // Capture has to begin before Init, or the fallback message checked below would be missed.
    Engine::LogCapture log;
    Init();
    ASSERT_TRUE(IsInitialized());
    EXPECT_TRUE(IsSilent());
    EXPECT_TRUE(log.Contains("no sound device"));
    EXPECT_TRUE(log.Texts(Engine::LogLevel::Error).empty()) << "an automatic fallback is not an error";

    const auto shot = AudioClip::Load(Sounds() / "pistol.wav");
    EXPECT_EQ(shot->Name(), "pistol");
    EXPECT_NEAR(shot->Length(), 0.35f, 0.01f);
    const VoiceId voice = PlayOneShot(*shot);
    ASSERT_NE(voice, 0u);
    EXPECT_TRUE(IsPlaying(voice));
    // The clip lasts about 0.35 s, so it is still running at 0.2 s and over at 0.4 s.
    Update(0.2f);
    EXPECT_TRUE(IsPlaying(voice));
    Update(0.2f);
    EXPECT_FALSE(IsPlaying(voice)) << "a one-shot ends after its length";
    EXPECT_EQ(PlayCount(), 1u);

    // A device asked for explicitly and missing is an error in the log, never a failure.
    Init(Backend::Device);
    EXPECT_TRUE(IsSilent());
    EXPECT_FALSE(log.Texts(Engine::LogLevel::Error).empty());
}

TEST(Audio, VoicesRunOutAndStaleIdsReadAsStopped) {
    Init(Backend::Silent);
    const auto click = AudioClip::Load(Sounds() / "ui_click.wav");
    std::vector<VoiceId> voices;
    for (int i = 0; i < 40; ++i) voices.push_back(PlayOneShot(*click));
    // An id of 0 marks a dropped play, so 40 requests against 32 voices must give 8 zeros.
    EXPECT_EQ(std::count(voices.begin(), voices.end(), 0u), 40 - 32) << "32 voices; the rest are dropped";
    const VoiceId first = voices[0];
    Stop(first);
    EXPECT_FALSE(IsPlaying(first));
    // Stop freed a single channel and this play takes it, which is why the loop requested below
    // finds none left.
    const VoiceId reused = PlayOneShot(*click);
    ASSERT_NE(reused, 0u);
    EXPECT_NE(reused, first) << "a new play on the same channel gets a new id";
    EXPECT_FALSE(IsPlaying(first));
    EXPECT_TRUE(IsPlaying(reused));
    const VoiceId loop = PlayLooping(*click, AudioGroup::Music);
    EXPECT_EQ(loop, 0u) << "all channels busy";
    StopAll();
    const VoiceId music = PlayLooping(*click, AudioGroup::Music);
    Update(10.0f);
    EXPECT_TRUE(IsPlaying(music)) << "a loop plays until stopped";
    Shutdown();
    EXPECT_EQ(PlayOneShot(*click), 0u) << "nothing plays once audio is shut down";
}

TEST(Audio, PlaysOnADeviceWithVolumes) {
    AudioDriver driver("dummy");
    Init();
    // Skipping returns from the test body, and the driver object's destructor still shuts audio
    // down and restores the variable.
    if (IsSilent()) GTEST_SKIP() << "SDL's dummy audio driver is not available here";
    const auto clip = AudioClip::Load(Sounds() / "sniper.wav");
    EXPECT_NEAR(clip->Length(), 0.9f, 0.02f);
    // Volumes are clamped to 0..1: 1.5 reads back as 1 here, and -1 reads back as 0 further down.
    SetMasterVolume(1.5f);
    EXPECT_FLOAT_EQ(MasterVolume(), 1.0f);
    SetGroupVolume(AudioGroup::Effects, 0.25f);
    const VoiceId voice = PlayOneShot(*clip, AudioGroup::Effects, 0.5f);
    ASSERT_NE(voice, 0u);
    EXPECT_TRUE(IsPlaying(voice));
    SetGroupVolume(AudioGroup::Effects, -1.0f);
    EXPECT_FLOAT_EQ(GroupVolume(AudioGroup::Effects), 0.0f);
    Stop(voice);
    EXPECT_FALSE(IsPlaying(voice));
    // Puts the group back to full volume so the zero set above is not left behind.
    SetGroupVolume(AudioGroup::Effects, 1.0f);
}

TEST(AudioClip, BadFilesNameTheFile) {
    Init(Backend::Silent);
    const auto folder = std::filesystem::temp_directory_path();
    const auto text = folder / "not-a-sound.wav";
    std::ofstream(text) << "hello";
    const struct {
        std::filesystem::path File;
        const char* Expected;
    } cases[] = {
        {folder / "missing-sound.wav", "missing-sound.wav: sound file not found"},
        {text, "not-a-sound.wav: neither a WAV nor an OGG file"},
    };
    for (const auto& c : cases) {
        try {
            AudioClip::Load(c.File);
            ADD_FAILURE() << "loaded " << c.File;
        } catch (const std::runtime_error& e) {
            // Looks for a substring because the message may carry the folder in front of the file
            // name.
            EXPECT_NE(std::string(e.what()).find(c.Expected), std::string::npos) << e.what();
        }
    }
    std::filesystem::remove(text);
    Shutdown();
}

#include "engine/audio/AudioSource.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "engine/services/Services.h"

TEST(AudioSource, PlaysItsClipAndOneShotsAndStopsWhenDisabled) {
    Engine::Services services;  // the world the gun lives in
    Init(Backend::Silent);
    auto reload = AudioClip::Load(Sounds() / "reload.wav");
    auto shot = AudioClip::Load(Sounds() / "rifle.wav");
    Engine::GameObject& gun = Engine::GameObject::Create("Gun");
    auto& source = gun.AddComponent<Engine::AudioSource>(reload);
    source.SetLoop(true);
    source.Play();
    EXPECT_TRUE(source.IsPlaying());
    source.PlayOneShot(shot);
    source.PlayOneShot(shot, 0.5f);
    // One Play and two PlayOneShot calls make three. The one-shots do not replace the looping
    // clip.
    EXPECT_EQ(PlayCount(), 3u);
    Update(5.0f);
    EXPECT_TRUE(source.IsPlaying()) << "looping";
    gun.SetActive(false);
    EXPECT_FALSE(source.IsPlaying());
    Shutdown();
}
