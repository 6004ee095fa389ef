/*
 * Builds the check box on the widget base. initNodes makes five empty sprites, retains them and
 * adds them to the render node in enum order. The texture setters fill the sprites through
 * loadImage. The press-state callbacks choose which sprites show, and the front cross follows
 * m_bIsSelected in the normal and pressed states. onTouchEnded turns a focused release into a flip
 * of the selected state plus a select or unselect event. The destructor drops both script handlers
 * and the five sprite references.
 */
#include "widgets/UICheckBox.h"

#include "widgets/UIWidgetTextures.h"

NS_CC_EXT_BEGIN

UICheckBox::UICheckBox() { m_WidgetName = WIDGET_CHECKBOX; }

// Releases the handlers first, then the five references that initNodes took.
UICheckBox::~UICheckBox() {
    releaseScriptHandler(m_nSelectHandler);
    releaseScriptHandler(m_nUnSelectHandler);
    for (CCSprite* s : m_renderers) CC_SAFE_RELEASE(s);
}

// Returns the box with its creation reference; a box whose init fails is deleted, and the caller
// gets null.
UICheckBox* UICheckBox::create() {
    UICheckBox* widget = new UICheckBox();
    if (widget->init()) return widget;
    delete widget;
    return nullptr;
}

// The sprites must exist here: m_renderers starts null and only initNodes fills it. The cross is
// hidden explicitly so a new box starts unselected whatever the normal callback showed.
bool UICheckBox::init() {
    if (!UIWidget::init()) return false;
    setPressState(WidgetStateNormal);
    m_bIsSelected = false;
    m_renderers[kFrontCross]->setVisible(false);
    return true;
}

void UICheckBox::initNodes() {
    UIWidget::initNodes();
    // Each slot gets an empty sprite even before any texture is set, so the visibility calls below
    // never meet a null slot.
    for (CCSprite*& s : m_renderers) {
        s = CCSprite::create();
        s->retain();
        m_pRender->addChild(s);
    }
}

// A null or empty name leaves the slot's picture and recorded type as they were. The widget's
// current colour and opacity are copied onto the new picture so it matches the tint already
// applied.
void UICheckBox::loadImage(int index, const char* name, TextureResType texType) {
    if (!name || !*name) return;
    m_texTypes[index] = texType;
    uiLoadTexture(m_renderers[index], name, texType, "UICheckBox");
    uiCopyColorAndOpacity(this, m_renderers[index]);
}

// Each name goes through its own setter, so a null one in the middle keeps only that picture
// unchanged.
void UICheckBox::setTextures(const char* backGround, const char* backGroundSelected, const char* cross,
                             const char* backGroundDisabled, const char* frontCrossDisabled,
                             TextureResType texType) {
    setBackGroundTexture(backGround, texType);
    setBackGroundSelectedTexture(backGroundSelected, texType);
    setFrontCrossTexture(cross, texType);
    setBackGroundDisabledTexture(backGroundDisabled, texType);
    setFrontCrossDisabledTexture(frontCrossDisabled, texType);
}

void UICheckBox::setBackGroundTexture(const char* name, TextureResType t) { loadImage(kBackGround, name, t); }
void UICheckBox::setBackGroundSelectedTexture(const char* name, TextureResType t) {
    loadImage(kBackGroundSelected, name, t);
}
void UICheckBox::setFrontCrossTexture(const char* name, TextureResType t) { loadImage(kFrontCross, name, t); }
void UICheckBox::setBackGroundDisabledTexture(const char* name, TextureResType t) {
    loadImage(kBackGroundDisabled, name, t);
}
void UICheckBox::setFrontCrossDisabledTexture(const char* name, TextureResType t) {
    loadImage(kFrontCrossDisabled, name, t);
}

// Setting the same state again does nothing. Only the front cross is toggled; the press-state
// callbacks handle the rest.
void UICheckBox::setSelectedState(bool selected) {
    if (selected == m_bIsSelected) return;
    m_bIsSelected = selected;
    m_renderers[kFrontCross]->setVisible(selected);
}

// --- press states ---------------------------------------------------------------------------------

void UICheckBox::show(bool bg, bool bgSelected, bool bgDisabled, bool crossDisabled) {
    m_renderers[kBackGround]->setVisible(bg);
    m_renderers[kBackGroundSelected]->setVisible(bgSelected);
    m_renderers[kBackGroundDisabled]->setVisible(bgDisabled);
    m_renderers[kFrontCrossDisabled]->setVisible(crossDisabled);
}

// A box that was disabled while selected shows its cross again when it
// comes back.
void UICheckBox::onPressStateChangedToNormal() {
    show(true, false, false, false);
    m_renderers[kFrontCross]->setVisible(m_bIsSelected);
}

void UICheckBox::onPressStateChangedToPressed() {
    show(false, true, false, false);
    m_renderers[kFrontCross]->setVisible(m_bIsSelected);
}

void UICheckBox::onPressStateChangedToDisabled() {
    show(false, false, true, m_bIsSelected);
    m_renderers[kFrontCross]->setVisible(false);
}

// --- events -----------------------------------------------------------------------------------------

void UICheckBox::onTouchEnded(const CCPoint& touchPoint) {
    // Keeps the box alive while a listener or handler lets it go.
    retain();
    // Focus still held means the touch ended on the box, so only then does the tap flip the state.
    // The release event runs before the flip, and the select or unselect event runs after it.
    if (m_bFocus) {
        releaseUpEvent();
        if (m_bIsSelected) {
            setSelectedState(false);
            unSelectedEvent();
        } else {
            setSelectedState(true);
            selectedEvent();
        }
    }
    // Focus is dropped and the parent is told in every case, including a release outside the box.
    setFocus(false);
    if (m_pWidgetParent) m_pWidgetParent->checkChildInfo(UI_CHILD_TOUCH_ENDED, this, touchPoint);
    release();
}

void UICheckBox::selectedEvent() {
    // A set script handler takes precedence; the listener then never fires.
    if (m_nSelectHandler) {
        executeScriptHandler(m_nSelectHandler);
    } else {
        fire(m_selectListener);
    }
}

void UICheckBox::unSelectedEvent() {
    if (m_nUnSelectHandler) {
        executeScriptHandler(m_nUnSelectHandler);
    } else {
        fire(m_unSelectListener);
    }
}

void UICheckBox::addSelectEvent(CCObject* target, SEL_SelectEvent selector) { m_selectListener.set(target, selector); }

void UICheckBox::addUnSelectEvent(CCObject* target, SEL_UnSelectEvent selector) {
    m_unSelectListener.set(target, selector);
}

void UICheckBox::addSelectEventHandler(int handler) { replaceScriptHandler(m_nSelectHandler, handler); }

void UICheckBox::addUnSelectEventHandler(int handler) { replaceScriptHandler(m_nUnSelectHandler, handler); }

// --- looks ------------------------------------------------------------------------------------------

void UICheckBox::setFlipX(bool flipX) {
    // All five flip together so whichever picture is shown matches. isFlipX and isFlipY read only
    // the background.
    for (CCSprite* s : m_renderers) s->setFlipX(flipX);
}

void UICheckBox::setFlipY(bool flipY) {
    for (CCSprite* s : m_renderers) s->setFlipY(flipY);
}

void UICheckBox::setAnchorPoint(const CCPoint& pt) {
    UIWidget::setAnchorPoint(pt);
    // The sprites share the widget's anchor so they line up inside the render node.
    for (CCSprite* s : m_renderers) s->setAnchorPoint(pt);
}

// The background is the touch area in every press state.
CCNode* UICheckBox::getValidNode() { return m_renderers[kBackGround]; }

UIWidget* UICheckBox::createCloneInstance() { return UICheckBox::create(); }

NS_CC_EXT_END
