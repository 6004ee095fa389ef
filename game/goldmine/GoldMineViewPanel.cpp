/*
 * Runs the gold-mine overview: a horizontal strip of one card per mine type under the mine image,
 * the free occupation count and the player's level band. Init finds the layout widgets and builds
 * the cards once; OnShow refreshes tries, cards and level, while UpdateStatus, called after
 * replies, refreshes only tries and cards. A card's button comes back through clickFuncButton,
 * which turns it into a random capture, a robbery, a retreat or opening the inside-mine panel at
 * the type's first page. Captures and robberies are refused while isNowOccupying reports a
 * holding, and a bought capture waits for a price confirmation that carries the type in the box
 * argument.
 */
#include "goldmine/GoldMineViewPanel.h"

#include <cstdint>

#include "core/services/Toast.h"
#include "core/util/SafeFormat.h"
#include "data/GKTools.h"
#include "data/GameDataMgr.h"
#include "data/cfg/SoundIds.h"
#include "data/object/GKSelfObject.h"
#include "data/player/PlayerCore.h"
#include "goldmine/GoldMan2.h"
#include "goldmine/GoldmineApi.h"
#include "layout/LayoutWidgets.h"
#include "panels/Snd.h"
#include "widgets/UIButton.h"
#include "widgets/UILabel.h"
#include "widgets/UIScrollView.h"

USING_NS_CC;
using namespace cocos2d::extension;

namespace {

// Horizontal distance between cards: card i stands at x = 360 × i, so the third card is at 720.
const float kCardSpacing = 360.f;

// Packs the type number into the message box's pointer argument; onConfirmBoughtCapture reads it
// back through intptr_t.
void* typeArgument(EN_Goldmine_type type) { return reinterpret_cast<void*>(static_cast<intptr_t>(type)); }

}  // namespace

const char* const GoldMineViewPanel::kPanelName = "GoldMineViewPanel";
const char* const GoldMineViewPanel::kLayout = "panel/goldmine_bg_panel.json";

// The card's own file does not include the overview (the overview includes
// it), so the card is made for its overview here, where the overview is
// known as the card's delegate.
GoldmineCard* GoldmineCard::createOne(GoldMineViewPanel* panel) { return createFor(panel); }

void GoldMineViewPanel::Init() {
    m_pStrip = findLayoutWidget<UIScrollView>(m_pRoot, "goldmine_sv", kLayout);
    m_pMineImg = findLayoutWidget<UIWidget>(m_pRoot, "goldmine_img", kLayout);
    m_pFreeNum = findLayoutWidget<UILabel>(m_pRoot, "goldmine_time_num_tx", kLayout);
    m_pLevel = findLayoutWidget<UILabel>(m_pRoot, "lv_tx", kLayout);
    m_pTimeTx = findLayoutWidget<UILabel>(m_pRoot, "goldmine_time_tx", kLayout);
    if (auto* close = findLayoutWidget<UIButton>(m_pRoot, "close_btn", kLayout)) {
        close->addReleaseEvent(this, coco_releaseselector(GoldMineViewPanel::onClose));
        Snd::addSoundIdToButton(close, E_CLOSE_PANEL_EFFECT);
    }
    if (m_pStrip) {
        m_pStrip->setClippingEnable(true);
        m_pStrip->setDirection(SCROLLVIEW_DIR_HORIZONTAL);
        // A card that cannot be made leaves its entry null, and the loops over m_pCards skip null
        // entries.
        for (int i = 0; i < kCardCount; ++i) {
            // The panel owns the strip and so outlives its cards.
            GoldmineCard* card = GoldmineCard::createOne(this);
            if (!card) continue;
            card->setPosition(CCPoint(kCardSpacing * i, 0.f));
            m_pStrip->addChild(card);
            m_pCards[i] = card;
        }
        // The strip is moved under the mine image unless it is already there: it is removed from
        // its old parent, with false passed to removeChild, and then added.
        if (m_pMineImg && m_pStrip->getWidgetParent() != m_pMineImg) {
            if (UIWidget* parent = m_pStrip->getWidgetParent()) parent->removeChild(m_pStrip, false);
            m_pMineImg->addChild(m_pStrip);
        }
    }
    updateLevel();
    updateCards();
    // Full-screen adaptation runs after the cards and texts are in place.
    GK_TOOLS::AdaptWindowForFullScreen(this, "goldmine_bg_img", "goldmine_img");
}

void GoldMineViewPanel::OnShow() {
    updateFreeTimes();
    updateCards();
    updateLevel();
}

void GoldMineViewPanel::UpdateStatus() {
    updateFreeTimes();
    updateCards();
}

void GoldMineViewPanel::updateFreeTimes() { goldmineShowNumber(m_pFreeNum, getOccFreeLeftTime(), GK_ORANGE); }

void GoldMineViewPanel::updateLevel() {
    if (!m_pLevel || !PlayerCore::getSelfObject()) return;
    const int band = goldmineLevelBand(getPossibleGoldMineLevel());
    // Bands of 70 and above all show the big-level text with 70; level 57 gives band 50 and the
    // level text with 50 and 59.
    const std::string text = band > 69 ? SafeFormat(getLocalStringValue("E_STR_GOLDMINE_BIG_LV"), 70)
                                       : SafeFormat(getLocalStringValue("E_STR_GOLDMINE_LEVEL"), band, band + 9);
    m_pLevel->setText(text.c_str());
    m_pLevel->setColor(GK_ORANGE);
}

void GoldMineViewPanel::updateCards() {
    const SGoldmineInfo* record = PlayerCore::getGoldMineInfo();
    // Without a gold-mine record the held page is 0; card i shows type i + 1 and is checked
    // against that page.
    const int heldPage = record ? record->occupying_id : 0;
    for (int i = 0; i < kCardCount; ++i) {
        if (!m_pCards[i]) continue;
        m_pCards[i]->setGoldmineType(static_cast<EN_Goldmine_type>(i + 1));
        m_pCards[i]->updateGoldMineState(heldPage);
    }
}

void GoldMineViewPanel::clickFuncButton(GoldmineButtonType::ButtonType kind, EN_Goldmine_type type) {
    switch (kind) {
    case GoldmineButtonType::kCapture:
        doRandomCapture(type);
        break;
    case GoldmineButtonType::kRob:
        doDespoil(type);
        break;
    case GoldmineButtonType::kRetreat:
        doRetreat();
        break;
    case GoldmineButtonType::kInspect:
        GoldMan2::GetInst()->ShowGoldMasterPanel(getFirstPageIDFromType(type));
        break;
    }
}

void GoldMineViewPanel::doRandomCapture(EN_Goldmine_type type) {
    // A player who already holds a pit gets a notice and no capture.
    if (isNowOccupying()) {
        goldmineNotice("E_STR_HAS_OCCUPIED_GOLDMINE");
        return;
    }
    // Only a free try sends here, with 0 as second argument; a bought try sends later from
    // onConfirmBoughtCapture with 1.
    if (offerOccupationTry("E_STR_SPEND_CASH_FOR_CAPTURE", "E_STR_SPEND_NO_CASH_FOR_CAPTURE", this,
                           static_cast<MessageBox::SEL_MessageBoxOk>(&GoldMineViewPanel::onConfirmBoughtCapture),
                           typeArgument(type)))
        GoldMan2::GetInst()->randomTakeGoldMine(type, 0);
}

void GoldMineViewPanel::onConfirmBoughtCapture(void* arg) {
    // Unpacks the type that typeArgument packed into the box argument.
    GoldMan2::GetInst()->randomTakeGoldMine(static_cast<int>(reinterpret_cast<intptr_t>(arg)), 1);
}

void GoldMineViewPanel::doDespoil(EN_Goldmine_type type) {
    if (isNowOccupying()) {
        goldmineNotice("E_STR_HAS_OCCUPIED_GOLDMINE");
        return;
    }
    // Robbing opens the inside-mine panel at the type's first page, after the same holding check
    // as a capture.
    GoldMan2::GetInst()->ShowGoldMasterPanel(getFirstPageIDFromType(type));
}

void GoldMineViewPanel::doRetreat() {
    // Mode 2 asks for confirmation; its OK calls onConfirmRetreat.
    GetMessageBox()->open(2, getLocalStringValue("E_STR_CHE_JUN"), this,
                          static_cast<MessageBox::SEL_MessageBoxOk>(&GoldMineViewPanel::onConfirmRetreat), nullptr);
}

void GoldMineViewPanel::onConfirmRetreat(void*) { GoldMan2::GetInst()->retreatGoldMine(); }

void GoldMineViewPanel::onClose(CCObject*) { GoldMan2::GetInst()->CloseSvPanel(); }
