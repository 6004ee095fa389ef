#pragma once
// A hero card of the formation screen's list, with the hero's unit on the
// grid layer, and the empty card that stands at the end of the list while
// the player has fewer heroes than seats (it leads to the bag).
//
// Dragging a card (every handler puts the unit half its touch height below
// the finger):
//
// | event on the card's background | unit on the grid    | unit in the list                               |
// |--------------------------------|---------------------|------------------------------------------------|
// | press                          | noted, nothing else | hidden under the finger; the list may scroll   |
// | move on the card               | nothing             | follows, hidden                                |
// | move right of the card         | nothing             | shown; the first time z 100, no attack order,  |
// |                                |                     | the list stops scrolling                       |
// | release                        | nothing             | dragged out: the grid takes it (shadow on)     |
// | cancel                         | dragged out: off the grid                                            |
//
// Nothing happens on the empty card or while the formation panel is busy.
//
// Ownership: create() and the layout builders return the card holding its
// creation reference (widget rule, UIWidget.h). The card retains its shadow;
// the unit belongs to the grid layer and the card keeps a plain pointer to
// it. Main thread only.

#include <string>

#include "CCNode.h"
#include "widgets/UIPanel.h"

class CGKRoleObject;
class CLegion;
class LegionLayer;

namespace cocos2d {
class CCDrawNode;
namespace extension {
class UIButton;
class UIImageView;
class UILabel;
}  // namespace extension
}  // namespace cocos2d

// A black rectangle at half the node's opacity, dimming a card whose unit
// stands on the grid.
class ColorShadow : public cocos2d::CCNodeRGBA {
public:
    static ColorShadow* create();
    bool init() override;
    void draw() override;

private:
    ColorShadow() = default;
    cocos2d::CCDrawNode* m_pFill = nullptr;  // child
};

class CChooseRolePanel : public cocos2d::extension::UIPanel {
public:
    static const char* const kLayout;       // "panel/teamseting_role_1_panel_1.json"
    static const char* const kPlateLayout;  // "panel/teamseting_role_3_panel_1.json"

    // A blank card (the layout builder's factory).
    static CChooseRolePanel* create();
    // The card of a hero with its unit on the layer; null when the layout
    // cannot be built.
    static CChooseRolePanel* createInst(CGKRoleObject* hero, LegionLayer* layer);
    static CChooseRolePanel* createEmpty();
    ~CChooseRolePanel() override;

    void initWith(CGKRoleObject* hero, LegionLayer* layer);
    void initEmptyLegion();
    void initAttrs();
    void createLegion(LegionLayer* layer);
    void updateFromRole();
    // A hero of the stored team goes onto its slot at once.
    void setLegionPos();

    void onPressImage(cocos2d::CCObject* sender);
    void onMoveImage(cocos2d::CCObject* sender);
    void onReleaseImage(cocos2d::CCObject* sender);
    void onCancelImage(cocos2d::CCObject* sender);
    void onTapGetRole(cocos2d::CCObject* sender);

    // "" for 0, else the display text of the order.
    void updateLegionAttackOrder(int order);
    // The display text of "E_STR_ONE" ... "E_STR_NINE" for 1 to 9; "" else.
    static std::string getOrderName(int order);
    // Slides the unit in from the left onto the lowest empty slot, when it
    // is not on the grid and there is room.
    void quickEmbattle(float duration);
    CGKRoleObject* peekRoleByLegion(CLegion* unit) { return unit && unit == m_pLegion ? m_pHero : nullptr; }
    void setShadowOn(bool on);
    int getFightPoint();

    // --- for the panel and tests ------------------------------------------------
    CGKRoleObject* getHero() { return m_pHero; }
    CLegion* getLegion() { return m_pLegion; }
    ColorShadow* getShadow() { return m_pShadow; }
    bool isEmpty() const { return m_bEmpty; }
    bool isDraggedOut() const { return m_bDraggedOut; }
    cocos2d::extension::UIWidget* getTouchImage() { return m_pTouchImage; }
    cocos2d::extension::UILabel* getOrderLabel() { return m_pOrder; }
    cocos2d::extension::UIButton* getGetRoleButton() { return m_pGetRole; }

    // Public for the layout builder's factory; use create().
    CChooseRolePanel() = default;

private:
    // Puts the unit half its touch height below the point.
    void putLegionUnder(const cocos2d::CCPoint& p);

    CGKRoleObject* m_pHero = nullptr;  // not owned
    LegionLayer* m_pLayer = nullptr;   // not owned
    CLegion* m_pLegion = nullptr;      // owned by the layer
    cocos2d::extension::UIWidget* m_pPlate = nullptr;
    cocos2d::extension::UILabel* m_pPlateName = nullptr;
    cocos2d::extension::UILabel* m_pOrder = nullptr;
    cocos2d::extension::UIImageView* m_pIcon = nullptr;
    cocos2d::extension::UIImageView* m_pSoldierIcon = nullptr;
    cocos2d::extension::UIImageView* m_pIconFrame = nullptr;
    cocos2d::extension::UIImageView* m_pForceIcon = nullptr;
    cocos2d::extension::UILabel* m_pForce = nullptr;
    cocos2d::extension::UILabel* m_pName = nullptr;
    cocos2d::extension::UIWidget* m_pTouchImage = nullptr;
    cocos2d::extension::UIButton* m_pGetRole = nullptr;
    bool m_bEmpty = false;
    bool m_bInGrid = false;
    bool m_bDraggedOut = false;
    ColorShadow* m_pShadow = nullptr;  // retained
};
