/*
 * Plays the skill cut-in on the battle panel's layout widgets and tells the playback when it is
 * over. create binds the band and builds one flash animation that every cut-in shares. startFor
 * checks the record and the unit, then calls show. show sets m_bPending and schedules, on the band
 * itself, resetBand after 1.1 s and onOver 0.1 s later. onOver and cancel both clear m_bPending,
 * so the done call comes at most once for each cut-in and never after a cancel.
 */
#include "battle/SkillCutIn.h"

#include <cstdio>

#include "CCActionInstant.h"
#include "CCActionInterval.h"
#include "CCAnimate.h"
#include "CCAnimation.h"
#include "CCAutoreleased.h"
#include "CCDirector.h"
#include "CCLog.h"
#include "CCSprite.h"
#include "CCSpriteFrame.h"
#include "CCTextureCache.h"
#include "battle/BattleEvents.h"
#include "battle/BattleText.h"
#include "battle/Legion.h"
#include "data/GameDataMgr.h"
#include "data/battle/CoreBattle.h"
#include "layout/LayoutWidgets.h"
#include "widgets/UIImageView.h"
#include "widgets/UITextArea.h"

using namespace cocos2d;
using namespace cocos2d::extension;

namespace {

const char* const kIconDir = "uires/ui_3rd/icon/";
const int kFlashFrames = 14;

CCFiniteTimeAction* both(CCFiniteTimeAction* a, CCFiniteTimeAction* b) { return CCSpawn::createWithTwoActions(a, b); }

}  // namespace

SkillCutIn* SkillCutIn::create(UIWidget* root, const char* layout, CCObject* target, SEL_CallFunc done) {
    SkillCutIn* cutIn = autoreleased(new SkillCutIn(root, layout, target, done), true);
    cutIn->bindBand();
    cutIn->buildFlashAnimation();
    return cutIn;
}

SkillCutIn::SkillCutIn(UIWidget* root, const char* layout, CCObject* target, SEL_CallFunc done)
    : m_pRoot(root), m_layout(layout), m_pTarget(target), m_done(done) {}

SkillCutIn::~SkillCutIn() {
    // Balances the retain in buildFlashAnimation.
    if (m_pFlashAnimation) m_pFlashAnimation->release();
}

UIWidget* SkillCutIn::widget(const char* name) { return findLayoutWidget<UIWidget>(m_pRoot, name, m_layout); }

void SkillCutIn::bindBand() {
    const CCSize window = CCDirector::sharedDirector()->getWinSize();
    // Without the band m_pBlack stays null, and then startFor and show do nothing.
    if ((m_pBlack = findLayoutWidget<UIImageView>(m_pRoot, "black_img", m_layout))) {
        // The band is stretched to the whole window and anchored on its left middle edge at the
        // window's vertical centre.
        m_pBlack->setScale9Size(window);
        m_pBlack->setAnchorPoint(CCPoint(0.f, 0.5f));
        m_pBlack->setPosition(CCPoint(0.f, window.height * 0.5f));
    }
    // The skill name label becomes a narrow 60 by 300 column.
    if (auto* name = findLayoutWidget<UITextArea>(m_pRoot, "skill_name_label", m_layout))
        name->setTextAreaSize(CCSize(60, 300));
}

void SkillCutIn::buildFlashAnimation() {
    CCArray* frames = CCArray::create();
    for (int i = 0; i < kFlashFrames; ++i) {
        char file[40];
        snprintf(file, sizeof file, "animation/effect/%d.png", i);
        CCTexture2D* texture = CCTextureCache::sharedTextureCache()->addImage(file);
        // A missing frame is skipped. The others keep their 1/14 s delay, so the flash only gets
        // shorter: all 14 frames last 1 s.
        if (!texture) {
            CCLog("SkillCutIn: flash frame %s is missing; the cut-in flashes without it", file);
            continue;
        }
        const CCSize size = texture->getContentSize();
        frames->addObject(CCSpriteFrame::createWithTexture(texture, CCRect(0, 0, size.width, size.height)));
    }
    m_pFlashAnimation = CCAnimation::createWithSpriteFrames(frames, 1.f / kFlashFrames);
    // Retained so the animation outlives the autorelease pool; the destructor releases it.
    m_pFlashAnimation->retain();
}

bool SkillCutIn::startFor(const SSingleAtkInfo& record, CLegion* unit) {
    if (!IsFightEffectOn() || !record.atk || !m_pBlack) return false;
    if (!unit || !unit->isVisible()) return false;
    CGameDataMgr* data = CGameDataMgr::GetInst();
    SskillCfg* skill = data->GetSkillData(unit->GetSoldierType(), record.skill);
    if (!skill || skill->screenEffect == 0) return false;
    SroleCfg* role = data->GetRoleData(unit->GetRoleId());
    if (!role) return false;
    // The attacker is logged as "L": this path always shows from the left.
    BattleEvent("cut-in L%d %s", record.atk_pos, skill->name.c_str());
    // The pictures are the role's image under the icon directory, and the cut-in always comes in
    // from the left side.
    show(std::string(kIconDir) + role->image, skill->name, true);
    return true;
}

void SkillCutIn::show(const std::string& image, const std::string& name, bool left) {
    if (!m_pBlack) return;
    const CCSize window = CCDirector::sharedDirector()->getWinSize();
    // Set before the band's actions start, so onOver knows a call back is still owed.
    m_bPending = true;
    m_pBlack->setVisible(true);
    CCSprite* flash = CCSprite::create();
    flash->setAnchorPoint(CCPoint(0.f, 0.f));
    // On the right side the flash is anchored at the window's right edge and mirrored with scale
    // -1, so it reaches leftward.
    flash->setPosition(left ? CCPoint(0.f, 0.f) : CCPoint(window.width, 0.f));
    if (!left) flash->setScaleX(-1.f);
    m_pBlack->getContainerNode()->addChild(flash);
    // Each cut-in plays its own animate of the one shared animation.
    CCFiniteTimeAction* play = m_pFlashAnimation
                                   ? static_cast<CCFiniteTimeAction*>(CCAnimate::create(m_pFlashAnimation))
                                   : CCDelayTime::create(1.f);
    flash->runAction(CCSequence::createWithTwoActions(play, CCRemoveSelf::create(true)));

    // Plate timeline: 0.15 s in, 0.6 s hold, 0.25 s grow to 3 and fade, 1.0 s in all, so it ends
    // before resetBand at 1.1 s.
    if (UIWidget* plate = widget("skill_name_bg_img"))
        plate->runAction(CCSequence::create(both(CCScaleTo::create(0.15f, 1.f), CCFadeIn::create(0.15f)),
                                            CCDelayTime::create(0.6f),
                                            both(CCScaleTo::create(0.25f, 3.f), CCFadeOut::create(0.25f)), nullptr));
    SetBattlePlainText(widget("skill_name_label"), name);

    // The three pictures come in one after another: the later ones start farther out and take
    // longer to move and fade in.
    const struct {
        const char* name;
        float startX, move, fade;
    } roles[] = {
        {"role_1_img", 240.f, 0.15f, 0.15f}, {"role_2_img", 280.f, 0.2f, 0.2f}, {"role_3_img", 320.f, 0.25f, 0.3f}};
    for (const auto& r : roles) {
        UIImageView* picture = findLayoutWidget<UIImageView>(m_pRoot, r.name, m_layout);
        if (!picture) continue;
        picture->setTexture(image.c_str());
        // For the right side a picture starts off screen at window.width + startX. The left side
        // starts from where resetBand left it.
        if (!left) picture->setPosition(CCPoint(window.width + r.startX, 0.f));
        // The slowest picture takes 0.25 + 0.6 + 0.25 = 1.1 s, which matches the band's wait
        // before resetBand.
        picture->runAction(CCSequence::create(
            both(CCMoveTo::create(r.move, CCPoint(window.width * 0.5f, 0.f)), CCFadeIn::create(r.fade)),
            CCDelayTime::create(0.6f), both(CCScaleTo::create(0.25f, 5.f), CCFadeOut::create(0.25f)), nullptr));
    }
    // Both calls run as actions of the band, so the stopAllActions in cancel drops them together.
    m_pBlack->runAction(CCSequence::create(
        CCDelayTime::create(1.1f), CCCallFunc::create(this, callfunc_selector(SkillCutIn::resetBand)),
        CCDelayTime::create(0.1f), CCCallFunc::create(this, callfunc_selector(SkillCutIn::onOver)), nullptr));
}

void SkillCutIn::resetBand() {
    if (m_pBlack) m_pBlack->setVisible(false);
    if (UIWidget* plate = widget("skill_name_bg_img")) {
        plate->stopAllActions();
        // The plate waits at scale 4 and fully transparent; the next show scales it to 1 and fades
        // it in from there.
        plate->setScale(4.f);
        plate->setOpacity(0);
    }
    const struct {
        const char* name;
        float x;
        int opacity;
    } roles[] = {{"role_1_img", -240.f, 200}, {"role_2_img", -280.f, 100}, {"role_3_img", -320.f, 0}};
    for (const auto& r : roles) {
        UIWidget* picture = widget(r.name);
        if (!picture) continue;
        picture->stopAllActions();
        picture->setPosition(CCPoint(r.x, 0.f));
        picture->setOpacity(r.opacity);
        picture->setScale(1.f);
    }
}

void SkillCutIn::onOver() {
    // A second onOver, or one after cancel, does nothing.
    if (!m_bPending) return;
    m_bPending = false;
    if (m_pTarget && m_done) (m_pTarget->*m_done)();
}

void SkillCutIn::cancel() {
    if (!m_bPending) return;
    m_bPending = false;
    // Stops the pending resetBand and onOver, then resets the widgets at once instead of waiting.
    if (m_pBlack) m_pBlack->stopAllActions();
    resetBand();
}
