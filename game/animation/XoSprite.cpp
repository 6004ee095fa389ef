/*
 * Creates an XoSprite through its own init, returned autoreleased.
 */
#include "animation/XoSprite.h"

#include "CCAutoreleased.h"

using namespace cocos2d;

XoSprite* XoSprite::create() {
    XoSprite* sprite = new XoSprite();
    return autoreleased(sprite, sprite->init());
}
