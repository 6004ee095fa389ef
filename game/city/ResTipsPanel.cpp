/*
 * Looks up the tip's four widgets once in Init, nested under the box and the bar background. It
 * centres the root at each show and drops the pointers when the tree is destroyed.
 */
#include "city/ResTipsPanel.h"

#include "CCDirector.h"
#include "layout/LayoutWidgets.h"
#include "widgets/UIImageView.h"
#include "widgets/UILabel.h"
#include "widgets/UILoadingBar.h"

USING_NS_CC;
using namespace cocos2d::extension;

const char* const CResTipsPanel::kPanelName = "CResTipsPanel";
const char* const CResTipsPanel::kLayout = "panel/mainscene_res_tips_panel.json";

void CResTipsPanel::Init() {
    UIWidget* box = findLayoutWidget<UIWidget>(m_pRoot, "mainscene_res_tips_bg_img", kLayout);
    m_pInfo = findLayoutWidget<UILabel>(box, "info_tx", kLayout);
    m_pIcon = findLayoutWidget<UIImageView>(box, "res_ico", kLayout);
    UIWidget* barBg = findLayoutWidget<UIWidget>(box, "exp_bg_ico", kLayout);
    m_pPercent = findLayoutWidget<UILabel>(barBg, "percent_tx", kLayout);
    m_pBar = findLayoutWidget<UILoadingBar>(barBg, "exp_bar", kLayout);
}

void CResTipsPanel::OnShow() {
    if (!m_pRoot) return;
    const CCSize window = CCDirector::sharedDirector()->getWinSize();
    const CCSize size = m_pRoot->getContentSize();
    // For a 960x640 window and a 400x200 root this gives x = 480 - 200 = 280 and y = 320 + 100 =
    // 420.
    m_pRoot->setPosition(CCPoint(window.width / 2 - size.width / 2, window.height / 2 + size.height / 2));
}

void CResTipsPanel::onPanelDestroyed(CCObject* sender) {
    // The base handles the destroyed tree first; the pointers are then cleared so nothing reaches
    // the freed widgets.
    IBasePanel::onPanelDestroyed(sender);
    m_pInfo = m_pPercent = nullptr;
    m_pIcon = nullptr;
    m_pBar = nullptr;
}
