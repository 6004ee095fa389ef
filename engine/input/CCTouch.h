// One finger. Locations are in GL points (origin bottom left); the view
// locations are the same points in the view's own space (origin top left).
#pragma once

#include "CCGeometry.h"
#include "CCObject.h"

NS_CC_BEGIN

class CCTouch : public CCObject {
public:
    CCTouch() = default;

    // Converted to GL points through the director.
    CCPoint getLocation() const;
    CCPoint getPreviousLocation() const;
    CCPoint getStartLocation() const;
    // Location minus previous location, in GL points.
    CCPoint getDelta() const;
    CCPoint getLocationInView() const { return m_point; }
    CCPoint getPreviousLocationInView() const { return m_prevPoint; }
    CCPoint getStartLocationInView() const { return m_startPoint; }

    // View points; the first call fixes the start location.
    void setTouchInfo(int id, float x, float y);
    int getID() const { return m_nId; }

private:
    int m_nId = 0;
    bool m_startPointCaptured = false;
    CCPoint m_startPoint;
    CCPoint m_point;
    CCPoint m_prevPoint;
};

// Carried alongside touch sets; holds nothing.
class CCEvent : public CCObject {};

NS_CC_END
