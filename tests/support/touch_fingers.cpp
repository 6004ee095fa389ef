/*
 * Drives touches by building a CCSet of CCTouch objects, kept one per finger id, and handing it to
 * the director's touch dispatcher with a phase. down() starts fresh touches, and later phases
 * reuse the touch held for that id. wait() moves the device clock and steps the scheduler by the
 * same amount.
 */
#include "touch_fingers.h"

#include "CCDirector.h"
#include "CCScheduler.h"
#include "CCScriptSupport.h"
#include "CCSet.h"
#include "CCTouch.h"
#include "CCTouchDispatcher.h"
#include "DeviceClock.h"

using namespace cocos2d;

namespace testsupport {

Fingers::~Fingers() { releaseFingers(); }

void Fingers::down(std::initializer_list<Finger> fingers) { send(CCTOUCHBEGAN, fingers, true); }
void Fingers::moveTo(std::initializer_list<Finger> fingers) { send(CCTOUCHMOVED, fingers, false); }
void Fingers::up(std::initializer_list<Finger> fingers) { send(CCTOUCHENDED, fingers, false); }
void Fingers::cancel(std::initializer_list<Finger> fingers) { send(CCTOUCHCANCELLED, fingers, false); }

void Fingers::tap(float x, float y) {
    down({{0, x, y}});
    up({{0, x, y}});
}

void Fingers::wait(float seconds) {
    DeviceClock::advance(seconds);
    tick(seconds);
}

void Fingers::tick(float dt) { CCDirector::sharedDirector()->getScheduler()->update(dt); }

void Fingers::releaseFingers() {
    for (auto& finger : m_fingers) finger.second->release();
    m_fingers.clear();
}

void Fingers::send(unsigned int phase, std::initializer_list<Finger> fingers, bool fresh) {
    CCSet set;
    const float height = CCDirector::sharedDirector()->getWinSize().height;
    for (const Finger& f : fingers) {
        CCTouch*& touch = m_fingers[f.id];
        // A new down for an id still held drops the old touch, so the dispatcher sees a new
        // object.
        if (fresh && touch) {
            touch->release();
            touch = nullptr;
        }
        if (!touch) touch = new CCTouch();
        // y is flipped against the window height: with a height of 480, f.y 100 becomes 380.
        touch->setTouchInfo(f.id, f.x, height - f.y);
        set.addObject(touch);
    }
    CCDirector::sharedDirector()->getTouchDispatcher()->touches(&set, nullptr, phase);
}

}  // namespace testsupport
