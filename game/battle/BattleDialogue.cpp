/*
 * Drives the battle's dialogue overlay. create binds the layout's widgets and sizes them to the
 * window; show fills in one line, places it and starts the arrow bobbing; the screen's release
 * event hides it and calls done. m_bShown ties show to the tap, so each shown line gives exactly
 * one callback.
 */
#include "battle/BattleDialogue.h"

#include "CCActionInterval.h"
#include "CCAutoreleased.h"
#include "CCDirector.h"
#include "CCLog.h"
#include "battle/BattleText.h"
#include "layout/LayoutWidgets.h"
#include "widgets/UIImageView.h"
#include "widgets/UITextArea.h"

using namespace cocos2d;
using namespace cocos2d::extension;

BattleDialogue* BattleDialogue::create(UIWidget* root, const char* layout, CCObject* target, SEL_CallFunc done) {
    BattleDialogue* dialogue = autoreleased(new BattleDialogue(root, layout, target, done), true);
    // Binding happens once, against the window size at creation.
    dialogue->bind(CCDirector::sharedDirector()->getWinSize());
    return dialogue;
}

BattleDialogue::BattleDialogue(UIWidget* root, const char* layout, CCObject* target, SEL_CallFunc done)
    : m_pRoot(root), m_layout(layout), m_pTarget(target), m_done(done) {}

template <class T>
T* BattleDialogue::widget(const char* name) {
    return findLayoutWidget<T>(m_pRoot, name, m_layout);
}

void BattleDialogue::bind(const CCSize& window) {
    // The screen is the only widget kept. Without it, show refuses every line. It starts hidden,
    // and its release event is the tap.
    if ((m_pScreen = widget<UIImageView>("dialog_screen_img"))) {
        m_pScreen->setVisible(false);
        m_pScreen->setScale9Size(window);
        m_pScreen->addReleaseEvent(this, coco_releaseselector(BattleDialogue::onTouch));
    }
    if (auto* back = widget<UIImageView>("dialog_bg_img")) back->setScale9Size(window);
    if (auto* content = widget<UIImageView>("content_bg_img")) {
        // The content strip spans the full width, 154 tall, from the bottom-left corner. The name
        // plate sits centred at y 152, on the strip's top edge.
        content->setScale9Size(CCSize(window.width, 154.f));
        content->setAnchorPoint(CCPoint(0.f, 0.f));
        content->setPosition(CCPoint(0.f, 0.f));
    }
    if (UIWidget* nameBack = widget<UIWidget>("name_bg_img"))
        nameBack->setPosition(CCPoint(window.width * 0.5f, 152.f));
    if (auto* text = widget<UITextArea>("dialog_label")) text->setTextAreaSize(CCSize(520, 100));
}

bool BattleDialogue::show(const STalks& line) {
    const CCSize window = CCDirector::sharedDirector()->getWinSize();
    if (!m_pScreen) {
        // Nothing to tap: the line is passed over.
        CCLog("BattleDialogue: no dialogue screen in %s; a line is passed over", m_layout);
        return false;
    }
    m_bShown = true;
    m_pScreen->setVisible(true);
    UIImageView* role = widget<UIImageView>("role_img");
    if (role) role->setTexture(line.role_url.c_str());
    SetBattlePlainText(widget<UIWidget>("talk_name_label"), line.role_name);
    UIWidget* arrow = widget<UIWidget>("down_arrow_img");
    UIWidget* text = widget<UIWidget>("dialog_label");
    if (arrow) arrow->stopAllActions();
    // Direction 1 puts the speaker on the left. On a 960-wide window the role stands at x 224, the
    // text at 420 and the arrow at 918. Any other value mirrors them to 736, 100 and 42.
    const bool speakerLeft = line.direction == 1;
    if (role) role->setPosition(CCPoint(speakerLeft ? 224.f : window.width - 224.f, 174.f));
    if (text) text->setPosition(CCPoint(speakerLeft ? 420.f : 100.f, 110.f));
    if (arrow) {
        arrow->setPosition(CCPoint(speakerLeft ? window.width - 42.f : 42.f, 62.f));
        arrow->runAction(CCRepeatForever::create(CCSequence::createWithTwoActions(
            CCMoveBy::create(0.2f, CCPoint(0.f, -20.f)), CCMoveBy::create(0.2f, CCPoint(0.f, 20.f)))));
    }
    SetBattlePlainText(text, line.content);
    return true;
}

void BattleDialogue::onTouch(CCObject* sender) {
    CC_UNUSED_PARAM(sender);
    // A tap with no line shown does nothing, so the callback fires once per line.
    if (!m_bShown) return;
    m_bShown = false;
    if (UIWidget* arrow = widget<UIWidget>("down_arrow_img")) arrow->stopAllActions();
    if (m_pScreen) m_pScreen->setVisible(false);
    if (m_pTarget && m_done) (m_pTarget->*m_done)();
}
