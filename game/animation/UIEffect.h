#pragma once
// The ready-made effect sprite that features and scripts drop onto a panel
// or a node: Show(name, delay) plays the effect animation
// "animation/effect/ui/<name>" (sheet layout) once or in a loop, at once or
// after delay seconds. When a single play ends the sprite's tag becomes 0,
// the finish callback (if one is set) is called and, with auto-destroy on
// (the default), the sprite removes itself from its parent with cleanup. A
// looping effect never ends and stays until its parent removes it; with
// auto-destroy off a single play stays on its last frame.
//
// The finish callback's target is retained until onExit. Main thread only.

#include <string>

#include "animation/AnimationSpr.h"

class CUIEffect : public CAnimationSpr {
public:
    // Autoreleased, after init().
    static CUIEffect* create();
    ~CUIEffect() override;
    // The sprite's own init, then cascading colour and opacity.
    bool init() override;

    // A null name does nothing. A path that does not fit its 256 bytes is
    // refused (logged, nothing plays).
    void Show(const char* name, float delay);
    // Plays the stored name now (the end of Show's wait).
    void _performAnimation();
    void SetAutoDestroy(bool autoDestroy) { m_bAutoDestroy = autoDestroy; }
    // An extension point: called at the end of a single play, before the
    // auto-destroy. target is retained (released at onExit).
    void setFinishCallback(cocos2d::CCObject* target, cocos2d::SEL_CallFunc selector);

    void onExit() override;
    void onAnimationFinishedCb() override;

private:
    bool m_bAutoDestroy = true;
    std::string m_strEffectName;
    cocos2d::CCObject* m_pFinishTarget = nullptr;
    cocos2d::SEL_CallFunc m_pfnFinish = nullptr;
};
