/*
 * SoundOutput's default methods pass straight to SimpleAudioEngine, and GetSoundOutput and
 * SetSoundOutput keep the active output in a seam slot. CSoundMgr looks each id up in the game
 * data's sound table, turns the row's file name into a path under "Music/", plays it through the
 * active output and remembers which music id plays.
 */
#include "panels/CSoundMgr.h"

#include "SimpleAudioEngine.h"
#include "core/services/SeamSlot.h"
#include "data/GameDataMgr.h"
#include "widgets/UIButton.h"

using CocosDenshion::SimpleAudioEngine;

namespace {

const char* const kSoundFolder = "Music/";

// The table's file name as the music path: without trailing line ends.
std::string musicPath(const std::string& file) {
    // For example, "battle.mp3\r\n" gives "Music/battle.mp3"; characters other than line ends are
    // kept.
    std::string path = kSoundFolder + file;
    while (!path.empty() && (path.back() == '\r' || path.back() == '\n')) path.pop_back();
    return path;
}

// As the effect path: cut before the first carriage return.
std::string effectPath(const std::string& file) {
    const std::string path = kSoundFolder + file;
    // With no carriage return, find gives npos and the whole path is kept; a lone "\n" is not cut
    // here.
    return path.substr(0, path.find('\r'));
}

}  // namespace

void SoundOutput::playMusic(const std::string& path, bool loop) {
    SimpleAudioEngine::sharedEngine()->playBackgroundMusic(path.c_str(), loop);
}

void SoundOutput::stopMusic() { SimpleAudioEngine::sharedEngine()->stopBackgroundMusic(false); }

void SoundOutput::playEffect(const std::string& path) { SimpleAudioEngine::sharedEngine()->playEffect(path.c_str(), false); }

void SoundOutput::setMusicVolume(float volume) { SimpleAudioEngine::sharedEngine()->setBackgroundMusicVolume(volume); }

float SoundOutput::getMusicVolume() { return SimpleAudioEngine::sharedEngine()->getBackgroundMusicVolume(); }

void SoundOutput::setEffectsVolume(float volume) { SimpleAudioEngine::sharedEngine()->setEffectsVolume(volume); }

float SoundOutput::getEffectsVolume() { return SimpleAudioEngine::sharedEngine()->getEffectsVolume(); }

SoundOutput* GetSoundOutput() { return seamSlot<SoundOutput>().get(); }

void SetSoundOutput(SoundOutput* output) { seamSlot<SoundOutput>().set(output); }

CSoundMgr* CSoundMgr::GetInst() {
    static CSoundMgr* instance = new CSoundMgr();
    return instance;
}

void CSoundMgr::PlayGameBGM(E_BGM_TYPE id) {
    // Only an id that is already playing is skipped; after StopGameBGM the flag is false, so the
    // same id starts again.
    if (id == m_nCurrentBGM && m_bPlaying) return;
    SsoundCfg* row = CGameDataMgr::GetInst()->GetSoundCfg(id);
    // An id without a row leaves the current music and state as they were.
    if (!row) return;
    GetSoundOutput()->playMusic(musicPath(row->file), true);
    m_nCurrentBGM = id;
    m_bPlaying = true;
}

void CSoundMgr::StopGameBGM() {
    GetSoundOutput()->stopMusic();
    m_nCurrentBGM = -1;
    m_bPlaying = false;
}

void CSoundMgr::PlayGameSound(E_BGM_TYPE id) {
    if (SsoundCfg* row = CGameDataMgr::GetInst()->GetSoundCfg(id)) GetSoundOutput()->playEffect(effectPath(row->file));
}

void CSoundMgr::setBGMVolume(float volume) { GetSoundOutput()->setMusicVolume(volume); }

float CSoundMgr::getBGMVolume() const { return GetSoundOutput()->getMusicVolume(); }

void CSoundMgr::setSoundVolume(float volume) { GetSoundOutput()->setEffectsVolume(volume); }

float CSoundMgr::getSoundVolume() const { return GetSoundOutput()->getEffectsVolume(); }

void CSoundMgr::onButtonPushed(cocos2d::CCObject* sender) {
    // Senders that are not buttons play nothing.
    if (auto* button = dynamic_cast<cocos2d::extension::UIButton*>(sender)) playButtonSound(button->getSoundId());
}

// The int goes to the enum unchecked; an id without a table row then plays nothing.
void CSoundMgr::playButtonSound(int soundId) { PlayGameSound(static_cast<E_BGM_TYPE>(soundId)); }

void CSoundMgr::reset() {
    // Only the bookkeeping is reset: music already playing is not stopped.
    m_nCurrentBGM = -1;
    m_bPlaying = false;
}
