/*
 * Implements the pool stack. Each pool records object pointers and counts each entry in the
 * object's m_uAutoReleaseCount, and clearing releases every recorded entry once. CCPoolManager is
 * a lazily created global that holds a vector of pools whose last element is the current pool; add
 * and remove calls go to that pool. pop never discards the bottom pool, and getCurReleasePool
 * recreates a pool if the stack is empty.
 */
#include "CCAutoreleasePool.h"

#include <algorithm>

NS_CC_BEGIN

CCAutoreleasePool::~CCAutoreleasePool() { clear(); }

void CCAutoreleasePool::addObject(CCObject* object) {
    m_objects.push_back(object);
    // An object autoreleased twice is listed twice and released twice on clear.
    ++object->m_uAutoReleaseCount;
}

void CCAutoreleasePool::removeObject(CCObject* object) {
    auto it = std::find(m_objects.begin(), m_objects.end(), object);
    if (it == m_objects.end()) return;
    // Only one entry is dropped, and the object is not released, so the caller keeps that
    // reference.
    m_objects.erase(it);
    --object->m_uAutoReleaseCount;
}

void CCAutoreleasePool::clear() {
    // Swap first: releasing may run destructors that autorelease again.
    while (!m_objects.empty()) {
        std::vector<CCObject*> batch;
        // Objects autoreleased during this batch land in the emptied m_objects and are picked up
        // on the next pass of the while loop.
        batch.swap(m_objects);
        for (CCObject* object : batch) {
            --object->m_uAutoReleaseCount;
            object->release();
        }
    }
}

namespace {
CCPoolManager* g_poolManager = nullptr;
}

CCPoolManager* CCPoolManager::sharedPoolManager() {
    // The manager is created on first use; after purgePoolManager the next call builds a fresh
    // one.
    if (!g_poolManager) g_poolManager = new CCPoolManager();
    return g_poolManager;
}

void CCPoolManager::purgePoolManager() {
    delete g_poolManager;
    g_poolManager = nullptr;
}

CCPoolManager::CCPoolManager() { m_pools.push_back(new CCAutoreleasePool()); }

CCPoolManager::~CCPoolManager() {
    // Every pool is drained before any pool is released, so pending objects get their releases.
    finalize();
    while (!m_pools.empty()) {
        CCAutoreleasePool* pool = m_pools.back();
        m_pools.pop_back();
        pool->release();
    }
}

void CCPoolManager::finalize() {
    for (CCAutoreleasePool* pool : m_pools) pool->clear();
}

void CCPoolManager::push() { m_pools.push_back(new CCAutoreleasePool()); }

void CCPoolManager::pop() {
    if (m_pools.empty()) return;
    // The bottom pool is only drained, so later autorelease calls still have a pool.
    if (m_pools.size() == 1) {
        m_pools.back()->clear();
        return;
    }
    CCAutoreleasePool* pool = m_pools.back();
    m_pools.pop_back();
    pool->release();
}

void CCPoolManager::removeObject(CCObject* object) { getCurReleasePool()->removeObject(object); }

void CCPoolManager::addObject(CCObject* object) { getCurReleasePool()->addObject(object); }

CCAutoreleasePool* CCPoolManager::getCurReleasePool() {
    if (m_pools.empty()) push();
    return m_pools.back();
}

NS_CC_END
