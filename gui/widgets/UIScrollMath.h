// Arithmetic shared by the scrolling widgets. Main thread or any: pure.
#pragma once

#include "ccMacros.h"

NS_CC_EXT_BEGIN

// Brings value into [lower, upper) by whole steps of `step`. Does nothing
// when the step is not positive or longer than the range (no step count
// would land inside it), and for values that are not finite, so no bad
// setting can make it spin.
float uiWrapInto(float value, float lower, float upper, float step);

NS_CC_EXT_END
