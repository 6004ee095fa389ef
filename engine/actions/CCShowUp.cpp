/*
 * An interval action whose only effect is setting its target's visibility when stop runs. update
 * does nothing, and copies carry the visibility flag.
 */
#include "CCShowUp.h"

#include <cfloat>

#include "CCNode.h"
#include "CCZoneCopy.h"

NS_CC_BEGIN

CCShowUp* CCShowUp::create(float duration, bool visible) {
    CCShowUp* a = new CCShowUp();
    if (!a->initWithDuration(duration, visible)) {
        delete a;
        return nullptr;
    }
    a->autorelease();
    return a;
}

bool CCShowUp::initWithDuration(float duration, bool visible) {
    if (duration == 0.f) duration = FLT_EPSILON;
    if (!CCActionInterval::initWithDuration(duration)) return false;
    m_bVisible = visible;
    return true;
}

void CCShowUp::update(float time) { CC_UNUSED_PARAM(time); }

void CCShowUp::stop() {
    if (m_pTarget) m_pTarget->setVisible(m_bVisible);
    CCActionInterval::stop();
}

// ccZoneCopyObject reuses a subclass's copy or makes one and points zone at local, so the base
// class fills in that same object.
CCObject* CCShowUp::copyWithZone(CCZone* zone) {
    CCZone local;
    CCShowUp* copy = ccZoneCopyObject<CCShowUp>(zone, local);
    CCActionInterval::copyWithZone(zone);
    copy->m_bVisible = m_bVisible;
    return copy;
}

NS_CC_END
