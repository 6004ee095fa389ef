/*
 * Gives panels a root widget that is built only when first asked for, and hooks its destroy event.
 * GetSelf builds the tree from the layout path on the first call, sets its exclusive flag, runs
 * Init and registers onPanelDestroyed. Later calls answer the same root until DetachSelf or the
 * destroy event forgets it; the next call then builds and initializes a fresh tree. BasePanelEx
 * forwards Init, show, hide, overlap, destroy and force-update to script handler ids it stores,
 * releases them when they are replaced or the panel is deleted, and can fit the panel to the
 * screen first.
 */
#include "panels/IBasePanel.h"

#include "CCLog.h"
#include "core/util/Log.h"
#include "data/GKTools.h"
#include "layout/JsonLoader.h"

USING_NS_CC;
using namespace cocos2d::extension;

// --- IBasePanel ----------------------------------------------------------------------------------

IBasePanel::~IBasePanel() {
    // A panel that never built a root, or that detached it, has nothing to undo.
    if (!m_pRoot) return;
    // The destroy event must not reach a panel that is going away.
    m_pRoot->addDestroyEvent(nullptr, nullptr);
    // A root that never joined a tree still holds its creation reference.
    if (!m_pRoot->getWidgetParent()) m_pRoot->removeFromParentAndCleanup(true);
    m_pRoot = nullptr;
}

UIWidget* IBasePanel::GetScrollFocus(bool* scaleToMinimum) {
    // Without a focus widget the flag is reported as false; a null pointer is allowed.
    if (scaleToMinimum) *scaleToMinimum = false;
    return nullptr;
}

bool IBasePanel::isMultipleTouchEnabled() { return false; }

bool IBasePanel::isOrdered() { return true; }

bool IBasePanel::GetExclusiveFlag() { return true; }

void IBasePanel::onPanelDestroyed(CCObject* sender) {
    CCLog("%s is destroyed", GetPanelName());
    // The tree went with the layer while the panel still held it.
    if (sender == m_pRoot) m_pRoot = nullptr;
}

UIWidget* IBasePanel::buildRoot() {
    StopWatch watch(GetPanelResPath());
    m_pRoot = createWidgetByName(GetPanelResPath());
    watch.end();
    // The failure leaves m_pRoot null, so the next GetSelf tries the build again.
    if (!m_pRoot) CCLog("panel %s does not open: its layout %s could not be built", GetPanelName(), GetPanelResPath());
    return m_pRoot;
}

void IBasePanel::registerDestroyEvent() {
    // Needs a built root; both GetSelf versions call it only after buildRoot succeeded.
    m_pRoot->addDestroyEvent(this, coco_pushselector(IBasePanel::onPanelDestroyed));
}

UIWidget* IBasePanel::GetSelf() {
    if (m_pRoot) return m_pRoot;
    if (!buildRoot()) return nullptr;
    m_pRoot->setWidgetExclusive(GetExclusiveFlag());
    // Init runs once per built tree, because a repeat call returns at the first check.
    Init();
    registerDestroyEvent();
    return m_pRoot;
}

UIWidget* IBasePanel::GetChilderByName(const char* name) {
    return m_pRoot && name ? m_pRoot->getChildByName(name) : nullptr;
}

UIWidget* IBasePanel::GetChilderByTag(int tag) { return m_pRoot ? m_pRoot->getChildByTag(tag) : nullptr; }

UIWidget* IBasePanel::DetachSelf() {
    // The caller takes the root: the destructor no longer touches it, and a later GetSelf builds a
    // new tree.
    UIWidget* root = m_pRoot;
    m_pRoot = nullptr;
    return root;
}

// --- BasePanelEx -----------------------------------------------------------------------------------

BasePanelEx::BasePanelEx(const char* layoutPath, const char* panelName, bool ordered)
    : m_strLayoutPath(layoutPath ? layoutPath : ""), m_strPanelName(panelName ? panelName : ""), m_bOrdered(ordered) {}

BasePanelEx* BasePanelEx::create(const char* layoutPath, const char* panelName, bool ordered) {
    return new BasePanelEx(layoutPath, panelName, ordered);
}

BasePanelEx::~BasePanelEx() {
    for (int* slot : {&m_nInitHandler, &m_nOnShowHandler, &m_nOnHideHandler, &m_nOnDestroyHandler,
                      &m_nForceUpdateHandler, &m_nOnOverlappedHandler})
        UIWidget::releaseScriptHandler(*slot);
}

UIWidget* BasePanelEx::GetSelf() {
    if (m_pRoot) return m_pRoot;
    if (!buildRoot()) return nullptr;
    m_pRoot->setWidgetExclusive(GetExclusiveFlag());
    // Registered before Init, so a tree destroyed while the init handler runs still reaches
    // onPanelDestroyed.
    registerDestroyEvent();
    Init();
    return m_pRoot;
}

void BasePanelEx::Init() {
    // Init runs once per tree, so setAdaptInfo has to come before the first GetSelf to take
    // effect. Fitting comes first, so the init handler sees the fitted widgets.
    if (m_bAdapt) GK_TOOLS::AdaptWindowForFullScreen(this, m_strAdaptBackground.c_str(), m_strAdaptForeground.c_str());
    UIWidget::executeScriptHandler(m_nInitHandler);
}

void BasePanelEx::OnHide() { UIWidget::executeScriptHandler(m_nOnHideHandler); }

void BasePanelEx::OnShow() { UIWidget::executeScriptHandler(m_nOnShowHandler); }

void BasePanelEx::OnOverlapped() { UIWidget::executeScriptHandler(m_nOnOverlappedHandler); }

void BasePanelEx::onPanelDestroyed(CCObject* sender) {
    // When the sender is the root, the base clears m_pRoot first, so the on-destroy handler finds
    // no widgets through GetChilderByName.
    IBasePanel::onPanelDestroyed(sender);
    UIWidget::executeScriptHandler(m_nOnDestroyHandler);
}

void BasePanelEx::distributeForceUpdate() { UIWidget::executeScriptHandler(m_nForceUpdateHandler); }

void BasePanelEx::registerInitHandler(int handler) { UIWidget::replaceScriptHandler(m_nInitHandler, handler); }
void BasePanelEx::registerOnShowHandler(int handler) { UIWidget::replaceScriptHandler(m_nOnShowHandler, handler); }
void BasePanelEx::registerOnHideHandler(int handler) { UIWidget::replaceScriptHandler(m_nOnHideHandler, handler); }
void BasePanelEx::registerOnDestroyHandler(int handler) {
    UIWidget::replaceScriptHandler(m_nOnDestroyHandler, handler);
}
void BasePanelEx::registerForceUpdateHandler(int handler) {
    UIWidget::replaceScriptHandler(m_nForceUpdateHandler, handler);
}
void BasePanelEx::registerOnOverlappedHandler(int handler) {
    UIWidget::replaceScriptHandler(m_nOnOverlappedHandler, handler);
}

void BasePanelEx::unregisterInitHandler() { UIWidget::releaseScriptHandler(m_nInitHandler); }
void BasePanelEx::unregisterOnShowHandler() { UIWidget::releaseScriptHandler(m_nOnShowHandler); }
void BasePanelEx::unregisterOnHideHandler() { UIWidget::releaseScriptHandler(m_nOnHideHandler); }
void BasePanelEx::unregisterOnDestroyHandler() { UIWidget::releaseScriptHandler(m_nOnDestroyHandler); }
void BasePanelEx::unregisterForceUpdateHandler() { UIWidget::releaseScriptHandler(m_nForceUpdateHandler); }
void BasePanelEx::unregisterOnOverlappedHandler() { UIWidget::releaseScriptHandler(m_nOnOverlappedHandler); }

void BasePanelEx::registerScriptTapHandler(const char* childName, int handler) {
    // 0 stands for no handler, so there is nothing to pass on or release.
    if (!handler) return;
    // Before the first GetSelf no child can be found, so the id is released below.
    if (UIWidget* child = GetChilderByName(childName)) {
        child->registerScriptTapHandler(handler);
        return;
    }
    // Nobody would ever run or release an id that found no widget.
    CCLog("panel %s: no widget named %s for a tap handler", GetPanelName(), childName ? childName : "(null)");
    UIWidget::releaseScriptHandler(handler);
}

void BasePanelEx::setAdaptInfo(const char* backgroundName, const char* foregroundName) {
    // Null names become empty strings, and adapt is turned on even then.
    m_strAdaptBackground = backgroundName ? backgroundName : "";
    m_strAdaptForeground = foregroundName ? foregroundName : "";
    m_bAdapt = true;
}
