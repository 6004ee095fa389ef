// The battle panel's life cycle, its widgets and its buttons (skip, speed,
// optional effects). What it shows while the battle plays (heads, names,
// background, round label, dialogue, bars, the skill cut-in, the unit tip,
// the screen flash and shake) is in SlayFieldShow.cpp.
#include "battle/SlayFieldPanel.h"

#include <cmath>

#include "CCDirector.h"
#include "CCLog.h"
#include "animation/PosAniMgr.h"
#include "battle/BattleEvents.h"
#include "battle/BattleHost.h"
#include "battle/BattleScenery.h"
#include "battle/Legion.h"
#include "battle/SkillEffect.h"
#include "core/script/ScriptCall.h"
#include "core/script/ScriptEngine.h"
#include "core/services/Toast.h"
#include "core/util/SafeFormat.h"
#include "data/GKTools.h"
#include "data/GameDataMgr.h"
#include "data/battle/CoreBattle.h"
#include "data/cfg/SoundIds.h"
#include "data/object/GKSelfObject.h"
#include "data/player/PlayerCore.h"
#include "data/player/VipProfile.h"
#include "layout/LayoutWidgets.h"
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

}  // namespace

// The playback must be made before the field, which is handed it here; declaring m_pPlayback above
// m_field in the class is what orders this. The unit callback adds each unit to the effect layer,
// so any unit handed over before Init has made that layer is not added to it.
SlayFieldPanel::SlayFieldPanel()
    : m_pPlayback(BattlePlayback::create(this)),
      m_field(m_pPlayback, this, [this](CLegion* unit) {
          if (m_pEffectLayer) m_pEffectLayer->addCCNode(unit);
      }) {
    // Balanced by the release in the destructor.
    m_pPlayback->retain();
}

// Timers are cancelled before the release, because the scheduler keeps the playback alive while
// one waits. The three parts are null if Init never ran, so each is checked.
SlayFieldPanel::~SlayFieldPanel() {
    m_pPlayback->cancelTimers();
    m_pPlayback->release();
    for (CCObject* part : std::initializer_list<CCObject*>{m_pCutIn, m_pDialogue, m_pTip})
        if (part) part->release();
}

int SlayFieldPanel::getRememberedSpeedMode() { return g_rememberedSpeedMode; }
void SlayFieldPanel::setRememberedSpeedMode(int mode) { g_rememberedSpeedMode = mode; }

// Each step leans on an earlier one. The unit-time entry is pushed before the speed mode is set.
// Widgets are bound before the parts are made. The tip exists before the grid's touches go to it.
// Speed is forced to mode 0 when the player's level is below the open level; otherwise it starts
// at the mode the last panel left.
void SlayFieldPanel::Init() {
    // The result decides whether onPanelDestroyed pops the entry.
    m_bPushedUnitTime = DuplicateUnitTime();
    CSoundMgr::GetInst()->PlayGameBGM(E_BATTLE_BGM);
    SetBattlePlaySpeedMode(PlayerCore::getPlayerLevel() < speedOpenLevel() ? 0 : g_rememberedSpeedMode);
    SyncPreloadedAnimations();
    bindWidgets();
    m_pCutIn = SkillCutIn::create(m_pRoot, GetPanelResPath(), m_pPlayback,
                                  callfunc_selector(BattlePlayback::cutInEnded));
    m_pDialogue = BattleDialogue::create(m_pRoot, GetPanelResPath(), m_pPlayback,
                                         callfunc_selector(BattlePlayback::continuePlay));
    m_pTip = FieldTip::create(m_pRoot, &m_field, m_pPlayback);
    for (CCObject* part : std::initializer_list<CCObject*>{m_pCutIn, m_pDialogue, m_pTip}) part->retain();
    updateSpeedButtonAccessible();
    updateSpeedButton(GetBattlePlaySpeedMode());
    updateEffectButton();
    setupGridClickEvent();
    updateSkipButtonVisibility();
}

void SlayFieldPanel::bindWidgets() {
    const CCSize window = CCDirector::sharedDirector()->getWinSize();
    m_pBackground = widget<UIImageView>("batlle_bg_img");
    m_pEffectLayer = UINodeContainer::create();
    m_pEffectLayer->setWidgetZOrder(kEffectLayerZOrder);
    // Units are placed on the background when the layout has one, so they move with it when
    // adjustPositions centres it.
    UIWidget* unitsOn = m_pBackground;
    if (!unitsOn) unitsOn = m_pRoot;  // units stand on the panel's root
    unitsOn->addChild(m_pEffectLayer);
    m_pGrid = widget<UIWidget>("grid_pl");
    if (m_pGrid) m_pGrid->setWidgetZOrder(kGridZOrder);
    m_pNamePanel = widget<UIWidget>("user_name_pl");
    if (UIWidget* buttons = widget<UIWidget>("btn_img")) buttons->setVisible(true);
    m_pLeftBar = widget<UILoadingBar>("haemal_strand_left_bar");
    m_pRightBar = widget<UILoadingBar>("haemal_strand_right_bar");
    // Both team bars start full.
    for (UILoadingBar* bar : {m_pLeftBar, m_pRightBar})
        if (bar) bar->setPercent(100);
    if ((m_pWhite = widget<UIImageView>("white_img"))) {
        // Sized to the window with a lower-left anchor, so one flash covers the whole screen.
        m_pWhite->setScale9Size(window);
        m_pWhite->setAnchorPoint(CCPoint(0.f, 0.f));
        m_pWhite->setVisible(false);  // until a flash (whiteScreen)
    }
    m_pRoundPanel = widget<UIWidget>("rounds_pl");
    bindButtons();
    // Runs last, since it reads the background, name panel and grid bound above.
    adjustPositions();
}

void SlayFieldPanel::bindButtons() {
    m_pSpeedButton = widget<UIButton>("play_btn");
    m_pEffectButton = widget<UIButton>("display_btn");
    m_pSkipButton = widget<UIButton>("jump_btn");
    // Each button is paired with its release handler. Buttons the layout lacks are skipped, and
    // every button found also gets the click sound.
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
}

void SlayFieldPanel::adjustPositions() {
    const CCSize window = CCDirector::sharedDirector()->getWinSize();
    if (m_pBackground) {
        const CCSize background = m_pBackground->getContentSize();
        // Centres the background. For a 960x640 window and a 1136x640 background this gives (-88,
        // 0), so the overflow is cut equally on both sides.
        m_pBackground->setPosition(
            CCPoint((window.width - background.width) * 0.5f, (window.height - background.height) * 0.5f));
        if (m_pNamePanel) {
            const CCSize panel = m_pNamePanel->getContentSize();
            // The name panel is centred across the background's width. Its top sits half the
            // height difference above the window top: window 640, background 720 and panel 100
            // give y = 640 + 40 - 100 = 580. fabs keeps both offsets positive whichever of the two
            // is larger.
            m_pNamePanel->setPosition(CCPoint(std::fabs(background.width - panel.width) * 0.5f,
                                              window.height + std::fabs(window.height - background.height) * 0.5f -
                                                  panel.height));
        }
        if (m_pGrid)
            m_pGrid->setPosition(CCPoint(std::fabs(background.width - m_pGrid->getContentSize().width) * 0.5f, 0.f));
    }
    // Runs even when the layout has no grid widget.
    m_field.setGrid(FieldGrid::fromWidget(m_pGrid));
}

void SlayFieldPanel::OnShow() {
    m_pPlayback->shown();
    Snd::activateSndEffect();
    // Skip and speed access are worked out again at every show, from the player's current level.
    updateSkipButtonVisibility();
    updateSpeedButtonAccessible();
}

void SlayFieldPanel::OnHide() {
    // Each unit node leaves its parent before the field forgets it. Timers are then cancelled so
    // none fires on the hidden panel.
    for (bool left : {true, false})
        for (auto& entry : m_field.units(left)) entry.second->removeFromParentAndCleanup(true);
    m_field.clear();
    m_pPlayback->cancelTimers();
    cancelCutIn();
    Snd::deactivateSndEffect();
}

void SlayFieldPanel::onPanelDestroyed(CCObject* sender) {
    // Stored so that the next panel's Init starts at this mode.
    g_rememberedSpeedMode = GetBattlePlaySpeedMode();
    if (m_bPushedUnitTime) PopUnitTime();
    // Cleared so that a second call cannot pop the entry again.
    m_bPushedUnitTime = false;
    SyncPreloadedAnimations();
    // Fight effects are left on for whatever comes after the battle.
    SetFightEffectOn(true);
    IBasePanel::onPanelDestroyed(sender);
}

// --- the report ---------------------------------------------------------------------

void SlayFieldPanel::PlayBattle(const CBattleReport& report, bool guide) {
    m_bGuide = guide;
    if (m_pTip) m_pTip->setGuide(guide);
    // A guide battle shows none of the three buttons. updateSkipButtonVisibility also refuses to
    // show skip while the guide flag is set.
    for (UIButton* button : {m_pSpeedButton, m_pEffectButton, m_pSkipButton})
        if (button) button->setVisible(!guide);
    LoadBattle(report);
    PlayAgain();
}

void SlayFieldPanel::PlayAgain() {
    const CBattleReport& report = getReport();
    showBattleHeads(m_pRoot, GetPanelResPath(), report);
    for (UILoadingBar* bar : {m_pLeftBar, m_pRightBar})
        if (bar) bar->setPercent(100);
    // Only a boss battle with positive boss blood gives the right team that blood. Its bar then
    // starts at the team's share of its full value instead of 100.
    const bool boss = m_nOrigin == kBattleFromBoss && report.boss_blood > 0;
    m_field.resetTeams(report, boss ? report.boss_blood : 0);
    if (boss && m_pRightBar) m_pRightBar->setPercent(teamBarPercent(m_field.teamTotal(false), m_field.teamFull(false)));
    cancelCutIn();
    showBattleBackground(m_pBackground, m_nOrigin, m_bGuide, report);
    // The old units are removed before the two teams are placed again, and the playback restarts
    // only after the field is ready.
    ClearField();
    InitiateField(report.atk_team, true);
    InitiateField(report.def_team, false);
    updateRoundNum(true);
    m_pPlayback->restart();
}

void SlayFieldPanel::ClearField() {
    if (m_pEffectLayer) {
        // Both the layer's own nodes and the plain children of its container node go, so effects
        // added straight to the container are removed as well.
        m_pEffectLayer->removeAllCCNode(true);
        m_pEffectLayer->getContainerNode()->removeAllChildrenWithCleanup(true);
    }
    m_field.clear();
}

void SlayFieldPanel::EndPlay() {
    cancelCutIn();
    m_pPlayback->stop();
}

void SlayFieldPanel::battleOver() {
    // Outside a guide the result is shown. A guide runs the guide script's battle end instead,
    // goes back to city music and hides the panel without a result.
    if (!m_bGuide) {
        showResult();
        return;
    }
    executeScriptChunk("require ('ceremony/data/player_guide_data')");
    executeVoidFunc("setUnrealBattleEndAPI", "");
    CSoundMgr::GetInst()->PlayGameBGM(E_CITY_BGM);
    BattleEvent("guide end");
    GetBattleHost()->HideBattleFieldPanel(this);
}

void SlayFieldPanel::showResult() {
    BattleEvent("result %s", isVictory() ? "victory" : "defeat");
    GetBattleHost()->ShowResult(this);
}

void SlayFieldPanel::showLegion(CLegion* unit) {
    m_field.fadeUnit(unit, true, m_pPlayback, callfunc_selector(BattlePlayback::continuePlay));
}

void SlayFieldPanel::hideLegion(CLegion* unit) {
    m_field.fadeUnit(unit, false, m_pPlayback, callfunc_selector(BattlePlayback::continuePlay));
}

// --- skip --------------------------------------------------------------------------

void SlayFieldPanel::redToast(const char* key, int value, bool withValue) {
    const char* format = getLocalStringValue(key);
    // Without withValue the format gets no argument. The toast text is cut to its first 127
    // characters.
    const std::string text = withValue ? SafeFormat(format, value) : SafeFormat(format);
    GetToast()->show(text.substr(0, 127).c_str(), GK_RED);
}

void SlayFieldPanel::skip() {
    BattleEvent("skip");
    GetBattleHost()->SkipPlay(this);
}

void SlayFieldPanel::OnClickIgnore(CCObject* sender) {
    CC_UNUSED_PARAM(sender);
    // When the host is replaying, skip needs no level check and no skip mode.
    if (GetBattleHost()->IsPlayBack()) {
        skip();
        return;
    }
    const int level = selfPlayerLevel();
    const int open = skipOpenLevel();
    // Below the open level the toast names the level needed.
    if (level < open) {
        redToast("E_STR_OPEN_SKIP", open, true);
        return;
    }
    // Allowed and replay modes skip at once. Both VIP modes need the player's VIP rank to permit
    // skipping PvE, and otherwise the toast names the VIP level required. Modes not listed do
    // nothing.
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
    // Only ever shows the button and never hides it; hiding is left to PlayBattle for guide
    // battles.
    if (m_pSkipButton && selfPlayerLevel() >= skipOpenLevel() && !m_bGuide) m_pSkipButton->setVisible(true);
}

// --- speed and effects ---------------------------------------------------------------

bool SlayFieldPanel::isSpeedUnlocked() { return PlayerCore::getPlayerLevel() >= speedOpenLevel(); }

void SlayFieldPanel::updateSpeedButtonAccessible() {
    // Below the open level the flag drops and the speed falls back to mode 0. The button's touch
    // is left as it is, so a click reaches onClickPlaySpeed, which answers with the toast.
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
    // After the flip, the new unit time goes to every unit on both sides and to every skill effect
    // in the effect layer's container. Animations already under way change speed at once, and the
    // preloaded animations are synced to match.
    FlipBattlePlaySpeedMode();
    updateSpeedButton(GetBattlePlaySpeedMode());
    const float unitTime = GetUnitTime();
    for (bool left : {true, false})
        for (auto& entry : m_field.units(left)) entry.second->SetAnimationUnitTime(unitTime);
    if (CCArray* children = m_pEffectLayer ? m_pEffectLayer->getContainerNode()->getChildren() : nullptr)
        for (CCObject* child : children->items())
            if (auto* effect = dynamic_cast<CSkillEffect*>(child)) effect->setUnitTime(unitTime);
    SyncPreloadedAnimations();
    BattleEvent("speed %d", GetBattlePlaySpeedMode());
}

void SlayFieldPanel::onClickEffectOn(CCObject* sender) {
    CC_UNUSED_PARAM(sender);
    // The button's look and the effects' visibility both follow the flipped flag.
    FlipFightEffectOn();
    updateEffectButton();
    updateEffectVisibility(IsFightEffectOn());
}
