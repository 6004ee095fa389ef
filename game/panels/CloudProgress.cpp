/*
 * Builds the cloud transition node and the action that plays it. initWithSprite loads the clouds,
 * centres both pictures and sets the percentage to 0. Each later setPercentage clamps the value
 * and runs updateProgress, which picks the visible picture, scales it and moves the clouds.
 * CloudProgressFromTo feeds setPercentage from the action's elapsed time.
 */
#include "panels/CloudProgress.h"

#include <algorithm>

#include "CCDirector.h"
#include "CCLog.h"

USING_NS_CC;

namespace {

// The start picture grows from 1 to 1.33 over the first half of the percentage, and the end
// picture shrinks from 1.33 back to 1 over the second half.
const float kGrownScale = 1.33f;
const float kGrowth = 0.33f;
const int kCloudZOrder = 200;
const float kCloudScale = 8.f;

CCPoint windowCentre() {
    const CCSize window = CCDirector::sharedDirector()->getWinSize();
    return CCPoint(window.width / 2, window.height / 2);
}

// Swaps the stored picture for another child in its place.
void replacePicture(CCNode* owner, CCRenderTexture*& slot, CCRenderTexture* picture) {
    // Passing the stored picture again must not remove and release it before it is retained again.
    if (slot == picture) return;
    if (slot) {
        slot->removeFromParentAndCleanup(true);
        slot->release();
    }
    slot = picture;
    if (!slot) return;
    slot->retain();
    owner->addChild(slot, 0);
}

}  // namespace

const char* const CloudProgress::kCloudImage = "uires/ui_2nd/com/effect/cloud.png";

CloudProgress* CloudProgress::create(CCRenderTexture* from, CCRenderTexture* to) {
    CloudProgress* node = new CloudProgress();
    if (node->initWithSprite(from, to)) {
        node->autorelease();
        return node;
    }
    delete node;
    return nullptr;
}

CloudProgress::~CloudProgress() {
    CC_SAFE_RELEASE(m_pFrom);
    CC_SAFE_RELEASE(m_pTo);
    CC_SAFE_RELEASE(m_pCloud1);
    CC_SAFE_RELEASE(m_pCloud2);
}

bool CloudProgress::initWithSprite(CCRenderTexture* from, CCRenderTexture* to) {
    if (!CCNodeRGBA::init()) return false;
    setContentSize(CCDirector::sharedDirector()->getWinSize());
    setAnchorPoint(CCPoint(0.5f, 0.5f));
    createClouds();
    setSprite(from, to);
    // m_fPercentage starts at -1, so this call passes setPercentage's equality check and lays
    // everything out.
    setPercentage(0.f);
    return true;
}

void CloudProgress::createClouds() {
    const CCSize window = CCDirector::sharedDirector()->getWinSize();
    m_pCloud1 = CCSprite::create(kCloudImage);
    m_pCloud2 = CCSprite::create(kCloudImage);
    // Both clouds stay null if either one fails, and updateProgress then moves no cloud.
    if (!m_pCloud1 || !m_pCloud2) {
        CCLog("cloud transition: %s cannot be loaded; the pictures change without clouds", kCloudImage);
        m_pCloud1 = m_pCloud2 = nullptr;
        return;
    }
    m_pCloud1->retain();
    m_pCloud2->retain();
    m_pCloud2->setFlipY(true);
    m_pCloud1->setPosition(CCPoint(-0.2f * window.width, -0.2f * window.height));
    m_pCloud2->setPosition(CCPoint(1.2f * window.width, 1.2f * window.height));
    for (CCSprite* cloud : {m_pCloud1, m_pCloud2}) {
        addChild(cloud, kCloudZOrder);
        cloud->setScale(kCloudScale);
    }
}

void CloudProgress::setSprite(CCRenderTexture* from, CCRenderTexture* to) {
    replacePicture(this, m_pFrom, from);
    // Only an end picture that actually changed is reset to the grown scale.
    CCRenderTexture* previousEnd = m_pTo;
    replacePicture(this, m_pTo, to);
    if (m_pTo && m_pTo != previousEnd) m_pTo->setScale(kGrownScale);
    for (CCRenderTexture* picture : {m_pFrom, m_pTo}) {
        if (!picture) continue;
        picture->setAnchorPoint(CCPoint(0.5f, 0.5f));
        picture->setPosition(windowCentre());
    }
    if (m_pFrom) m_pFrom->setVisible(true);
    if (m_pTo) m_pTo->setVisible(false);
}

void CloudProgress::setPercentage(float percentage) {
    if (percentage == m_fPercentage) return;
    m_fPercentage = std::max(0.f, std::min(100.f, percentage));
    updateProgress();
}

void CloudProgress::updateProgress() {
    const float p = m_fPercentage;
    if (m_pTo) m_pTo->setVisible(p >= 50.f);
    if (m_pFrom) m_pFrom->setVisible(p < 50.f);
    // At p = 25 the start picture is at 1 + 0.33 * 0.5 = 1.165, and at p = 75 the end picture is
    // at the same 1.165, so both are at 1.33 where they swap at 50.
    if (p < 50.f) {
        if (m_pFrom) m_pFrom->setScale(1.f + kGrowth * p / 50.f);
    } else if (m_pTo) {
        m_pTo->setScale(1.f + kGrowth * (1.f - (p - 50.f) / 50.f));
    }
    if (!m_pCloud1) return;
    const float width = CCDirector::sharedDirector()->getWinSize().width;
    // run goes from -1 to 1. Cloud 1 moves from x = -2.9 widths through -0.3 at p = 50 to 2.3, and
    // cloud 2 from 3.4 widths through 1 to -1.4.
    const float run = (p - 50.f) / 50.f;
    m_pCloud1->setPositionX(width * (run * 2.6f - 0.3f));
    m_pCloud2->setPositionX(width * (run * -2.4f + 1.f));
}

CloudProgressFromTo* CloudProgressFromTo::create(float duration, float fromPercentage, float toPercentage) {
    CloudProgressFromTo* action = new CloudProgressFromTo();
    action->initWithDuration(duration, fromPercentage, toPercentage);
    action->autorelease();
    return action;
}

void CloudProgressFromTo::startWithTarget(CCNode* target) {
    CCActionInterval::startWithTarget(target);
    // A target that is not a CloudProgress is left alone, here and in update.
    if (CloudProgress* clouds = dynamic_cast<CloudProgress*>(target)) clouds->setPercentage(0.f);
}

void CloudProgressFromTo::update(float time) {
    // Linear in time (0 to 1): going from 20 to 80, time 0.5 gives 50.
    if (CloudProgress* clouds = dynamic_cast<CloudProgress*>(m_pTarget))
        clouds->setPercentage(m_fFrom + (m_fTo - m_fFrom) * time);
}
