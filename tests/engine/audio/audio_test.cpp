// Sound on SDL2_mixer's dummy driver (the tests' SDL_AUDIODRIVER): music
// and effects play, pause, resume and stop, volumes hold, unknown files are
// refused with a log line; and with no device at all every call still
// answers, with one log line.
#include <gtest/gtest.h>

#include <SDL_mixer.h>
#include <dlfcn.h>
#include <unistd.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "CCFileUtils.h"
#include "SimpleAudioEngine.h"
#include "test_support.h"

// Checks the audio engine against SDL2_mixer, using WAV files generated into a temporary directory
// that each test makes the file utilities' only search path. Tests reach the engine through
// sharedEngine(), and TearDown shuts it down with end(). The device tests set SDL_AUDIODRIVER
// before their first sharedEngine() call, so that call sees their driver, and restore the variable
// afterwards. Mixer state is read directly with Mix_* queries next to the engine's own answers,
// and log output is captured to check that problems are reported once.
USING_NS_CC;
using CocosDenshion::SimpleAudioEngine;

namespace {

// A mono 16-bit PCM WAV of a 440 Hz tone.
std::string wav(double seconds) {
    // 2 bytes per mono 16-bit sample: 2.0 s gives 44100 samples and 88200 bytes.
    const uint32_t rate = 22050, samples = (uint32_t)(rate * seconds), bytes = samples * 2;
    std::string out;
    auto u32 = [&](uint32_t v) { out.append(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [&](uint16_t v) { out.append(reinterpret_cast<const char*>(&v), 2); };
    out += "RIFF";
    // RIFF size counts everything after this field: 4 bytes of "WAVE", the 24-byte fmt chunk and
    // the 8-byte data header make 36, plus the samples.
    u32(36 + bytes);
    out += "WAVEfmt ";
    // fmt chunk: 16 bytes long, format 1 (PCM), 1 channel, the sample rate, byte rate = rate × 2,
    // block align 2, and 16 bits per sample.
    u32(16);
    u16(1);
    u16(1);
    u32(rate);
    u32(rate * 2);
    u16(2);
    u16(16);
    out += "data";
    u32(bytes);
    // Amplitude 8000 of 32767; the cast through int16_t keeps negative samples in two's
    // complement.
    for (uint32_t i = 0; i < samples; ++i) u16((uint16_t)(int16_t)(8000 * sin(i * 2 * M_PI * 440 / rate)));
    return out;
}

class AudioTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir.write("Music/theme.wav", wav(2.0));
        dir.write("Music/Snd/click.wav", wav(0.5));
        // Text under a sound file's name, so the file is found but cannot be decoded.
        dir.write("Music/broken.ogg", "not a sound at all");
        files = CCFileUtils::sharedFileUtils();
        // Saved and restored in TearDown; purging the cache keeps paths resolved under other
        // search paths from being reused.
        saved = files->getSearchPaths();
        files->setSearchPaths({dir.path() + "/"});
        files->purgeCachedEntries();
    }
    void TearDown() override {
        // Shuts the engine down so the next test's sharedEngine() call starts a new one.
        SimpleAudioEngine::end();
        files->setSearchPaths(saved);
        files->purgeCachedEntries();
    }
    testsupport::TempDir dir;
    CCFileUtils* files = nullptr;
    std::vector<std::string> saved;
};

}  // namespace

TEST_F(AudioTest, MusicAndEffectsOnTheDummyDriver) {
    testsupport::LogCapture log;
    SimpleAudioEngine* audio = SimpleAudioEngine::sharedEngine();
    // The rest of the test needs a device, so it stops here if none opened.
    ASSERT_TRUE(audio->hasDevice()) << "SDL_AUDIODRIVER=dummy opens a device";
    EXPECT_TRUE(audio->willPlayBackgroundMusic());

    audio->preloadBackgroundMusic("Music/theme.wav");
    EXPECT_FALSE(audio->isBackgroundMusicPlaying());
    audio->playBackgroundMusic("Music/theme.wav", true);
    EXPECT_TRUE(audio->isBackgroundMusicPlaying());
    audio->pauseBackgroundMusic();
    EXPECT_FALSE(audio->isBackgroundMusicPlaying());
    audio->rewindBackgroundMusic();
    // Rewinding must not resume a paused piece.
    EXPECT_FALSE(audio->isBackgroundMusicPlaying()) << "a paused piece stays paused when rewound";
    audio->resumeBackgroundMusic();
    EXPECT_TRUE(audio->isBackgroundMusicPlaying());
    audio->stopBackgroundMusic();
    EXPECT_FALSE(audio->isBackgroundMusicPlaying());
    audio->playBackgroundMusic("Music/theme.wav", true);   // kept after a plain stop
    EXPECT_TRUE(audio->isBackgroundMusicPlaying());
    audio->stopBackgroundMusic(true);

    audio->setBackgroundMusicVolume(0.25f);
    EXPECT_FLOAT_EQ(0.25f, audio->getBackgroundMusicVolume());
    // Mix_VolumeMusic(-1) only queries; 0.25 of the mixer's 0–128 scale is 32.
    EXPECT_EQ(32, Mix_VolumeMusic(-1));
    audio->setEffectsVolume(7.f);
    EXPECT_FLOAT_EQ(1.f, audio->getEffectsVolume()) << "clamped";
    audio->setEffectsVolume(0.5f);

    // Two loops of the same file get distinct, non-zero ids, each on its own channel.
    const unsigned int a = audio->playEffect("Music/Snd/click.wav", true);
    const unsigned int b = audio->playEffect("Music/Snd/click.wav", true);
    EXPECT_NE(0u, a);
    EXPECT_NE(a, b);
    EXPECT_EQ(2, Mix_Playing(-1));
    audio->pauseEffect(a);
    EXPECT_EQ(1, Mix_Paused(-1));
    audio->resumeEffect(a);
    EXPECT_EQ(0, Mix_Paused(-1));
    audio->pauseAllEffects();
    EXPECT_EQ(2, Mix_Paused(-1));
    audio->resumeAllEffects();
    audio->stopEffect(a);
    EXPECT_EQ(1, Mix_Playing(-1));
    // Stopping an ended or unknown id changes nothing, and the other loop keeps playing.
    audio->stopEffect(a);        // ended: ignored
    audio->stopEffect(12345);    // never played: ignored
    EXPECT_EQ(1, Mix_Playing(-1));
    audio->unloadEffect("Music/Snd/click.wav");
    // Unloading the file also stops b, the loop still playing it.
    EXPECT_EQ(0, Mix_Playing(-1));

    // So that the counts below see only lines from here on.
    log.clear();
    EXPECT_EQ(0u, audio->playEffect("Music/Snd/missing.wav"));
    EXPECT_EQ(0u, audio->playEffect("Music/Snd/missing.wav"));
    // Two failed plays of the same file give one log line, not one per call.
    EXPECT_EQ(1u, log.count("Music/Snd/missing.wav")) << "one line per file";
    EXPECT_TRUE(log.contains("not found in the search paths"));
    audio->playBackgroundMusic("Music/broken.ogg");
    EXPECT_FALSE(audio->isBackgroundMusicPlaying());
    EXPECT_TRUE(log.contains("Music/broken.ogg could not be decoded"));
    audio->playBackgroundMusic(nullptr);
    // An empty name gives 0; the null name above must simply return.
    EXPECT_EQ(0u, audio->playEffect(""));
}

TEST_F(AudioTest, WithoutADeviceEveryCallAnswersAndOneLineSaysWhy) {
    const char* driver = getenv("SDL_AUDIODRIVER");
    const std::string previous = driver ? driver : "";
    // A driver name SDL cannot open, so the engine starts with no device.
    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    testsupport::LogCapture log;
    SimpleAudioEngine* audio = SimpleAudioEngine::sharedEngine();
    EXPECT_FALSE(audio->hasDevice());
    EXPECT_FALSE(audio->willPlayBackgroundMusic());
    audio->playBackgroundMusic("Music/theme.wav", true);
    EXPECT_FALSE(audio->isBackgroundMusicPlaying());
    audio->pauseBackgroundMusic();
    audio->resumeBackgroundMusic();
    audio->rewindBackgroundMusic();
    audio->stopBackgroundMusic(true);
    audio->setBackgroundMusicVolume(0.3f);
    // The volume is still stored and reported without a device.
    EXPECT_FLOAT_EQ(0.3f, audio->getBackgroundMusicVolume());
    EXPECT_EQ(0u, audio->playEffect("Music/Snd/click.wav"));
    audio->pauseEffect(1);
    audio->resumeAllEffects();
    audio->stopAllEffects();
    audio->preloadEffect("Music/Snd/click.wav");
    audio->unloadEffect("Music/Snd/click.wav");
    EXPECT_EQ(0u, audio->playEffect("Music/Snd/missing.wav"));
    // Every call above answers, and across all of them "no audio device" is logged once.
    EXPECT_EQ(1u, log.count("no audio device"));
    EXPECT_TRUE(log.contains("missing.wav")) << "unknown files are still named";
    SimpleAudioEngine::end();
    // An empty previous value means the variable was unset, so it is removed rather than set to
    // "".
    if (previous.empty()) {
        unsetenv("SDL_AUDIODRIVER");
    } else {
        setenv("SDL_AUDIODRIVER", previous.c_str(), 1);
    }
}

// Where no sound card answers ALSA, alsa-lib's own error lines stay off
// stderr (they go to the debug log): the one line saying there is no
// device is all a player sees.
TEST_F(AudioTest, NoSoundCardOnAlsaIsOneLineNotTheLibrarysErrors) {
    // Only checks that alsa-lib can be loaded; the handle is closed again at once.
    void* alsa = dlopen("libasound.so.2", RTLD_LAZY | RTLD_LOCAL);
    if (!alsa) GTEST_SKIP() << "no ALSA library on this machine";
    dlclose(alsa);
    const char* driver = getenv("SDL_AUDIODRIVER");
    const std::string previous = driver ? driver : "";
    setenv("SDL_AUDIODRIVER", "alsa", 1);
    testsupport::TempDir out;
    const std::string errors = out.path() + "/stderr.txt";
    testsupport::LogCapture log;
    bool device = false;
    {
        testsupport::DebugLevel debug;
        // Flushing first keeps earlier buffered stderr out of the file; dup keeps the real fd 2 so
        // it can be put back.
        std::fflush(stderr);
        const int saved = dup(2);
        FILE* file = std::fopen(errors.c_str(), "w");
        ASSERT_NE(file, nullptr);
        dup2(fileno(file), 2);
        // Creating the engine is what opens the device and could make alsa-lib write errors.
        device = SimpleAudioEngine::sharedEngine()->hasDevice();
        SimpleAudioEngine::end();
        std::fflush(stderr);
        // Put fd 2 back before anything else can write to the file.
        dup2(saved, 2);
        close(saved);
        std::fclose(file);
    }
    if (previous.empty()) {
        unsetenv("SDL_AUDIODRIVER");
    } else {
        setenv("SDL_AUDIODRIVER", previous.c_str(), 1);
    }
    // With a real card there is nothing to check.
    if (device) GTEST_SKIP() << "a sound card answered on ALSA";
    // Nothing at all reached stderr while the engine started and stopped.
    EXPECT_EQ(testsupport::readFile(errors), "");
    EXPECT_EQ(1u, log.count("no audio device"));
    EXPECT_TRUE(log.contains("ALSA lib ")) << "kept at the debug level";
}
