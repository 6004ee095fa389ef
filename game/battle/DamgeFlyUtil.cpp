/*
 * Builds the number that flies up from a hit. GenerateAction picks a picture by kind and a digit
 * atlas by kind and sign, and places them on a holder sprite that pops in, rises and then calls
 * OnCompleted. OnCompleted removes the whole node. The child labels and sprites fade on their own
 * timers, which are set to line up with the rise.
 */
#include "battle/DamgeFlyUtil.h"

#include <cstdio>
#include <cstdlib>

#include "CCActionInterval.h"
#include "CCAutoreleased.h"
#include "CCLabelAtlas.h"
#include "CCSprite.h"
#include "animation/AnimationFiles.h"
#include "battle/BattleEvents.h"

using namespace cocos2d;

namespace {

const int kKindCritical = 3;
const float kFadeSeconds = 0.5f;

// Kinds 2 to 6 each have a picture; every other kind has none.
const char* pictureOfKind(int kind) {
    switch (kind) {
    case 2:
        return "number/shanbi.png";
    case 3:
        return "number/baoji.png";
    case 4:
        return "number/gedang.png";
    case 5:
        return "number/fanshang.png";
    case 6:
        return "number/immune.png";
    default:
        return nullptr;
    }
}

void fadeOutAfter(CCNode* node, float wait) {
    node->runAction(CCSequence::createWithTwoActions(CCDelayTime::create(wait), CCFadeOut::create(kFadeSeconds)));
}

}  // namespace

// The value is widened before llabs, so INT_MIN gives 2147483648 instead of overflowing. For
// example, -250 becomes ":250".
void FormatFlyingNumber(char* out, size_t size, int value) { snprintf(out, size, ":%lld", std::llabs((long long)value)); }

CDamgeFlyUtil* CDamgeFlyUtil::GenerateAction(int kind, int value, CCPoint pos, float delay) {
    const char* picture = pictureOfKind(kind);
    // Nothing is built for a zero value of a kind that has no picture.
    if (value == 0 && !picture) return nullptr;
    CDamgeFlyUtil* node = new CDamgeFlyUtil();
    // A failed init gives null here.
    node = autoreleased(node, node->init());
    if (!node) return nullptr;
    CCSprite* holder = CCSprite::create();
    // The holder starts at scale 0, so nothing shows until the delay passes and the first scale
    // step pops it up to 1.2.
    holder->setScale(0.f);
    node->addChild(holder);
    // The fade starts 0.4 s after the delay, which is the 0.1 s settle plus the 0.3 s wait, so it
    // runs during the 0.5 s rise.
    const float fade = delay + 0.4f;

    char text[32];
    FormatFlyingNumber(text, sizeof text, value);
    if (value != 0) {
        CCLabelAtlas* label = nullptr;
        if (kind == kKindCritical) {
            // A critical hit uses the larger 49 x 65 atlas, with its background drawn behind it at
            // z -1 and offset by (80, 20).
            label = CCLabelAtlas::create(text, "number/critNum.png", 49, 65, '0');
            if (label) {
                if (CCSprite* background = CCSprite::create("number/crit_BG.png")) {
                    background->setPosition(CCPoint(80.f, 20.f));
                    label->addChild(background, -1);
                    fadeOutAfter(background, fade);
                }
            }
        } else {
            label = CCLabelAtlas::create(text, value < 0 ? "number/damageNum.png" : "number/healNum.png", 36, 48, '0');
        }
        if (label) {
            label->setAnchorPoint(CCPoint(0.5f, 0.5f));
            holder->addChild(label);
            fadeOutAfter(label, fade);
        }
    }
    if (picture) {
        if (CCSprite* sprite = CCSprite::create(picture)) {
            sprite->setAnchorPoint(CCPoint(0.5f, 0.5f));
            // The picture sits above the number at y 60, or lower at y 30 when there is no number.
            sprite->setPosition(value != 0 ? CCPoint(0.f, 60.f) : CCPoint(0.f, 30.f));
            holder->addChild(sprite);
            fadeOutAfter(sprite, fade);
        }
    }
    CCArray* steps = CCArray::create();
    steps->addObject(CCDelayTime::create(delay));
    steps->addObject(CCScaleTo::create(0.f, 1.2f));
    steps->addObject(CCScaleTo::create(0.1f, 1.f));
    steps->addObject(CCDelayTime::create(0.3f));
    steps->addObject(CCMoveTo::create(0.5f, CCPoint(pos.x - 20.f, pos.y + 70.f)));
    // The last step removes the node, so a caller must not use it after the sequence ends.
    steps->addObject(CCCallFunc::create(node, callfunc_selector(CDamgeFlyUtil::OnCompleted)));
    holder->runAction(CCSequence::create(steps));
    node->setPosition(pos);
    BattleEvent("number kind %d value %d", kind, value);
    return node;
}

void CDamgeFlyUtil::OnCompleted() {
    removeAllChildrenWithCleanup(true);
    removeFromParentAndCleanup(true);
}
