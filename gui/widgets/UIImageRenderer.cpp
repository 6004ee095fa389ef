/*
 * Static helpers that treat an image widget's picture as either a nine-slice sprite or a plain
 * sprite, telling them apart with dynamic_cast. Each helper routes loading, frame display, colour
 * or flips to the matching engine call. exists looks a name up the same way load does, so it can
 * check a name before loading. After load re-initialises a picture, takeWidgetColour copies the
 * widget render's displayed colour and opacity back onto it. A node that casts to neither kind is
 * left untouched and reported as not loaded.
 */
#include "widgets/UIImageRenderer.h"

#include "CCFileUtils.h"
#include "CCScale9Sprite.h"
#include "CCSprite.h"
#include "CCSpriteFrameCache.h"

NS_CC_EXT_BEGIN

bool UIImageRenderer::load(CCNode* image, const char* name, TextureResType type) {
    if (!image || !name || !*name) return false;
    if (CCScale9Sprite* nine = dynamic_cast<CCScale9Sprite*>(image)) {
        if (type == UI_TEX_TYPE_LOCAL) return nine->initWithFile(name);
        if (type == UI_TEX_TYPE_PLIST) return nine->initWithSpriteFrameName(name);
        // A nine-slice picture with an unknown type returns here instead of falling through to the
        // sprite branch.
        return false;
    }
    if (CCSprite* sprite = dynamic_cast<CCSprite*>(image)) {
        if (type == UI_TEX_TYPE_LOCAL) return sprite->initWithFile(name);
        if (type == UI_TEX_TYPE_PLIST) return sprite->initWithSpriteFrameName(name);
    }
    return false;
}

bool UIImageRenderer::exists(const char* name, TextureResType type) {
    if (!name || !*name) return false;
    // The returned frame pointer converts to bool: true only when the cache holds a frame of that
    // name.
    if (type == UI_TEX_TYPE_PLIST) return CCSpriteFrameCache::sharedSpriteFrameCache()->spriteFrameByName(name);
    CCFileUtils* files = CCFileUtils::sharedFileUtils();
    // Resolves the name through the search paths first, so a relative name is checked at its full
    // path.
    return files->isFileExist(files->fullPathForFilename(name));
}

void UIImageRenderer::showFrame(CCNode* image, CCSpriteFrame* frame) {
    if (!frame) return;
    if (CCScale9Sprite* nine = dynamic_cast<CCScale9Sprite*>(image)) {
        nine->setSpriteFrame(frame);
    } else if (CCSprite* sprite = dynamic_cast<CCSprite*>(image)) {
        sprite->setDisplayFrame(frame);
    }
}

void UIImageRenderer::takeWidgetColour(CCNode* image, CCNode* widgetRender) {
    CCRGBAProtocol* picture = dynamic_cast<CCRGBAProtocol*>(image);
    CCRGBAProtocol* widget = dynamic_cast<CCRGBAProtocol*>(widgetRender);
    if (!picture || !widget) return;
    // Both values are the widget render's displayed ones, already combined with its own parents.
    picture->updateDisplayedColor(widget->getDisplayedColor());
    picture->updateDisplayedOpacity(widget->getDisplayedOpacity());
}

void UIImageRenderer::setFlipX(CCNode* image, bool flip) {
    // A nine-slice or other node ignores flips.
    if (CCSprite* sprite = dynamic_cast<CCSprite*>(image)) sprite->setFlipX(flip);
}

void UIImageRenderer::setFlipY(CCNode* image, bool flip) {
    if (CCSprite* sprite = dynamic_cast<CCSprite*>(image)) sprite->setFlipY(flip);
}

NS_CC_EXT_END
