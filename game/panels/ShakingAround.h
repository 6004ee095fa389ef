// Shakes a node around its position: every step moves it to a random
// offset of 0 or strength + (0..6) points on each axis, drawn from the C
// library's rand() (three numbers per step), at the shake scale. Stopping
// puts the node back exactly at its position and scale.
// Ownership: create() is autoreleased. Main thread only.
#pragma once

#include "CCActionInterval.h"

class ShakingAround : public cocos2d::CCActionInterval {
public:
    // Null for a duration that is negative or not a number.
    static ShakingAround* create(float duration, float scale = 1.f, int strength = 5);
    void startWithTarget(cocos2d::CCNode* target) override;
    void update(float time) override;
    void stop() override;

protected:
    cocos2d::CCPoint m_startPosition;
    float m_fSavedScale = 1.f;
    float m_fShakeScale = 1.f;
    int m_nStrength = 5;
};
