/*
 * Builds the help screen: both close buttons go to the controller's CloseHelpPanel, the window is
 * fitted to full screen, and the optional number label shows the free occupations of the VIP
 * level.
 */
#include "goldmine/GoldmineHelperPanel.h"

#include "data/GKTools.h"
#include "data/player/PlayerCore.h"
#include "goldmine/GoldMan2.h"
#include "layout/LayoutWidgets.h"
#include "widgets/UILabel.h"

USING_NS_CC;
using namespace cocos2d::extension;

const char* const CGoldmineHelperPanel::kPanelName = "CGoldmineHelperPanel";
const char* const CGoldmineHelperPanel::kLayout = "panel/goldmine_help_panel.json";

void CGoldmineHelperPanel::Init() {
    for (const char* name : {"close_btn", "know_btn"}) {
        if (UIWidget* button = findLayoutWidget<UIWidget>(m_pRoot, name, kLayout))
            button->addReleaseEvent(this, coco_releaseselector(CGoldmineHelperPanel::onClose));
    }
    GK_TOOLS::AdaptWindowForFullScreen(this, "goldmine_help_bg_img", "goldmine_img");
    // The layout may leave the number out: no log line for it.
    m_pNumber = dynamic_cast<UILabel*>(m_pRoot->getChildByName("number_tx"));
    // Shows the daily allowance, not what is left, so the figure is the same whether 0 or 5 have
    // been used.
    if (m_pNumber) m_pNumber->setTextFromInt(PlayerCore::getGoldMineOccFreeTime());
}

void CGoldmineHelperPanel::onClose(CCObject*) { GoldMan2::GetInst()->CloseHelpPanel(); }
