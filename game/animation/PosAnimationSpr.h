#pragma once
// A sprite that plays position animations by name (the battle's soldier
// figures derive from it and override onAnimationFinishedCb).
//
// ChangeAnimation(name, loop, force), with name "N" or "N*K":
//
// | request                        | what runs                                | answer |
// |--------------------------------|------------------------------------------|--------|
// | same text as now, force false  | nothing changes                          | false  |
// | loop true                      | N forever (K ignored); never finishes    | true   |
// | loop false, K >= 1             | N K times, then onAnimationFinishedCb    | true   |
// | loop false, K < 1 or N empty   | nothing; onAnimationFinishedCb next step | true   |
// | loop true, N empty             | nothing                                  | true   |
// | N of 1024 bytes or more        | refused, logged; as "N empty" above      | false  |
//
// "N empty" is an animation without frames (no count file); K is atoi of
// the text after the last '*', 1 without one, and above 1000 is refused
// like a count below 1. Every request but the first row stops the play
// before, and the text is kept as the current name; the end is reported
// at the next scheduler step, never from inside ChangeAnimation.
//
// The sprite retains its running action and its animate object(s); onExit
// and ClearAnimation stop and release them, the destructor only releases.
// Main thread only.

#include <string>

#include "animation/AnimationFiles.h"
#include "animation/XoSprite.h"

class PosAnimationSpr : public XoSprite {
public:
    // Initialised without a texture. Autoreleased.
    static PosAnimationSpr* create();

    bool ChangeAnimation(const char* name, bool loop, bool force);
    void ClearAnimation();
    // Re-times the animation being played (and, as cached animations are
    // shared, every later play of it). A negative or non-finite delay is
    // ignored with a log line.
    void setAniUnitTime(float delayPerUnit);
    void onExit() override;
    virtual void onAnimationFinishedCb() {}

    // The text of the last request (suffix included) that was not refused
    // as the same name.
    const std::string& getAnimationName() const { return m_strAnimationName; }

private:
    void playLooped(class PosAnimation* animation);
    void playPasses(class PosAnimation* animation, int passes);

    SpritePlay m_play;   // the animate object is a PosAnimate, or a CCArray of them
    std::string m_strAnimationName;
};
