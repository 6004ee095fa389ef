// The tail of every create(): a new object whose init succeeded is handed
// to the autorelease pool and returned; one whose init failed is deleted
// and null is returned, so a half-made object never escapes. Main thread
// only, like the pool.
#pragma once

#include "CCObject.h"

NS_CC_BEGIN

template <typename T>
T* autoreleased(T* object, bool initialised) {
    if (initialised) {
        object->autorelease();
        return object;
    }
    delete object;
    return nullptr;
}

NS_CC_END
