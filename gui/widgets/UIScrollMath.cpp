#include "widgets/UIScrollMath.h"

#include <cmath>

NS_CC_EXT_BEGIN

float uiWrapInto(float value, float lower, float upper, float step) {
    if (!(step > 0.f) || !(upper - lower >= step) || !std::isfinite(value)) return value;
    if (value < lower) value += step * std::ceil((lower - value) / step);
    if (value >= upper) value -= step * (std::floor((value - upper) / step) + 1.f);
    // Rounding can leave the value one step short either way.
    if (value < lower) value += step;
    if (value >= upper) value -= step;
    return value;
}

NS_CC_EXT_END
