#pragma once
// A sprite that plays effect animations by name (CAnimationMgr): skill
// effects and UI effects derive from it.
//
// ChangeAnimation(name, discrete, unused):
//
// | request                          | what happens                                         |
// |----------------------------------|------------------------------------------------------|
// | same name as now                 | nothing (the play goes on)                           |
// | no animation (missing, malformed)| only the stored name changes; any play goes on       |
// | descriptor repeat 1              | the old play stops; the new one loops, never finishes|
// | descriptor repeat other          | the old play stops; one play, then onAnimationFinishedCb |
//
// A sprite that answers true to needSyncUnitTime() first sets the shared
// animation's delay to the battle unit time, which every later play of that
// name keeps. The end is reported from the scheduler's step.
//
// The sprite retains its running action and its animate; ClearAnimation
// stops and releases them, the destructor releases them. onExit leaves the
// play running (only the node's own onExit), so a sprite moved to another
// parent goes on playing (paused while off the stage); removal with
// cleanup stops it.
// Main thread only.

#include <string>

#include "CCSprite.h"
#include "animation/AnimationFiles.h"

class CAnimationSpr : public cocos2d::CCSprite {
public:
    // Initialised without a texture. Autoreleased.
    static CAnimationSpr* create();

    void ChangeAnimation(const char* name, bool discrete, bool unused);
    void ClearAnimation();
    // Re-times the animation being played (the shared, cached one). A
    // negative or non-finite delay is ignored with a log line.
    void setUnitTime(float delayPerUnit);
    // Mirrors the sprite horizontally.
    void OverTurn();
    void onExit() override;

    virtual bool needSyncUnitTime() { return false; }
    virtual void onAnimationFinishedCb() {}

    const std::string& getAnimationName() const { return m_strAnimationName; }

private:
    SpritePlay m_play;   // the animate object is a GkAnimate
    std::string m_strAnimationName;
};
