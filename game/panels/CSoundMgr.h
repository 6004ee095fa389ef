// Sound by sound id: background music (one piece at a time, never restarted
// while it plays) and effects, both named by the sound table ("sound.dat")
// and found under "Music/". The button seam of the widget library
// (widgets/UIButtonSound.h) plays through here once the start-up installs
// it.
//
// Everything is played through a SoundOutput: the engine's audio
// (SimpleAudioEngine) unless a test installs another. An id the sound table
// does not have plays nothing.
//
// Ownership: the manager is a function-static singleton; an installed
// output is not owned and must outlive its installation.
// Threads: main thread only.
#pragma once

#include <string>

#include "CCObject.h"
#include "data/cfg/SoundIds.h"
#include "widgets/UIButtonSound.h"

class SoundOutput {
public:
    virtual ~SoundOutput() = default;
    virtual void playMusic(const std::string& path, bool loop);
    // Keeps the music's data.
    virtual void stopMusic();
    // Once.
    virtual void playEffect(const std::string& path);
    virtual void setMusicVolume(float volume);
    virtual float getMusicVolume();
    virtual void setEffectsVolume(float volume);
    virtual float getEffectsVolume();
};

// The output in use; never null.
SoundOutput* GetSoundOutput();
// Installs an output (not owned); null restores the engine's audio.
void SetSoundOutput(SoundOutput* output);

class CSoundMgr : public cocos2d::CCObject, public UIButtonSoundPlayer {
public:
    static CSoundMgr* GetInst();

    // Loops the id's music unless that id already plays.
    void PlayGameBGM(E_BGM_TYPE id);
    void StopGameBGM();
    void PlayGameSound(E_BGM_TYPE id);
    void setBGMVolume(float volume);
    float getBGMVolume() const;
    void setSoundVolume(float volume);
    float getSoundVolume() const;
    // The push-down listener of sounding buttons: the sender's sound id.
    void onButtonPushed(cocos2d::CCObject* sender);
    void playButtonSound(int soundId) override;

    // -1 when no music plays.
    int currentMusicId() const { return m_nCurrentBGM; }
    bool isMusicPlaying() const { return m_bPlaying; }
    // Forgets the current music (tests).
    void reset();

private:
    CSoundMgr() = default;

    int m_nCurrentBGM = -1;
    bool m_bPlaying = false;
};
