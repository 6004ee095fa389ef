// The copyWithZone idiom of the action classes: reuse the object a
// subclass already made, or make a new T and a zone that carries it.
#pragma once

#include "CCObject.h"

NS_CC_BEGIN

template <typename T>
T* ccZoneCopyObject(CCZone*& zone, CCZone& local) {
    if (zone && zone->m_pCopyObject) return static_cast<T*>(zone->m_pCopyObject);
    T* copy = new T();
    local.m_pCopyObject = copy;
    zone = &local;
    return copy;
}

NS_CC_END
