#pragma once
// Debug getters the panel manager calls when a zoom-in panel animation
// starts; the results are not used. They take any widget or node type with
// getAnchorPoint() / getPosition(), so this header needs no widget header.
// A null widget gives (0, 0).

#include "CCGeometry.h"

template <class Widget>
cocos2d::CCPoint watchAp(Widget* widget) {
    return widget ? widget->getAnchorPoint() : cocos2d::CCPointZero;
}

template <class Widget>
cocos2d::CCPoint watchPoint(Widget* widget) {
    return widget ? widget->getPosition() : cocos2d::CCPointZero;
}
