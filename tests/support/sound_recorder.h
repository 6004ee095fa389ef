// An audio output for tests that plays nothing and keeps what reached it:
// the last music and every effect, in order. Volumes read 1.
#pragma once

#include <string>
#include <vector>

#include "panels/CSoundMgr.h"

namespace testsupport {

class SoundRecorder : public SoundOutput {
public:
    void playMusic(const std::string& path, bool) override { music = path; }
    void stopMusic() override {}
    void playEffect(const std::string& path) override { effects.push_back(path); }
    void setMusicVolume(float) override {}
    float getMusicVolume() override { return 1.f; }
    void setEffectsVolume(float) override {}
    float getEffectsVolume() override { return 1.f; }

    std::string music;
    std::vector<std::string> effects;
};

}  // namespace testsupport
