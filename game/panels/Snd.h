// Effect files played at once or after a delay, random variants of an
// effect, and the sound of a button.
//
// Names: "hit.wav" plays "Music/Snd/hit.wav". A name starting with '*'
// picks a variant: "*3=hit_%d.wav" plays one of hit_1.wav .. hit_3.wav at
// random (rand()); the pattern must hold exactly one "%d" conversion, and
// the name and the formatted result fit in 255 bytes. A name that cannot be
// read that way plays nothing (one log line).
//
// Delayed sounds wait in the delayed-sound manager and follow the device
// clock (not the frames); they play only while the manager is active
// (activateSndEffect .. deactivateSndEffect, which drops what waits).
//
// Ownership: the manager is a singleton made on first use; it is
// retained by the scheduler while active. Threads: main thread only.
#pragma once

#include <sys/time.h>

#include <list>
#include <string>

#include "CCObject.h"

namespace cocos2d {
namespace extension {
class UIButton;
}
}  // namespace cocos2d

namespace Snd {

struct SndElement {
    // Due at the device time now plus the delay; the microseconds may pass
    // one second (the comparison uses the combined time).
    SndElement(float delay, const std::string& name);
    struct timeval due;
    std::string name;
};

class SndEffectMgr : public cocos2d::CCObject {
public:
    static SndEffectMgr* GetInstance();
    void add(const SndElement& element) { m_elements.push_back(element); }
    // Plays and removes every element whose time has come.
    void onUpdate(float dt);
    void clear() { m_elements.clear(); }
    const std::list<SndElement>& pending() const { return m_elements; }

private:
    SndEffectMgr() = default;
    std::list<SndElement> m_elements;
};

// At once for a delay of at most 0, else queued.
void playSound(float delay, const std::string& name);
// Runs the delayed-sound manager every frame on the director's scheduler.
void activateSndEffect();
// Stops it and drops every sound that waits.
void deactivateSndEffect();
// The button's sound id and its push-down listener (the widget library's
// AttachButtonSound).
void addSoundIdToButton(cocos2d::extension::UIButton* button, int soundId);
// Plays the effect file of a name (variants resolved).
void _playEffect(const std::string& name);
// The path a name plays ("" when it cannot be read); rand() picks variants.
std::string effectPathOf(const std::string& name);

}  // namespace Snd
