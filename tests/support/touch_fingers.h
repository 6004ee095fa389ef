// Fingers put down, moved and lifted through the director's touch
// dispatcher, in GL points, and time passing on the device clock and the
// scheduler: what a test mixes in to drive anything that takes touches
// (the widget layer, the script bindings) without sleeping. Main thread
// only; needs the shared director.
#pragma once

#include <initializer_list>
#include <map>

namespace cocos2d {
class CCTouch;
}

namespace testsupport {

class Fingers {
public:
    struct Finger {
        int id;
        float x, y;
    };

    Fingers() = default;
    ~Fingers();
    Fingers(const Fingers&) = delete;
    Fingers& operator=(const Fingers&) = delete;

    void down(std::initializer_list<Finger> fingers);
    void moveTo(std::initializer_list<Finger> fingers);
    void up(std::initializer_list<Finger> fingers);
    void cancel(std::initializer_list<Finger> fingers);
    // One finger (id 0) down and up at a point.
    void tap(float x, float y);
    // Time passes: the device clock moves and the scheduler steps by it.
    void wait(float seconds);
    // The scheduler alone steps.
    void tick(float dt);
    // Lets go of the touches (before the director goes, say).
    void releaseFingers();

private:
    void send(unsigned int phase, std::initializer_list<Finger> fingers, bool fresh);
    std::map<int, cocos2d::CCTouch*> m_fingers;
};

}  // namespace testsupport
