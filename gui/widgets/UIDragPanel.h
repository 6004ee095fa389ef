// The drag panel: a window onto a larger inner panel that the user drags
// in two dimensions, with a short glide after release, an optional bounce
// back when an edge is pulled inside the window, and the edge or corner the
// content rests against (the berth direction).
//
// Ownership as for every widget (UIWidget.h). The inner panel is a child
// made at initialisation; every child added to the drag panel goes into it.
// Threads: main thread only; motion advances in update(dt).
#pragma once

#include "widgets/UIPanel.h"

NS_CC_EXT_BEGIN

enum DRAGPANEL_MOVE_TYPE {
    DRAGPANEL_MOVE_TYPE_NONE = 0,
    DRAGPANEL_MOVE_TYPE_AUTOMOVE = 1,
    DRAGPANEL_MOVE_TYPE_BOUNCE = 2,
};

enum DRAGPANEL_BERTH_DIR {
    DRAGPANEL_BERTH_DIR_NONE = 0,
    DRAGPANEL_BERTH_DIR_LEFTBOTTOM = 1,
    DRAGPANEL_BERTH_DIR_LFETTOP = 2,
    DRAGPANEL_BERTH_DIR_RIGHTBOTTOM = 3,
    DRAGPANEL_BERTH_DIR_RIGHTTOP = 4,
    DRAGPANEL_BERTH_DIR_LEFT = 5,
    DRAGPANEL_BERTH_DIR_TOP = 6,
    DRAGPANEL_BERTH_DIR_RIGHT = 7,
    DRAGPANEL_BERTH_DIR_BOTTOM = 8,
};

enum DRAGPANEL_BOUNCE_DIR {
    DRAGPANEL_BOUNCE_DIR_NONE = 0,
    DRAGPANEL_BOUNCE_DIR_LEFTBOTTOM = 1,
    DRAGPANEL_BOUNCE_DIR_LEFTTOP = 2,
    DRAGPANEL_BOUNCE_DIR_RIGHTBOTTOM = 3,
    DRAGPANEL_BOUNCE_DIR_RIGHTTOP = 4,
    DRAGPANEL_BOUNCE_DIR_LEFT = 5,
    DRAGPANEL_BOUNCE_DIR_TOP = 6,
    DRAGPANEL_BOUNCE_DIR_RIGHT = 7,
    DRAGPANEL_BOUNCE_DIR_BOTTOM = 8,
};

class UIDragPanel : public UIPanel {
public:
    static constexpr float kChildFocusCancelDistance = 5.f;

    UIDragPanel();
    ~UIDragPanel() override;
    static UIDragPanel* create();
    bool init() override;
    // The base's, then the inner panel's.
    void releaseResoures() override;

    // Into and out of the inner panel, which is then fitted to its children.
    bool addChild(UIWidget* widget) override;
    bool removeChild(UIWidget* widget, bool cleanup) override;
    void removeAllChildrenAndCleanUp(bool cleanup) override;
    // The inner panel takes its children's bounding box; the children keep
    // their places on screen.
    void updateWidthAndHeight();

    // Seconds; zero or less is taken as the smallest float step.
    void setAutoMoveDuration(float duration) { m_fAutoMoveDuration = duration; }
    // Progress is t^(1 / rate); zero or less is taken as 1 (linear).
    void setAutoMoveEaseRate(float rate) { m_fAutoMoveEaseRate = rate; }
    void setBounceEnable(bool enable) { m_bBounceEnable = enable; }
    bool isBounceEnable() const { return m_bBounceEnable; }
    bool isBerth() const { return m_eBerthDirection != DRAGPANEL_BERTH_DIR_NONE; }
    DRAGPANEL_BERTH_DIR getBerthDirection() const { return m_eBerthDirection; }
    DRAGPANEL_BOUNCE_DIR getBounceDirection() const { return m_eBounceDirection; }
    DRAGPANEL_MOVE_TYPE getMoveType() const { return m_bRunningAction ? m_eMoveType : DRAGPANEL_MOVE_TYPE_NONE; }
    UIPanel* getInnerPanel() { return m_pInnerPanel; }

    void onTouchBegan(const CCPoint& touchPoint) override;
    void onTouchMoved(const CCPoint& touchPoint) override;
    void onTouchEnded(const CCPoint& touchPoint) override;
    // The base's only: a cancelled touch does not glide.
    void onTouchCancelled(const CCPoint& touchPoint) override;
    void checkChildInfo(int handleState, UIWidget* sender, const CCPoint& touchPoint) override;
    // Advances a glide or a bounce; counts the touch time.
    void update(float dt) override;

protected:
    void handlePressLogic(const CCPoint& touchPoint);
    void handleMoveLogic(const CCPoint& touchPoint);
    void handleReleaseLogic(const CCPoint& touchPoint);
    // Keeps the inner panel covering the window: a component that would
    // uncover an edge becomes the one that aligns it.
    CCPoint limitDelta(const CCPoint& delta);
    void moveInner(const CCPoint& delta);
    bool anyEdgeInside();
    DRAGPANEL_BERTH_DIR currentBerth();
    void startMotion(DRAGPANEL_MOVE_TYPE type, const CCPoint& delta, float duration, float easeRate);
    void stepMotion(float dt);
    void startBounce();
    void finishMotion();

    UIPanel* m_pInnerPanel = nullptr;   // a child
    bool m_bTouchPressed = false;       // dragging is possible in this touch
    bool m_bTouchMoved = false;
    bool m_bTouchReleased = false;
    bool m_bBounceDuringTouch = false;
    CCPoint m_touchStartNodeSpace;
    CCPoint m_touchStartWorldSpace;
    CCPoint m_touchLastNodeSpace;
    CCPoint m_touchEndWorldSpace;
    float m_fTouchDuration = 0.f;
    DRAGPANEL_MOVE_TYPE m_eMoveType = DRAGPANEL_MOVE_TYPE_NONE;
    float m_fAutoMoveDuration = 0.5f;
    float m_fAutoMoveEaseRate = 2.f;
    float m_fBounceDuration = 0.5f;
    float m_fBounceEaseRate = 2.f;
    DRAGPANEL_BERTH_DIR m_eBerthDirection = DRAGPANEL_BERTH_DIR_NONE;
    DRAGPANEL_BOUNCE_DIR m_eBounceDirection = DRAGPANEL_BOUNCE_DIR_NONE;
    bool m_bBounceEnable = false;
    // The running glide or bounce of the inner panel.
    bool m_bRunningAction = false;
    float m_fActionDuration = 0.f;
    float m_fElapsed = 0.f;
    bool m_bFirstTick = true;
    float m_fActionEaseRate = 1.f;
    CCPoint m_positionDelta;
    CCPoint m_startPosition;
    CCPoint m_previousPosition;
};

NS_CC_EXT_END
