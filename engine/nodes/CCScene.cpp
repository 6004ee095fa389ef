/*
 * Creates a root node whose content size is the director's window size, with a centred anchor that
 * is ignored for positioning.
 */
#include "CCScene.h"

#include "CCDirector.h"

NS_CC_BEGIN

CCScene::CCScene() {
    m_bIgnoreAnchorPointForPosition = true;
    setAnchorPoint(CCPoint(0.5f, 0.5f));
}

bool CCScene::init() {
    setContentSize(CCDirector::sharedDirector()->getWinSize());
    return true;
}

CCScene* CCScene::create() {
    CCScene* scene = new CCScene();
    if (scene->init()) {
        scene->autorelease();
        return scene;
    }
    delete scene;
    return nullptr;
}

NS_CC_END
