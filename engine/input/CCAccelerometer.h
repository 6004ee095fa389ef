// Accelerometer readings. Desktops have none: the delegate only hears what
// a caller (a test, a shell) feeds through update().
#pragma once

#include "CCObject.h"

NS_CC_BEGIN

struct CCAcceleration {
    double x = 0, y = 0, z = 0;
    double timestamp = 0;
};

class CCAccelerometerDelegate {
public:
    virtual ~CCAccelerometerDelegate() = default;
    virtual void didAccelerate(CCAcceleration* accelerationValue) { CC_UNUSED_PARAM(accelerationValue); }
};

class CCAccelerometer {
public:
    // One delegate at a time, as on the phone; null clears it.
    void setDelegate(CCAccelerometerDelegate* delegate) { m_pDelegate = delegate; }
    CCAccelerometerDelegate* getDelegate() const { return m_pDelegate; }
    void setAccelerometerInterval(float interval) { m_fInterval = interval; }
    float getAccelerometerInterval() const { return m_fInterval; }
    // Hands a reading to the delegate, if any.
    void update(double x, double y, double z, double timestamp);

private:
    CCAccelerometerDelegate* m_pDelegate = nullptr;
    float m_fInterval = 1.f / 60.f;
};

NS_CC_END
