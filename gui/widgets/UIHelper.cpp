/*
 * Finds widgets in a widget tree and records which sprite sheets have been loaded for layouts. The
 * name, tag and action-tag searches share one recursive walk that tests each node with a predicate
 * before it descends. The relative-name search looks only at the root's direct children. The
 * singleton keeps a retained array of sheet names, and addSpriteFrame checks isSpriteFrameLoaded
 * before it records a name and loads that sheet into the engine's frame cache.
 */
#include "widgets/UIHelper.h"

#include <cstring>
#include <functional>

#include "CCSpriteFrameCache.h"
#include "CCString.h"
#include "widgets/UIWidget.h"

NS_CC_EXT_BEGIN

namespace {
// Returns as soon as any child's subtree yields a match, so a matching widget in an earlier
// child's subtree wins over a shallower match in a later child.
UIWidget* seekDepthFirst(UIWidget* root, const std::function<bool(UIWidget*)>& match) {
    if (!root) return nullptr;
    if (match(root)) return root;
    // Every child is cast to UIWidget, so the tree must hold widgets only.
    for (CCObject* o : root->getChildren()->items()) {
        if (UIWidget* found = seekDepthFirst(static_cast<UIWidget*>(o), match)) return found;
    }
    return nullptr;
}
}  // namespace

UIHelper::UIHelper() {
    m_textureFiles = CCArray::create();
    // create() returns an autoreleased array; without this retain the array would be freed when
    // the pool drains.
    m_textureFiles->retain();
}

UIHelper* UIHelper::instance() {
    // Kept for the process, as the layout cache that uses it.
    static UIHelper* helper = new UIHelper();
    return helper;
}

UIWidget* UIHelper::seekWidgetByName(UIWidget* root, const char* name) {
    if (!name) return nullptr;
    return seekDepthFirst(root, [name](UIWidget* w) { return strcmp(w->getName(), name) == 0; });
}

UIWidget* UIHelper::seekWidgetByTag(UIWidget* root, int tag) {
    return seekDepthFirst(root, [tag](UIWidget* w) { return w->getWidgetTag() == tag; });
}

UIWidget* UIHelper::seekActionWidgetByActionTag(UIWidget* root, int tag) {
    return seekDepthFirst(root, [tag](UIWidget* w) { return w->getActionTag() == tag; });
}

UIWidget* UIHelper::seekWidgetByRelativeName(UIWidget* root, const char* name) {
    if (!root || !name) return nullptr;
    for (CCObject* o : root->getChildren()->items()) {
        UIWidget* child = static_cast<UIWidget*>(o);
        if (strcmp(child->getRelativeLayoutName(), name) == 0) return child;
    }
    return nullptr;
}

bool UIHelper::isSpriteFrameLoaded(const char* plist) {
    if (!plist) return false;
    for (CCObject* o : m_textureFiles->items()) {
        // std::string == const char* compares contents, not pointers.
        if (static_cast<CCString*>(o)->m_sString == plist) return true;
    }
    return false;
}

void UIHelper::addSpriteFrame(const char* plist) {
    if (!plist || !*plist || isSpriteFrameLoaded(plist)) return;
    // The name is recorded before the sheet loads, so a later call with the same name is skipped
    // whatever this load does.
    m_textureFiles->addObject(CCString::create(plist));
    CCSpriteFrameCache::sharedSpriteFrameCache()->addSpriteFramesWithFile(plist);
}

NS_CC_EXT_END
