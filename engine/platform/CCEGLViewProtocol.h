// The view the director draws into. Holds the frame size (pixels) and the
// design resolution (points) with a resolution policy, and turns raw
// touches (frame pixels, origin top left) into CCTouch sets in design
// points (origin bottom left) for the director's touch dispatcher.
// The platform's view (SDL) derives from it and does the GL work.
// Main thread only.
#pragma once

#include "CCGeometry.h"
#include "CCObject.h"

NS_CC_BEGIN

enum ResolutionPolicy {
    // Stretches to fill the frame; aspect may change.
    kResolutionExactFit,
    // Fills the frame keeping aspect; parts of the design may be cut off.
    kResolutionNoBorder,
    // Shows the whole design keeping aspect; borders may appear.
    kResolutionShowAll,
    // The design height is kept; the width follows the frame's aspect.
    kResolutionFixedHeight,
    // The design width is kept; the height follows the frame's aspect.
    kResolutionFixedWidth,
    kResolutionUnKnown,
};

class CCSet;
class CCTouch;
class CCTouchDispatcher;

#define CC_MAX_TOUCHES 5

class CCEGLViewProtocol {
public:
    CCEGLViewProtocol();
    virtual ~CCEGLViewProtocol();

    virtual void end() = 0;
    virtual bool isOpenGLReady() = 0;
    virtual void swapBuffers() = 0;
    virtual void setIMEKeyboardState(bool open) = 0;

    virtual const CCSize& getFrameSize() const { return m_obScreenSize; }
    // Without a design resolution yet, the design size follows the frame;
    // with one, its policy is applied again for the new frame.
    virtual void setFrameSize(float width, float height);
    virtual CCSize getVisibleSize() const;
    virtual CCPoint getVisibleOrigin() const;
    // Design points; an empty size or an unknown policy is refused (logged).
    virtual void setDesignResolutionSize(float width, float height, ResolutionPolicy resolutionPolicy);
    virtual const CCSize& getDesignResolutionSize() const { return m_obDesignResolutionSize; }
    ResolutionPolicy getResolutionPolicy() const { return m_eResolutionPolicy; }

    virtual void setTouchDelegate(CCTouchDispatcher* delegate) { m_pDelegate = delegate; }
    // GL in the derived view; these only record the rectangle here.
    virtual void setViewPortInPoints(float x, float y, float w, float h);
    virtual void setScissorInPoints(float x, float y, float w, float h);
    virtual bool isScissorEnabled() { return false; }
    virtual CCRect getScissorRect();
    // The viewport in frame pixels computed from the policy.
    const CCRect& getViewPortRect() const { return m_obViewPortRect; }
    // The last rectangle passed to setViewPortInPoints, in frame pixels.
    const CCRect& getLastViewPortInPixels() const { return m_obLastViewPort; }
    virtual void setViewName(const char* viewname);
    const char* getViewName() { return m_szViewName; }

    // Raw touches in frame pixels, origin top left. Unknown ids on
    // move/end/cancel are ignored; at most CC_MAX_TOUCHES at a time. A
    // touch's id is the lowest one free when its finger lands, from 0.
    virtual void handleTouchesBegin(int num, int ids[], float xs[], float ys[]);
    virtual void handleTouchesMove(int num, int ids[], float xs[], float ys[]);
    virtual void handleTouchesEnd(int num, int ids[], float xs[], float ys[]);
    virtual void handleTouchesCancel(int num, int ids[], float xs[], float ys[]);

    // On (the default): every finger becomes a touch. Off: a finger that
    // lands while another is down (or with another in the same event) is
    // ignored, move and end included; the touches already down go on.
    void setMultipleTouchEnabled(bool enabled) { m_bMultipleTouchEnabled = enabled; }
    bool isMultipleTouchEnabled() const { return m_bMultipleTouchEnabled; }

    float getScaleX() const { return m_fScaleX; }
    float getScaleY() const { return m_fScaleY; }
    // Spinner hooks of the phone: nothing here.
    virtual void startSpinning() {}
    virtual void stopSpinning() {}

    // Frame pixels (origin top left) to design points in view space (origin
    // top left, as CCTouch stores them).
    CCPoint frameToViewPoint(float x, float y) const;

protected:
    void updateDesignResolutionSize();
    // Fills the set with touches for the ids (ends/cancels release them).
    void getSetOfTouchesEndOrCancel(CCSet& set, int num, int ids[], float xs[], float ys[]);
    CCTouchDispatcher* dispatcher();

    CCTouchDispatcher* m_pDelegate = nullptr;   // null: the director's
    CCSize m_obScreenSize;
    CCSize m_obDesignResolutionSize;
    CCSize m_obRequestedDesignSize;   // as asked, before a fixed-side policy adjusts it
    CCRect m_obViewPortRect;
    CCRect m_obLastViewPort;
    CCRect m_obScissorRect;
    char m_szViewName[50];
    float m_fScaleX = 1.f;
    float m_fScaleY = 1.f;
    ResolutionPolicy m_eResolutionPolicy = kResolutionUnKnown;
    bool m_bMultipleTouchEnabled = true;
    // Touch slots: the live CCTouch of each raw id (null = free).
    CCTouch* m_pTouches[CC_MAX_TOUCHES];
    int m_nTouchIds[CC_MAX_TOUCHES];
};

NS_CC_END
