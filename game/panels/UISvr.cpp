#include "panels/UISvr.h"

#include "CCScale9Sprite.h"
#include "data/player/PlayerData.h"

USING_NS_CC;
using namespace cocos2d::extension;

CCEditBox* UISvr::replaceUIImageViewByCCEditBox(UIImageView* image) {
    if (!image || !*image->getTextureFile() || !image->getWidgetParent()) return nullptr;
    CCScale9Sprite* background = CCScale9Sprite::create(image->getTextureFile());
    CCEditBox* box = background ? CCEditBox::create(image->getContentSize(), background) : nullptr;
    if (!box) return nullptr;
    box->setPosition(image->getPosition());
    box->setFontName("Arial");
    box->setAnchorPoint(image->getAnchorPoint());
    image->setVisible(false);
    image->setTouchEnable(false, false);
    // Beside the image's own node, where its position means the same; the
    // valid node of a picture parent is its sprite, whose origin is a corner.
    image->getWidgetParent()->getContainerNode()->addChild(box, image->getWidgetZOrder() + 1);
    return box;
}

void UISvr::showTipsForAward(const char* award) {
    ST_Award parsed;
    getAward(award ? award : "", parsed);
}
