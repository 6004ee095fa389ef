/*
 * Keeps the frame size in pixels and the design resolution in points with its policy, derives from
 * them one scale per axis and a centred viewport rectangle, and turns raw frame-pixel touches into
 * CCTouch sets for a touch dispatcher. setFrameSize and setDesignResolutionSize both end in
 * updateDesignResolutionSize, so they may come in either order. Live touches sit in a fixed array
 * of CC_MAX_TOUCHES slots. Begin fills the lowest free slot, move updates it, and end or cancel
 * empties it and drops the view's reference. Every set goes to the attached delegate, or else to
 * the director's dispatcher.
 */
#include "CCEGLViewProtocol.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "CCDirector.h"
#include "CCLog.h"
#include "CCSet.h"
#include "CCTouch.h"
#include "CCTouchDispatcher.h"

NS_CC_BEGIN

CCEGLViewProtocol::CCEGLViewProtocol() {
    // Zeroed so getViewName yields an empty string before any setViewName.
    std::memset(m_szViewName, 0, sizeof(m_szViewName));
    for (int i = 0; i < CC_MAX_TOUCHES; ++i) {
        m_pTouches[i] = nullptr;
        m_nTouchIds[i] = 0;
    }
}

CCEGLViewProtocol::~CCEGLViewProtocol() {
    // Releases any touch still down when the view is destroyed.
    for (CCTouch*& touch : m_pTouches) CC_SAFE_RELEASE_NULL(touch);
}

void CCEGLViewProtocol::setViewName(const char* viewname) {
    if (!viewname) return;
    std::strncpy(m_szViewName, viewname, sizeof(m_szViewName) - 1);
    // strncpy leaves no terminator when the source fills all 49 bytes, so one is written here.
    m_szViewName[sizeof(m_szViewName) - 1] = '\0';
}

// --- sizes ---------------------------------------------------------------------------

void CCEGLViewProtocol::setFrameSize(float width, float height) {
    m_obScreenSize = CCSize(width, height);
    // With no policy set yet, the design follows the frame at scale 1.
    if (m_eResolutionPolicy == kResolutionUnKnown) {
        m_obDesignResolutionSize = m_obScreenSize;
        m_obViewPortRect = CCRect(0, 0, width, height);
        m_fScaleX = m_fScaleY = 1.f;
        return;
    }
    // Starts again from the size as asked, because a fixed-side policy overwrote one side for the
    // last frame. With a 960x640 fixed-height design on an 1136x640 frame, the width became 1136;
    // the next frame must start from 960 again.
    m_obDesignResolutionSize = m_obRequestedDesignSize;
    updateDesignResolutionSize();
}

void CCEGLViewProtocol::setDesignResolutionSize(float width, float height, ResolutionPolicy policy) {
    // kResolutionUnKnown and anything after it are refused, so the policy is never left unknown
    // once a design is set.
    if (width <= 0.f || height <= 0.f || policy >= kResolutionUnKnown) {
        CCLOG("setDesignResolutionSize: %.0fx%.0f with policy %d refused (sizes must be positive, policy known)",
              width, height, (int)policy);
        return;
    }
    m_obRequestedDesignSize = m_obDesignResolutionSize = CCSize(width, height);
    m_eResolutionPolicy = policy;
    updateDesignResolutionSize();
}

void CCEGLViewProtocol::updateDesignResolutionSize() {
    // No frame yet: keep a unit scale so touch conversion never divides by 0.
    if (m_obScreenSize.width <= 0.f || m_obScreenSize.height <= 0.f) {
        m_fScaleX = m_fScaleY = 1.f;
        m_obViewPortRect = CCRect(0, 0, m_obDesignResolutionSize.width, m_obDesignResolutionSize.height);
        return;
    }
    // With a frame of 1136x640 and a design of 960x640: scaleX 1.183, scaleY 1. NoBorder takes
    // 1.183 for both, giving a 1136x757 viewport at y -58.7. ShowAll takes 1, giving 960x640 at x
    // 88. FixedHeight keeps 1 and widens the design to ceil(1136)=1136. ExactFit keeps both scales
    // and fills the frame.
    m_fScaleX = m_obScreenSize.width / m_obDesignResolutionSize.width;
    m_fScaleY = m_obScreenSize.height / m_obDesignResolutionSize.height;
    switch (m_eResolutionPolicy) {
        case kResolutionNoBorder: m_fScaleX = m_fScaleY = std::max(m_fScaleX, m_fScaleY); break;
        case kResolutionShowAll: m_fScaleX = m_fScaleY = std::min(m_fScaleX, m_fScaleY); break;
        case kResolutionFixedHeight:
            m_fScaleX = m_fScaleY;
            m_obDesignResolutionSize.width = std::ceil(m_obScreenSize.width / m_fScaleX);
            break;
        case kResolutionFixedWidth:
            m_fScaleY = m_fScaleX;
            m_obDesignResolutionSize.height = std::ceil(m_obScreenSize.height / m_fScaleY);
            break;
        default: break;
    }
    const float w = m_obDesignResolutionSize.width * m_fScaleX;
    const float h = m_obDesignResolutionSize.height * m_fScaleY;
    m_obViewPortRect = CCRect((m_obScreenSize.width - w) / 2, (m_obScreenSize.height - h) / 2, w, h);
}

CCSize CCEGLViewProtocol::getVisibleSize() const {
    // Under NoBorder only part of the design fits. In the 960x640 design on 1136x640 case, the
    // visible part is 960x540.8 at origin (0, 49.6).
    if (m_eResolutionPolicy == kResolutionNoBorder) {
        return CCSize(m_obScreenSize.width / m_fScaleX, m_obScreenSize.height / m_fScaleY);
    }
    return m_obDesignResolutionSize;
}

CCPoint CCEGLViewProtocol::getVisibleOrigin() const {
    if (m_eResolutionPolicy == kResolutionNoBorder) {
        return CCPoint((m_obDesignResolutionSize.width - m_obScreenSize.width / m_fScaleX) / 2,
                       (m_obDesignResolutionSize.height - m_obScreenSize.height / m_fScaleY) / 2);
    }
    return CCPointZero;
}

void CCEGLViewProtocol::setViewPortInPoints(float x, float y, float w, float h) {
    // Design points to frame pixels, shifted by the viewport origin; the GL call is the derived
    // view's.
    m_obLastViewPort = CCRect(x * m_fScaleX + m_obViewPortRect.origin.x, y * m_fScaleY + m_obViewPortRect.origin.y,
                              w * m_fScaleX, h * m_fScaleY);
}

void CCEGLViewProtocol::setScissorInPoints(float x, float y, float w, float h) {
    m_obScissorRect = CCRect(x * m_fScaleX + m_obViewPortRect.origin.x, y * m_fScaleY + m_obViewPortRect.origin.y,
                             w * m_fScaleX, h * m_fScaleY);
}

CCRect CCEGLViewProtocol::getScissorRect() {
    // The inverse of setScissorInPoints, giving the scissor back in design points.
    return CCRect((m_obScissorRect.origin.x - m_obViewPortRect.origin.x) / m_fScaleX,
                  (m_obScissorRect.origin.y - m_obViewPortRect.origin.y) / m_fScaleY,
                  m_obScissorRect.size.width / m_fScaleX, m_obScissorRect.size.height / m_fScaleY);
}

// --- touches ---------------------------------------------------------------------------------

CCPoint CCEGLViewProtocol::frameToViewPoint(float x, float y) const {
    // There is no y flip: CCTouch keeps top-left view space.
    return CCPoint((x - m_obViewPortRect.origin.x) / m_fScaleX, (y - m_obViewPortRect.origin.y) / m_fScaleY);
}

CCTouchDispatcher* CCEGLViewProtocol::dispatcher() {
    return m_pDelegate ? m_pDelegate : CCDirector::sharedDirector()->getTouchDispatcher();
}

namespace {
// Only occupied slots match, because end and cancel clear the touch but leave the stale raw id in
// m_nTouchIds.
int slotOf(CCTouch* const* touches, const int* ids, int rawId) {
    for (int i = 0; i < CC_MAX_TOUCHES; ++i) {
        if (touches[i] && ids[i] == rawId) return i;
    }
    return -1;
}
}  // namespace

// A touch's id is its slot (0..CC_MAX_TOUCHES-1), so the first finger down
// is 0 and the second 1, whatever the raw ids are, and a freed id is the
// next one handed out.
void CCEGLViewProtocol::handleTouchesBegin(int num, int ids[], float xs[], float ys[]) {
    CCSet set;
    for (int i = 0; i < num; ++i) {
        // A repeated begin for a finger already down creates no second touch.
        if (slotOf(m_pTouches, m_nTouchIds, ids[i]) >= 0) continue;   // already down
        // Touches added earlier in this same loop count too, so with multi-touch off only the
        // first finger of a multi-finger event is kept.
        if (!m_bMultipleTouchEnabled && std::any_of(m_pTouches, m_pTouches + CC_MAX_TOUCHES,
                                                    [](CCTouch* t) { return t != nullptr; })) {
            continue;
        }
        // The lowest free slot becomes the touch's id.
        int slot = 0;
        while (slot < CC_MAX_TOUCHES && m_pTouches[slot]) ++slot;
        if (slot == CC_MAX_TOUCHES) {
            CCLOG("handleTouchesBegin: more than %d touches; touch %d ignored", CC_MAX_TOUCHES, ids[i]);
            continue;
        }
        CCTouch* touch = new CCTouch();
        CCPoint p = frameToViewPoint(xs[i], ys[i]);
        touch->setTouchInfo(slot, p.x, p.y);
        m_pTouches[slot] = touch;
        m_nTouchIds[slot] = ids[i];
        set.addObject(touch);
    }
    // Nothing is sent when every id was skipped.
    if (set.count() > 0) dispatcher()->touchesBegan(&set, nullptr);
}

void CCEGLViewProtocol::handleTouchesMove(int num, int ids[], float xs[], float ys[]) {
    CCSet set;
    for (int i = 0; i < num; ++i) {
        int slot = slotOf(m_pTouches, m_nTouchIds, ids[i]);
        // Ids with no live touch, such as fingers dropped at begin, are ignored.
        if (slot < 0) continue;
        CCPoint p = frameToViewPoint(xs[i], ys[i]);
        m_pTouches[slot]->setTouchInfo(slot, p.x, p.y);
        set.addObject(m_pTouches[slot]);
    }
    if (set.count() > 0) dispatcher()->touchesMoved(&set, nullptr);
}

void CCEGLViewProtocol::getSetOfTouchesEndOrCancel(CCSet& set, int num, int ids[], float xs[], float ys[]) {
    for (int i = 0; i < num; ++i) {
        int slot = slotOf(m_pTouches, m_nTouchIds, ids[i]);
        // An unknown id adds nothing, so a repeated end is harmless.
        if (slot < 0) continue;
        CCTouch* touch = m_pTouches[slot];
        CCPoint p = frameToViewPoint(xs[i], ys[i]);
        touch->setTouchInfo(slot, p.x, p.y);
        set.addObject(touch);
        // The set holds it now; the slot is free for the next finger.
        m_pTouches[slot] = nullptr;
        touch->release();
    }
}

void CCEGLViewProtocol::handleTouchesEnd(int num, int ids[], float xs[], float ys[]) {
    CCSet set;
    // End and cancel share this helper and differ only in the dispatcher call.
    getSetOfTouchesEndOrCancel(set, num, ids, xs, ys);
    if (set.count() > 0) dispatcher()->touchesEnded(&set, nullptr);
}

void CCEGLViewProtocol::handleTouchesCancel(int num, int ids[], float xs[], float ys[]) {
    CCSet set;
    getSetOfTouchesEndOrCancel(set, num, ids, xs, ys);
    if (set.count() > 0) dispatcher()->touchesCancelled(&set, nullptr);
}

NS_CC_END
