/*
 * Drives the loudspeaker strip. createInst builds the layout, binds the three widgets by name and
 * hides the strip. addRecord fills both labels, places the clipping window with relocate and runs
 * one action sequence on the content label; that sequence calls resetAnimate between the two
 * crossings and hideSelf at the end. Every method reads the label pointers that bind stored, and
 * each returns early while any pointer it needs is null.
 */
#include "news/LoudSpeakerPanel.h"

#include "CCActionInstant.h"
#include "CCActionInterval.h"
#include "core/util/StringUtil.h"
#include "data/GKTools.h"
#include "data/player/PlayerData.h"
#include "layout/LayoutWidget.h"
#include "layout/LayoutWidgets.h"
#include "widgets/UILabel.h"

USING_NS_CC;
using namespace cocos2d::extension;

namespace {

const ccColor3B kSenderColour = {0, 255, 0};

}  // namespace

const char* const CLoudSpeakerPanel::kLayout = "panel/loudspeaker_strip_panel.json";

CLoudSpeakerPanel* CLoudSpeakerPanel::create() { return createLayoutWidget<CLoudSpeakerPanel>(); }

CLoudSpeakerPanel* CLoudSpeakerPanel::createInst() {
    CLoudSpeakerPanel* strip = buildLayoutWidget<CLoudSpeakerPanel>(kLayout);
    if (!strip) return nullptr;
    strip->bind();
    strip->setVisible(false);
    return strip;
}

void CLoudSpeakerPanel::bind() {
    m_pSender = findLayoutWidget<UILabel>(this, "sender_tx", kLayout);
    m_pWindow = findLayoutWidget<UIPanel>(this, "content_clip_pl", kLayout);
    m_pContent = findLayoutWidget<UILabel>(m_pWindow, "content_tx", kLayout);
}

void CLoudSpeakerPanel::addRecord(const char* name, const char* content) {
    // Only a strip made by createInst has run bind; one made by create alone keeps all three
    // pointers null, so addRecord does nothing on it.
    if (!m_pSender || !m_pWindow || !m_pContent) return;
    const std::string sender = name ? name : "";
    // Stopping the running sequence first is what lets a new line restart the run; otherwise the
    // old moves would keep shifting the label and its hideSelf would hide the strip mid-line.
    m_pContent->stopAllActions();                                                           // 1
    m_pSender->setText(CStringUtil::escapeMarkup(sender).c_str());
    m_pSender->setColor(kSenderColour);
    m_pContent->setText(CStringUtil::escapeMarkup(getFilteredName(content ? content : "")).c_str());   // 2
    m_pContent->setColor(sender.empty() ? GK_RED : GK_WHITE);
    // Runs after the sender's text is set, because the window's x depends on the sender label's
    // new width.
    relocate();                                                                             // 3
    const float window = m_pWindow->getContentSize().width;                                 // 4
    const float distance = m_pContent->getContentSize().width + window + kGap;
    m_pContent->setPosition(CCPoint(window, m_pContent->getPosition().y));
    setVisible(true);
    const CCPoint left(-distance, 0.f);
    // Both crossings move by the same distance; resetAnimate between them puts the label back at
    // the window's right edge so the second crossing starts where the first did.
    m_pContent->runAction(CCSequence::create(
        CCMoveBy::create(distance / kSpeed, left), CCCallFunc::create(this, callfunc_selector(CLoudSpeakerPanel::resetAnimate)),
        CCDelayTime::create(kPause), CCMoveBy::create(distance / kSpeed, left), CCDelayTime::create(kPause),
        CCCallFunc::create(this, callfunc_selector(CLoudSpeakerPanel::hideSelf)), nullptr));
}

void CLoudSpeakerPanel::relocate() {
    if (!m_pSender || !m_pWindow) return;
    // A sender at x 20 that is 60 wide puts the window at 20 + 60 + 10 = 90.
    const float x = m_pSender->getPosition().x + m_pSender->getContentSize().width + kGap;
    m_pWindow->setPosition(CCPoint(x, m_pWindow->getPosition().y));
    m_pWindow->setClippingEnable(true);
}

void CLoudSpeakerPanel::resetAnimate() {
    if (!m_pWindow || !m_pContent) return;
    m_pContent->setPosition(CCPoint(m_pWindow->getContentSize().width, m_pContent->getPosition().y));
}

void CLoudSpeakerPanel::hideSelf() { setVisible(false); }
