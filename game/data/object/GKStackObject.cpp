/*
 * Keeps a clamped stack count and reports each change to the bag; Add, Dec and SetCount all go
 * through changeCount.
 */
#include "data/object/GKStackObject.h"

#include "data/object/GKScriptNotify.h"

void CGKStackObject::bindCount(int id, int count, bool announce) {
    m_nId = id;
    m_nCount = gkscript::clampedCount(count);
    if (announce) gkscript::stackChanged(m_kind, m_nId, 0, m_nCount);
}

// The old count is taken first, so stackChanged can choose between create, update and delete;
// Dec(5) on 3 gives 0 and a delete.
void CGKStackObject::changeCount(long long value) {
    const int old = m_nCount;
    m_nCount = gkscript::clampedCount(value);
    if (tellsBag()) gkscript::stackChanged(m_kind, m_nId, old, m_nCount);
}

bool CGKStackObject::Add(int count) {
    changeCount(static_cast<long long>(m_nCount) + count);
    return true;
}

bool CGKStackObject::Dec(int count) {
    changeCount(static_cast<long long>(m_nCount) - count);
    return true;
}

void CGKStackObject::SetCount(int count) { changeCount(count); }
