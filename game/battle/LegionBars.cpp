/*
 * Builds and drives one unit's health and power bars. attach puts two backgrounds on the unit's
 * background, and create adds a bar inside each. update runs the bars towards the current shares,
 * and setVisible fades the backgrounds. create, update and setVisible do nothing until attach has
 * made both backgrounds. dispose removes everything and nulls the pointers, after which those
 * methods return early again.
 */
#include "battle/LegionBars.h"

#include "CCActionInterval.h"
#include "battle/HeroTip.h"
#include "widgets/UIImageView.h"
#include "widgets/UILoadingBar.h"

using namespace cocos2d;
using namespace cocos2d::extension;

namespace {

const char* const kBarBackground = "uires/ui_3rd/common/bar/role_anger_bg.png";
const char* const kHealthBar[3] = {"uires/ui_3rd/common/bar/role_health_1.png",
                                   "uires/ui_3rd/common/bar/role_health_2.png",
                                   "uires/ui_3rd/common/bar/role_health_3.png"};
const char* const kPowerBar = "uires/ui_3rd/common/bar/role_anger.png";
const float kBarRunSeconds = 0.4f;
const float kBarFadeSeconds = 0.2f;
const int kBarBackgroundZOrder = 9999;

// A new bar starts empty, so the first update runs it up from 0.
UILoadingBar* newBar(UIImageView* background, const char* texture, const char* name, int direction) {
    UILoadingBar* bar = UILoadingBar::create();
    bar->setTexture(texture);
    bar->setName(name);
    bar->setDirection(direction);
    bar->setPercent(0);
    background->addChild(bar);
    return bar;
}

}  // namespace

void LegionBars::attach(UIImageView* background, bool home) {
    // Backgrounds sit 10 left of the middle for a home unit and 10 right for the other side.
    // Health is at y 17, above power at y 6.
    const float x = home ? -10.f : 10.f;
    m_pHealthBg = UIImageView::create();
    m_pPowerBg = UIImageView::create();
    m_pHealthBg->setTexture(kBarBackground);
    m_pPowerBg->setTexture(kBarBackground);
    m_pHealthBg->setWidgetZOrder(kBarBackgroundZOrder);
    m_pPowerBg->setWidgetZOrder(kBarBackgroundZOrder);
    m_pHealthBg->setPosition(CCPoint(x, 17.f));
    m_pPowerBg->setPosition(CCPoint(x, 6.f));
    background->addChild(m_pHealthBg);
    background->addChild(m_pPowerBg);
}

void LegionBars::create(bool home) {
    if (!m_pHealthBg || !m_pPowerBg) return;
    const int direction = home ? LoadingBarTypeLeft : LoadingBarTypeRight;
    m_pHealth = newBar(m_pHealthBg, kHealthBar[0], "legion_health_bar", direction);
    m_pPower = newBar(m_pPowerBg, kPowerBar, "legion_power_bar", direction);
}

void LegionBars::update(int health, int full, int power, int powerFull) {
    if (!m_pHealthBg || !m_pPowerBg) return;
    if (m_pHealth) {
        // A unit with no full health shows an empty bar.
        const int share = tipBarPercent(health, full);
        // The run is skipped when the bar already shows that whole percent, so repeated updates do
        // not restart it.
        if ((int)m_pHealth->getPercent() != share) {
            // A share of 61 or more uses the first picture, 31 to 60 the second, and 30 or less
            // the third. For example, 450 of 1000 gives 45, which uses the second picture.
            m_pHealth->setTexture(share >= 61 ? kHealthBar[0] : share >= 31 ? kHealthBar[1] : kHealthBar[2]);
            m_pHealth->runToPercent(share, kBarRunSeconds);
        }
    }
    if (m_pPower) {
        // Power is a share of powerFull; for example, 200 of 400 gives 50.
        const int share = tipBarPercent(power, powerFull);
        if ((int)m_pPower->getPercent() != share) m_pPower->runToPercent(share, kBarRunSeconds);
    }
}

void LegionBars::setVisible(bool visible) {
    if (!m_pHealthBg || !m_pPowerBg) return;
    for (UIImageView* background : {m_pHealthBg, m_pPowerBg}) {
        // The start opacity is set first, so each fade runs fully from hidden or shown. Stopping
        // the running fade keeps two fades from acting at once.
        background->setOpacity(visible ? 0 : 255);
        background->stopAllActions();
        background->runAction(visible ? (CCAction*)CCFadeIn::create(kBarFadeSeconds)
                                      : (CCAction*)CCFadeOut::create(kBarFadeSeconds));
    }
}

void LegionBars::dispose() {
    // create makes both bars together, so they are removed only as a pair.
    if (m_pHealth && m_pPower) {
        m_pHealth->removeFromParentAndCleanup(true);
        m_pPower->removeFromParentAndCleanup(true);
        m_pHealth = m_pPower = nullptr;
    }
    if (m_pHealthBg) m_pHealthBg->removeFromParentAndCleanup(true);
    if (m_pPowerBg) m_pPowerBg->removeFromParentAndCleanup(true);
    m_pHealthBg = m_pPowerBg = nullptr;
}
