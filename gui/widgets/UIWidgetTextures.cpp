/*
 * Helpers for the widgets that draw sprites. uiLoadTexture checks the node type with dynamic_cast,
 * then picks a file or sprite-frame initializer by texture kind, and logs any failure.
 * uiReplaceNode swaps a retained child node in its parent, and uiCopyColorAndOpacity copies the
 * widget's tint onto a node.
 */
#include "widgets/UIWidgetTextures.h"

#include "CCLog.h"
#include "CCScale9Sprite.h"
#include "CCSprite.h"

NS_CC_EXT_BEGIN

namespace {
bool loadInto(CCSprite* sprite, const char* name, TextureResType kind) {
    return kind == UI_TEX_TYPE_PLIST ? sprite->initWithSpriteFrameName(name) : sprite->initWithFile(name);
}

bool loadInto(CCScale9Sprite* sprite, const char* name, TextureResType kind, const CCRect* capInsets) {
    if (kind == UI_TEX_TYPE_PLIST) {
        // A null capInsets selects the overloads without insets; note that the file form takes the
        // insets first.
        return capInsets ? sprite->initWithSpriteFrameName(name, *capInsets) : sprite->initWithSpriteFrameName(name);
    }
    return capInsets ? sprite->initWithFile(*capInsets, name) : sprite->initWithFile(name);
}
}  // namespace

bool uiLoadTexture(CCNode* renderer, const char* name, TextureResType kind, const char* who,
                   const CCRect* capInsets) {
    // Returns before any cast or log, so a null or empty name fails silently.
    if (!name || !*name) return false;
    bool loaded = false;
    if (CCSprite* sprite = dynamic_cast<CCSprite*>(renderer)) {
        loaded = loadInto(sprite, name, kind);
    } else if (CCScale9Sprite* nine = dynamic_cast<CCScale9Sprite*>(renderer)) {
        loaded = loadInto(nine, name, kind, capInsets);
    }
    // Also reached when the node is neither sprite kind, since loaded stays false.
    if (!loaded) {
        CCLog("%s: image \"%s\" not loaded (%s; load its sheet first for a sprite frame)", who, name,
              kind == UI_TEX_TYPE_PLIST ? "sprite frame" : "image file");
    }
    return loaded;
}

void uiReplaceNode(CCNode* parent, CCNode*& slot, CCNode* replacement) {
    // On first use the slot is null and nothing is removed.
    if (slot) {
        parent->removeChild(slot, true);
        slot->release();
    }
    slot = replacement;
    // The slot's own retain keeps the node alive apart from the parent's reference.
    slot->retain();
    parent->addChild(slot);
}

void uiCopyColorAndOpacity(UIWidget* widget, CCNode* node) {
    CCRGBAProtocol* rgba = dynamic_cast<CCRGBAProtocol*>(node);
    if (!rgba) return;
    rgba->setColor(widget->getColor());
    // getOpacity returns an int, while the node takes a GLubyte.
    rgba->setOpacity((GLubyte)widget->getOpacity());
}

NS_CC_EXT_END
