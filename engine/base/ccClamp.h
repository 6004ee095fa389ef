// Numbers from outside input (layouts, tables, scripts, server replies)
// turned into integers. Converting a float outside the target's range is
// undefined behaviour, so these truncate toward zero and saturate at the
// range instead; NaN becomes 0.
#pragma once

#include <climits>

#include "ccMacros.h"

NS_CC_BEGIN

inline int ccTruncateToInt(double value) {
    if (value != value) return 0;
    if (value <= (double)INT_MIN) return INT_MIN;
    if (value >= (double)INT_MAX) return INT_MAX;
    return (int)value;
}

NS_CC_END
