// Autorelease pools: a stack of pools; autorelease() puts an object into the
// top one, and draining a pool releases each object once per time it was
// added. The director drains the current pool after every frame.
#pragma once

#include <vector>

#include "CCObject.h"

NS_CC_BEGIN

class CCAutoreleasePool : public CCObject {
public:
    ~CCAutoreleasePool() override;
    void addObject(CCObject* object);
    void removeObject(CCObject* object);
    // Releases every object added so far; objects added while draining
    // (by destructors) are drained too.
    void clear();
    size_t size() const { return m_objects.size(); }

private:
    std::vector<CCObject*> m_objects;
};

class CCPoolManager {
public:
    static CCPoolManager* sharedPoolManager();
    static void purgePoolManager();

    void finalize();   // drains every pool
    void push();       // a new inner pool
    void pop();        // drains and drops the top pool (the bottom one stays)
    void removeObject(CCObject* object);
    void addObject(CCObject* object);
    CCAutoreleasePool* getCurReleasePool();

private:
    CCPoolManager();
    ~CCPoolManager();
    std::vector<CCAutoreleasePool*> m_pools;
};

NS_CC_END
