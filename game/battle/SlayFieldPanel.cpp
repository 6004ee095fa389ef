// The battle panel's life cycle, its widgets and its buttons (skip, speed,
// optional effects). The round loop is in SlayFieldPlayback.cpp, the turn
// activation in SlayFieldTurns.cpp, the field and what is drawn around the
// units in SlayFieldField.cpp.
#include "battle/SlayFieldPanel.h"

#include "CCAnimation.h"
#include "CCDirector.h"
#include "CCLog.h"
#include "CCScheduler.h"
#include "animation/PosAniMgr.h"
#include "battle/BattleEvents.h"
#include "battle/BattleHost.h"
#include "battle/Legion.h"
#include "battle/SkillEffect.h"
#include "core/services/Toast.h"
#include "core/util/SafeFormat.h"
#include "data/GKTools.h"
#include "data/GameDataMgr.h"
#include "data/battle/CoreBattle.h"
#include "data/cfg/SoundIds.h"
#include "data/object/GKSelfObject.h"
#include "data/player/PlayerCore.h"
#include "data/player/VipProfile.h"
#include "panels/CSoundMgr.h"
#include "panels/Snd.h"
#include "widgets/UIButton.h"
#include "widgets/UIImageView.h"
#include "widgets/UILoadingBar.h"
#include "widgets/UINodeContainer.h"
#include "widgets/UITextArea.h"

using namespace cocos2d;
using namespace cocos2d::extension;

namespace {

int g_rememberedSpeedMode = 0;
const int kEffectLayerZOrder = 900;
const int kGridZOrder = 2;

int speedOpenLevel() { return getGlobalIntValue("SpeedOfBattleOpenLev", 0); }
int skipOpenLevel() { return CGameConfig::GetInst()->GetIntValue("SkipFightLevel"); }

int selfPlayerLevel() {
    CGKSelfObject* self = PlayerCore::getSelfObject();
    return self ? self->GetPlayerLevel() : 0;
}

CCScheduler* scheduler() { return CCDirector::sharedDirector()->getScheduler(); }

}  // namespace

const float SlayFieldPanel::kTurnLimit = 30.f;

SlayFieldPanel::SlayFieldPanel() = default;
SlayFieldPanel::~SlayFieldPanel() {
    if (m_pFlashAnimation) m_pFlashAnimation->release();
}

int SlayFieldPanel::getRememberedSpeedMode() { return g_rememberedSpeedMode; }
void SlayFieldPanel::setRememberedSpeedMode(int mode) { g_rememberedSpeedMode = mode; }

void SlayFieldPanel::Init() {
    m_bPushedUnitTime = DuplicateUnitTime();
    CSoundMgr::GetInst()->PlayGameBGM(E_BATTLE_BGM);
    SetBattlePlaySpeedMode(PlayerCore::getPlayerLevel() < speedOpenLevel() ? 0 : g_rememberedSpeedMode);
    SyncPreloadedAnimations();
    bindWidgets();
    buildFlashAnimation();
    updateSpeedButtonAccessible();
    updateSpeedButton(GetBattlePlaySpeedMode());
    updateEffectButton();
    setupGridClickEvent();
    updateSkipButtonVisibility();
}

void SlayFieldPanel::bindWidgets() {
    const CCSize window = CCDirector::sharedDirector()->getWinSize();
    m_pBackground = dynamic_cast<UIImageView*>(GetChilderByName("batlle_bg_img"));
    m_pEffectLayer = UINodeContainer::create();
    m_pEffectLayer->setWidgetZOrder(kEffectLayerZOrder);
    if (m_pBackground) {
        m_pBackground->addChild(m_pEffectLayer);
    } else {
        CCLog("SlayFieldPanel: %s has no \"batlle_bg_img\"; units stand on the panel's root", GetPanelResPath());
        m_pRoot->addChild(m_pEffectLayer);
    }
    m_pGrid = GetChilderByName("grid_pl");
    if (m_pGrid) m_pGrid->setWidgetZOrder(kGridZOrder);
    m_pNamePanel = GetChilderByName("user_name_pl");
    if (UIWidget* buttons = GetChilderByName("btn_img")) buttons->setVisible(true);
    m_pLeftBar = dynamic_cast<UILoadingBar*>(GetChilderByName("haemal_strand_left_bar"));
    m_pRightBar = dynamic_cast<UILoadingBar*>(GetChilderByName("haemal_strand_right_bar"));
    for (UILoadingBar* bar : {m_pLeftBar, m_pRightBar})
        if (bar) bar->setPercent(100);

    m_pWhite = GetChilderByName("white_img");
    if (auto* white = dynamic_cast<UIImageView*>(m_pWhite)) {
        white->setScale9Size(window);
        white->setAnchorPoint(CCPoint(0.f, 0.f));
        white->setVisible(false);   // until a flash (whiteScreen)
    }
    m_pBlack = GetChilderByName("black_img");
    if (auto* black = dynamic_cast<UIImageView*>(m_pBlack)) {
        black->setScale9Size(window);
        black->setAnchorPoint(CCPoint(0.f, 0.5f));
        black->setPosition(CCPoint(0.f, window.height * 0.5f));
    }
    if (auto* name = dynamic_cast<UITextArea*>(GetChilderByName("skill_name_label"))) name->setTextAreaSize(CCSize(60, 300));
    m_pRoundPanel = GetChilderByName("rounds_pl");
    m_pDialogue = GetChilderByName("dialog_screen_img");
    if (auto* dialogue = dynamic_cast<UIImageView*>(m_pDialogue)) {
        dialogue->setVisible(false);
        dialogue->setScale9Size(window);
        dialogue->addReleaseEvent(this, coco_releaseselector(SlayFieldPanel::_OnDialogTouch));
    }
    if (auto* back = dynamic_cast<UIImageView*>(GetChilderByName("dialog_bg_img"))) back->setScale9Size(window);
    if (auto* content = dynamic_cast<UIImageView*>(GetChilderByName("content_bg_img"))) {
        content->setScale9Size(CCSize(window.width, 154.f));
        content->setAnchorPoint(CCPoint(0.f, 0.f));
        content->setPosition(CCPoint(0.f, 0.f));
    }
    if (UIWidget* nameBack = GetChilderByName("name_bg_img")) nameBack->setPosition(CCPoint(window.width * 0.5f, 152.f));
    if (auto* text = dynamic_cast<UITextArea*>(GetChilderByName("dialog_label"))) text->setTextAreaSize(CCSize(520, 100));

    m_pSpeedButton = dynamic_cast<UIButton*>(GetChilderByName("play_btn"));
    m_pEffectButton = dynamic_cast<UIButton*>(GetChilderByName("display_btn"));
    m_pSkipButton = dynamic_cast<UIButton*>(GetChilderByName("jump_btn"));
    const struct {
        UIButton* button;
        SEL_ReleaseEvent handler;
    } buttons[] = {{m_pSpeedButton, coco_releaseselector(SlayFieldPanel::onClickPlaySpeed)},
                   {m_pEffectButton, coco_releaseselector(SlayFieldPanel::onClickEffectOn)},
                   {m_pSkipButton, coco_releaseselector(SlayFieldPanel::OnClickIgnore)}};
    for (const auto& b : buttons) {
        if (!b.button) continue;
        b.button->addReleaseEvent(this, b.handler);
        Snd::addSoundIdToButton(b.button, E_CHICK_EFFECT);
    }
    adjustPositions();
}

void SlayFieldPanel::OnShow() {
    scheduleTimer(0.5f);
    Snd::activateSndEffect();
    updateSkipButtonVisibility();
    updateSpeedButtonAccessible();
}

void SlayFieldPanel::OnHide() {
    for (std::map<int, CLegion*>* side : {&m_leftUnits, &m_rightUnits}) {
        for (auto& entry : *side) entry.second->removeFromParentAndCleanup(true);
        side->clear();
    }
    scheduler()->unscheduleSelector(schedule_selector(SlayFieldPanel::onTimesUp), this);
    scheduler()->unscheduleSelector(schedule_selector(SlayFieldPanel::onContinue), this);
    stopTurnWatch();
    cancelScreenEffect();
    Snd::deactivateSndEffect();
}

void SlayFieldPanel::onPanelDestroyed(CCObject* sender) {
    g_rememberedSpeedMode = GetBattlePlaySpeedMode();
    if (m_bPushedUnitTime) PopUnitTime();
    m_bPushedUnitTime = false;
    SyncPreloadedAnimations();
    SetFightEffectOn(true);
    IBasePanel::onPanelDestroyed(sender);
}

void SlayFieldPanel::scheduleTimer(float delay) {
    scheduler()->unscheduleSelector(schedule_selector(SlayFieldPanel::onTimesUp), this);
    scheduler()->scheduleSelector(schedule_selector(SlayFieldPanel::onTimesUp), this, 0.f, 0, delay, false);
}

void SlayFieldPanel::PlayBattle(const CBattleReport& report, bool guide) {
    m_bGuide = guide;
    for (UIButton* button : {m_pSpeedButton, m_pEffectButton, m_pSkipButton})
        if (button) button->setVisible(!guide);
    LoadBattle(report);
    PlayAgain();
}

void SlayFieldPanel::LoadBattle(const CBattleReport& report) { m_report = report; }

void SlayFieldPanel::EndPlay() {
    m_nState = kStopped;
    cancelScreenEffect();
    stopTurnWatch();
    BattleEvent("stopped");
}

// --- skip --------------------------------------------------------------------------

void SlayFieldPanel::redToast(const char* key, int value, bool withValue) {
    const char* format = getLocalStringValue(key);
    const std::string text = withValue ? SafeFormat(format, value) : SafeFormat(format);
    GetToast()->show(text.substr(0, 127).c_str(), GK_RED);
}

void SlayFieldPanel::skip() {
    BattleEvent("skip");
    GetBattleHost()->SkipPlay(this);
}

void SlayFieldPanel::OnClickIgnore(CCObject* sender) {
    CC_UNUSED_PARAM(sender);
    if (GetBattleHost()->IsPlayBack()) {
        skip();
        return;
    }
    const int level = selfPlayerLevel();
    const int open = skipOpenLevel();
    if (level < open) {
        redToast("E_STR_OPEN_SKIP", open, true);
        return;
    }
    switch (m_nSkipMode) {
    case kSkipAllowed:
    case kSkipReplay:
        skip();
        break;
    case kSkipAfterFirstClear:
        redToast("E_STR_FIRST_OPEN_SKIP", 0, false);
        break;
    case kSkipWithVip:
    case kSkipWithVip2: {
        if (VipProfile::getJumpBattlePVE(PlayerCore::getPlayerVIP()))
            skip();
        else
            redToast("E_STR_PVE_SKIP_INFO1", VipProfile::getJumpBattlePVEvipLevel(), true);
        break;
    }
    case kSkipNeverPvp:
        redToast("E_STR_PVP_SKIP_INFO", 0, false);
        break;
    default:
        break;
    }
}

void SlayFieldPanel::updateSkipButtonVisibility() {
    if (m_pSkipButton && selfPlayerLevel() >= skipOpenLevel() && !m_bGuide) m_pSkipButton->setVisible(true);
}

// --- speed and effects ---------------------------------------------------------------

bool SlayFieldPanel::isSpeedUnlocked() { return PlayerCore::getPlayerLevel() >= speedOpenLevel(); }

void SlayFieldPanel::updateSpeedButtonAccessible() {
    if (!isSpeedUnlocked()) {
        m_bSpeedUnlocked = false;
        SetBattlePlaySpeedMode(0);
        return;
    }
    if (m_pSpeedButton) m_pSpeedButton->setTouchEnable(true);
    m_bSpeedUnlocked = true;
}

void SlayFieldPanel::onClickPlaySpeed(CCObject* sender) {
    CC_UNUSED_PARAM(sender);
    if (!m_bSpeedUnlocked) {
        redToast("E_STR_OPEN_SPEED", speedOpenLevel(), true);
        return;
    }
    FlipBattlePlaySpeedMode();
    updateSpeedButton(GetBattlePlaySpeedMode());
    const float unitTime = GetUnitTime();
    for (std::map<int, CLegion*>* side : {&m_leftUnits, &m_rightUnits})
        for (auto& entry : *side) entry.second->SetAnimationUnitTime(unitTime);
    if (CCArray* children = m_pEffectLayer ? m_pEffectLayer->getContainerNode()->getChildren() : nullptr)
        for (CCObject* child : children->items())
            if (auto* effect = dynamic_cast<CSkillEffect*>(child)) effect->setUnitTime(unitTime);
    SyncPreloadedAnimations();
    BattleEvent("speed %d", GetBattlePlaySpeedMode());
}

void SlayFieldPanel::onClickEffectOn(CCObject* sender) {
    CC_UNUSED_PARAM(sender);
    FlipFightEffectOn();
    updateEffectButton();
    updateEffectVisibility(IsFightEffectOn());
}
