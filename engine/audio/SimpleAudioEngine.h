// Background music and sound effects on SDL2_mixer (what Debian's build
// plays: WAV, OGG, MP3). Files are found through the search paths.
//
// Without an audio device (no sound card, or a driver that does not open)
// every call still works: nothing is heard, playing answers false, effect
// ids are 0, volumes are kept; the reason is logged once. A file that is
// not found or not decoded is refused with one log line per file (its
// name and the path tried), and a sound that failed never stops the
// program.
//
// Volumes run from 0 to 1 (clamped). Effect ids start at 1; 0 means
// nothing was played, and an id whose sound has ended or was replaced on
// its channel is ignored.
//
// Main thread only (SDL2_mixer's own thread touches none of this state).
// end() closes the device; the program's teardown calls it.
#pragma once

namespace CocosDenshion {

class SimpleAudioEngine {
public:
    // The engine, opening the audio device on first use.
    static SimpleAudioEngine* sharedEngine();
    // Stops every sound, frees them and closes the device; the next
    // sharedEngine() opens it again.
    static void end();

    // One piece of music at a time: loading another replaces it.
    void preloadBackgroundMusic(const char* path);
    void playBackgroundMusic(const char* path, bool loop = false);
    // releaseData also frees the loaded music.
    void stopBackgroundMusic(bool releaseData = false);
    void pauseBackgroundMusic();
    void resumeBackgroundMusic();
    // From the start, as it was playing (looping or not); nothing when
    // stopped.
    void rewindBackgroundMusic();
    // Whether music can be heard at all (a device is open).
    bool willPlayBackgroundMusic();
    // Playing and not paused.
    bool isBackgroundMusicPlaying();
    float getBackgroundMusicVolume() { return m_fMusicVolume; }
    void setBackgroundMusicVolume(float volume);

    float getEffectsVolume() { return m_fEffectsVolume; }
    void setEffectsVolume(float volume);
    unsigned int playEffect(const char* path, bool loop = false);
    void pauseEffect(unsigned int soundId);
    void pauseAllEffects();
    void resumeEffect(unsigned int soundId);
    void resumeAllEffects();
    void stopEffect(unsigned int soundId);
    void stopAllEffects();
    void preloadEffect(const char* path);
    // Stops the effect wherever it plays and frees it.
    void unloadEffect(const char* path);

    // Whether a device opened (tests).
    bool hasDevice() const { return m_bDevice; }

private:
    SimpleAudioEngine();
    ~SimpleAudioEngine();
    struct Impl;
    Impl* m_pImpl;
    bool m_bDevice = false;
    float m_fMusicVolume = 1.f;
    float m_fEffectsVolume = 1.f;
};

}  // namespace CocosDenshion
