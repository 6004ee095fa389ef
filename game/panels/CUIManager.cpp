/*
 * Shows and hides panels on one UI layer under a host layer and keeps three records in step:
 * m_shownPanels (name to panel, with appearing and hiding flags), m_pShownWidgets (name to root
 * widget) and the OrderMaintainer (name to a rising counter for ordered panels). ShowPanelUi
 * registers a panel and starts its show transition; finalizeShow marks the appearance done and
 * runs OnShow. HidePanelUi picks a hide kind and either starts an animated hide or calls
 * hidePanelNormal, which clears the records, detaches the widget and refocuses the panel now on
 * top. Handles are tracked apart in m_shownObjects for name lookups and HideAllObjects.
 */
#include "panels/CUIManager.h"

#include <cstring>
#include <queue>
#include <vector>

#include "CCClippingNode.h"
#include "CCDirector.h"
#include "CCFileUtils.h"
#include "CCLog.h"
#include "core/script/ScriptCall.h"
#include "core/script/ScriptEngine.h"
#include "panels/IBasePanel.h"
#include "panels/ISceneObject.h"
#include "panels/UiControllerMgr.h"
#include "widgets/UIHelper.h"

USING_NS_CC;
using namespace cocos2d::extension;

const char* const kGuidePanelName = "player-guide-panel-in-lua";
const char* const kChatMainPanelName = "chat-main-panel";
const char* const kMainScenePanelName = "CMainScenePanel";

namespace {

// Matches CMsgBox's panel name, so showing the message box leaves the guide panel open.
const char* const kMessageBoxPanelName = "CMsgBox";

CUIManager* s_instance = nullptr;

// Kinds outside None to Auto are shown without a transition.
bool isKnownShowKind(int kind) { return kind >= kPanelAnimNone && kind <= kPanelAnimAuto; }

// Hide kinds beyond 4 hide without a transition.
int hideKindOf(int kind) { return kind >= kPanelAnimNone && kind <= kPanelAnimStackWipe ? kind : kPanelAnimNone; }

// A clipping node is hidden whole, and its children are not visited.
void hideClippingNodes(CCNode* node) {
    if (dynamic_cast<CCClippingNode*>(node)) {
        node->setVisible(false);
        return;
    }
    if (CCArray* children = node->getChildren())
        for (CCObject* child : children->items()) hideClippingNodes(static_cast<CCNode*>(child));
}

// A panel stays alive through the calls into it, which may close it.
class PanelHold {
public:
    // Retained here and released when the hold leaves scope, on every return path of the caller.
    explicit PanelHold(IBasePanel* panel) : m_panel(panel) { m_panel->retain(); }
    ~PanelHold() { m_panel->release(); }
    PanelHold(const PanelHold&) = delete;
    PanelHold& operator=(const PanelHold&) = delete;

private:
    IBasePanel* m_panel;
};

}  // namespace

// --- OrderMaintainer -------------------------------------------------------------------------------

void OrderMaintainer::checkInPanel(IBasePanel* panel) {
    const std::string name = panel->GetPanelName();
    // Checking a name in again gives it a new, higher counter: with A at 0 and B at 1, checking A
    // in again makes A 2 and puts it on top.
    m_panels[name] = panel;
    m_orders[name] = m_counter++;
}

// An unknown name erases nothing, but the current top is still reported.
std::string OrderMaintainer::checkOutPanel(const std::string& name, IBasePanel** newTop) {
    if (newTop) *newTop = nullptr;
    m_orders.erase(name);
    m_panels.erase(name);
    std::string top;
    getTopMost(top);
    if (newTop) *newTop = panelNamed(top);
    return top;
}

void OrderMaintainer::getTopMost(std::string& out) {
    out.clear();
    // The first non-guide entry is taken whatever best holds, so a counter of 0 can win; with only
    // the guide left, the result is empty.
    int best = 0;
    for (const auto& entry : m_orders) {
        if (entry.first == kGuidePanelName) continue;
        if (out.empty() || entry.second > best) {
            out = entry.first;
            best = entry.second;
        }
    }
}

// The first entry the queue yields is dropped, then any guide entries; the next name is the
// result, or empty if none remains.
void OrderMaintainer::getSecondTopMost(std::string& out, const char*) {
    out.clear();
    std::priority_queue<PriE> queue;
    for (const auto& entry : m_orders) queue.push(PriE{entry.first, entry.second});
    if (queue.empty()) return;
    queue.pop();
    while (!queue.empty() && queue.top().name == kGuidePanelName) queue.pop();
    if (!queue.empty()) out = queue.top().name;
}

IBasePanel* OrderMaintainer::panelNamed(const std::string& name) {
    auto found = m_panels.find(name);
    // Null for an unknown name, including the empty name from an empty order.
    return found == m_panels.end() ? nullptr : found->second;
}

void PanelStateImpl::destroy(void* state) { delete static_cast<PanelStateImpl*>(state); }

// --- life of the manager -----------------------------------------------------------------------------

CUIManager* CUIManager::GetInstance() {
    if (!s_instance) s_instance = new CUIManager();
    return s_instance;
}

CUIManager* CUIManager::existingInstance() { return s_instance; }

void CUIManager::purgeInstance() {
    // s_instance is cleared before the release, so code reached from the destructor finds no
    // manager through existingInstance.
    CUIManager* manager = s_instance;
    s_instance = nullptr;
    if (manager) manager->release();
}

CUIManager::CUIManager() {
    // The hook goes through existingInstance instead of capturing this, so after a purge it yields
    // null.
    CCDirector::s_coverHook = [] {
        CUIManager* manager = existingInstance();
        return manager ? manager->coveringNode() : nullptr;
    };
    m_pOrder = new OrderMaintainer();
    // The arrays come autoreleased from create and are kept alive by the retain.
    m_pExtraLayers = CCArray::create();
    m_pExtraLayers->retain();
    m_pEffectNodes = CCArray::create();
    m_pEffectNodes->retain();
}

CUIManager::~CUIManager() {
    CCDirector::s_coverHook = nullptr;
    // Effect nodes call back into the manager when they end: they go first
    // (their touch switch comes back on as they go).
    for (CCObject* node : m_pEffectNodes->items()) static_cast<CCNode*>(node)->removeFromParentAndCleanup(true);
    m_pEffectNodes->release();
    // The references held by animated hides are collected before the map is cleared, and they are
    // released only after the layer and its widgets are gone.
    std::vector<IBasePanel*> owed;
    for (const auto& entry : m_shownPanels)
        if (entry.second.hiding) owed.push_back(entry.second.panel);
    m_shownPanels.clear();
    if (m_pUILayer) {
        // A layer no host took is still scheduled (and holds the scheduler
        // that holds it): its cleanup ends that too.
        if (m_pUILayer->getParent()) m_pUILayer->removeFromParentAndCleanup(true);
        else m_pUILayer->cleanup();
        m_pUILayer->release();
    }
    // Panels whose animated hide had taken their reference.
    for (IBasePanel* panel : owed) panel->release();
    CC_SAFE_RELEASE(m_pShownWidgets);
    CC_SAFE_RELEASE(m_pStackSnapshot);
    CC_SAFE_RELEASE(m_pHost);
    m_pExtraLayers->release();
    delete m_pOrder;
    PanelStateImpl::destroy(m_pPanelState);
}

void CUIManager::Init(CCLayer* host, const char* path) {
    // A null host changes nothing; Init with the current host only rebuilds the widget record and
    // adds the search path.
    if (!host) return;
    if (host != m_pHost) {
        host->retain();
        CC_SAFE_RELEASE(m_pHost);
        m_pHost = host;
        // A layer left on an earlier host moves to the new one.
        if (m_pUILayer && m_pUILayer->getParent()) m_pUILayer->removeFromParentAndCleanup(false);
    }
    InitUiLayer();
    // A null path is added as "".
    CCFileUtils::sharedFileUtils()->addSearchPath(path ? path : "");
    UIHelper::instance()->setFileDesignSizeEnabled(false);
    // Each Init starts a new widget record; widgets recorded before are forgotten, not removed.
    CC_SAFE_RELEASE(m_pShownWidgets);
    m_pShownWidgets = CCDictionary::create();
    m_pShownWidgets->retain();
}

// Can run any number of times: the layer is made once, attached when a host exists and it has no
// parent, and the widget record is made when missing.
void CUIManager::InitUiLayer() {
    if (!m_pUILayer) {
        m_pUILayer = UILayer::create();
        m_pUILayer->scheduleUpdate();
        m_pUILayer->retain();
    }
    if (m_pHost && !m_pUILayer->getParent()) m_pHost->addChild(m_pUILayer);
    if (!m_pShownWidgets) {
        m_pShownWidgets = CCDictionary::create();
        m_pShownWidgets->retain();
    }
}

// --- bookkeeping ---------------------------------------------------------------------------------------

CUIManager::ShownPanel* CUIManager::shownEntry(IBasePanel* panel) {
    auto found = m_shownPanels.find(panel->GetPanelName());
    // The name must map to this very object; another panel object of the same name gives null.
    return found != m_shownPanels.end() && found->second.panel == panel ? &found->second : nullptr;
}

bool CUIManager::isShown(IBasePanel* panel) { return panel && shownEntry(panel); }

UIWidget* CUIManager::shownWidget(const char* name) {
    return m_pShownWidgets && name ? static_cast<UIWidget*>(m_pShownWidgets->objectForKey(name)) : nullptr;
}

int CUIManager::resolveAutoKind(const std::string& topName) {
    // For example, a top of "CMainScenePanel" gives slide, any other top gives zoom, and no top
    // gives none.
    if (topName.empty()) return kPanelAnimNone;
    return topName == kMainScenePanelName ? kPanelAnimSlide : kPanelAnimZoom;
}

void CUIManager::hideClippingNodesOfExtraLayers() {
    for (CCObject* layer : m_pExtraLayers->items()) hideClippingNodes(static_cast<CCNode*>(layer));
}

void CUIManager::focusOn(IBasePanel* panel) {
    // With a null flag, the panel's request to scale to minimum is not used here.
    if (m_pUILayer) m_pUILayer->setScrollOnWidget(panel->GetScrollFocus(nullptr));
}

// A second panel object shown under a name already on screen would leave
// the first one's tree there for good: the first one is hidden now, without
// refocusing. Its handle (or its animated hide) still holds its reference.
void CUIManager::displace(IBasePanel* previous) {
    CCLog("panel %s: another panel object of that name replaces the one on screen", previous->GetPanelName());
    ShownPanel* entry = shownEntry(previous);
    // The release flag follows the entry, so a panel in an animated hide has that hide's reference
    // released now; keepTop true leaves the focus alone.
    hidePanelNormal(previous, entry && entry->hiding, true);
}

// --- showing -----------------------------------------------------------------------------------------------

void CUIManager::ShowPanelUi(IBasePanel* panel, int kind) {
    if (!panel) return;
    PanelHold hold(panel);
    // Unknown kinds fall back to no transition.
    if (!isKnownShowKind(kind)) kind = kPanelAnimNone;
    const std::string name = panel->GetPanelName();
    // 1. The scripts' guide panel closes before anything else shows.
    if (name != kGuidePanelName && name != kChatMainPanelName && name != kMessageBoxPanelName) {
        executeScriptChunk("require ('ceremony/data/player_guide_data')");
        executeVoidFunc("closePlayerGuidePanelAPI", "");
    }
    // 2.
    CCLog("Going to show %s", name.c_str());
    if (ShownPanel* entry = shownEntry(panel)) {
        // A closing panel cannot be shown again until hidePanelNormal removes its entry.
        if (entry->hiding) {
            CCLog("panel %s is closing and is not shown again", name.c_str());
            return;
        }
    }
    // 3. A panel whose layout cannot be built does not open (GetSelf logged why).
    UIWidget* root = panel->GetSelf();
    if (!root) return;
    // Makes sure m_pUILayer exists before the steps below use it.
    InitUiLayer();
    // 4.
    if (panel->isOrdered()) {
        bool toMinimum = false;
        UIWidget* focus = panel->GetScrollFocus(&toMinimum);
        m_pUILayer->setScrollOnWidget(focus);
        if (focus && toMinimum) m_pUILayer->scaleScrollWidgetToMinimum();
    }
    // 5.
    if (kind == kPanelAnimAuto) {
        std::string top;
        // Read before this panel checks in, so the kind follows what was on top before it: the
        // main scene gives slide.
        m_pOrder->getTopMost(top);
        kind = resolveAutoKind(top);
    }
    // 6.
    if (kind != kPanelAnimNone) {
        hideClippingNodesOfExtraLayers();
        // The cloud transition needs a picture of the current stack, taken before the new panel
        // joins it.
        if (kind == kPanelAnimClouds) updateTexFromCurrentStack();
    }
    auto holder = m_shownPanels.find(name);
    // The other object under this name leaves before this one takes over the records.
    if (holder != m_shownPanels.end() && holder->second.panel != panel) displace(holder->second.panel);
    // 7.
    if (panel->isOrdered()) m_pOrder->checkInPanel(panel);
    // 8. A name already shown keeps its widget.
    if (!m_pShownWidgets->objectForKey(name)) {
        m_pShownWidgets->setObject(root, name);
        m_pUILayer->addWidget(root);
    }
    // operator[] creates the entry for a new name.
    m_shownPanels[name].panel = panel;
    // 9.
    root->setVisible(true);
    // 10. Until it has finished appearing, the panel hides nothing beneath.
    m_shownPanels[name].appearing = true;
    startShowTransition(panel, root, kind);
    // 11. At once, not when the transition ends.
    std::string below;
    // For an ordered panel that has just checked in, the second entry is the panel it now covers.
    m_pOrder->getSecondTopMost(below, name.c_str());
    if (IBasePanel* overlapped = m_pOrder->panelNamed(below)) overlapped->OnOverlapped();
}

void CUIManager::finalizeShow(IBasePanel* panel) {
    // A panel without its raw widget gets no OnShow.
    if (!panel || !panel->GetRawPanel()) return;
    PanelHold hold(panel);
    if (ShownPanel* entry = shownEntry(panel)) entry->appearing = false;
    // Every panel other than the chat panel closes the chat panel when it finishes appearing.
    if (std::string(panel->GetPanelName()) != kChatMainPanelName) executeScriptChunk("ChatMainPanel_closePanelAndHide()");
    panel->OnShow();
    // OnShow may have closed the panel.
    if (UIWidget* root = panel->GetRawPanel()) root->onScaleDirtyChanged();
    // Multi-touch follows the panel that has just finished appearing.
    UiControllerMgr::sharedController()->setMultipleTouch(panel->isMultipleTouchEnabled());
}

// --- hiding ------------------------------------------------------------------------------------------------

void CUIManager::HidePanelUi(IBasePanel* panel, bool release, int kind, bool keepTop) {
    // release hands over the caller's reference, which is given up here, in hidePanelNormal, or by
    // the animated hide that took it.
    if (!panel) return;
    ShownPanel* entry = shownEntry(panel);
    // Not on screen: nothing to animate or tell, but the closing handle lets go.
    if (!entry) {
        if (release) panel->release();
        return;
    }
    if (entry->hiding) {
        CCLog("panel %s is already closing", panel->GetPanelName());
        return;
    }
    PanelHold hold(panel);
    const std::string name = panel->GetPanelName();
    kind = hideKindOf(kind);
    // 1.
    if (kind == kPanelAnimStackWipe) {
        // The stack wipe takes the kind the panel below would get: the main scene below gives
        // slide.
        std::string below;
        m_pOrder->getSecondTopMost(below, name.c_str());
        kind = resolveAutoKind(below);
    }
    // 2. and 3.
    if (kind != kPanelAnimNone) hideClippingNodesOfExtraLayers();
    if (kind == kPanelAnimWipe) {
        // The panel's own widget is hidden during the snapshot so the picture shows what lies
        // under it, then shown again for the transition.
        UIWidget* widget = shownWidget(name.c_str());
        if (widget) widget->setVisible(false);
        updateTexFromCurrentStack();
        if (widget) widget->setVisible(true);
    } else {
        updateTexFromCurrentStack();
    }
    // 4.
    if (kind == kPanelAnimNone || !startHideTransition(panel, kind)) hidePanelNormal(panel, release, keepTop);
}

void CUIManager::hidePanelNormal(IBasePanel* panel, bool release, bool keepTop) {
    if (!panel) return;
    if (!shownEntry(panel)) {
        if (release) panel->release();
        return;
    }
    PanelHold hold(panel);
    const std::string name = panel->GetPanelName();
    // The entry goes first, so calls made from OnHide find the panel no longer shown.
    m_shownPanels.erase(name);
    // 1.
    IBasePanel* newTop = nullptr;
    // Checked out before OnHide, so the new top is known whatever OnHide does.
    const std::string topName = m_pOrder->checkOutPanel(name, &newTop);
    // 2. - 4.
    panel->OnHide();
    if (UIWidget* root = panel->GetRawPanel()) root->setVisible(false);
    m_pShownWidgets->removeObjectForKey(name);
    // DetachSelf hands over the root, which the layer removes and cleans up.
    if (UIWidget* root = panel->DetachSelf()) m_pUILayer->removeWidgetAndCleanUp(root, true);
    // 5.
    if (release) panel->release();
    // 6.
    if (keepTop || !newTop || !m_pShownWidgets->objectForKey(topName)) return;
    focusOn(newTop);
    // Closing the guide panel refocuses without running the top panel's OnShow again.
    if (name != kGuidePanelName) finalizeShow(newTop);
}

// --- handles -------------------------------------------------------------------------------------------------

void CUIManager::ShowObject(ISceneObject* object, int kind) {
    if (!object) return;
    // Inserting into the set ignores a handle shown twice.
    m_shownObjects.insert(object);
    object->ShowUi(kind);
}

void CUIManager::HideObject(ISceneObject* object, int kind) {
    if (!object) return;
    // Taken out before HideUi so the hide's callbacks already see it gone; false keeps the
    // handle's object.
    m_shownObjects.erase(object);
    object->HideUi(kind, false);
}

void CUIManager::forgetObject(ISceneObject* object) { m_shownObjects.erase(object); }

bool CUIManager::IsPanelPresent(const char* name) {
    if (!name) return false;
    // Matches handle names, not panel names, by a linear walk.
    for (ISceneObject* object : m_shownObjects)
        if (strcmp(object->getName(), name) == 0) return true;
    return false;
}

// Handlers run by the hides may show or hide handles: the walk goes over a
// copy and skips what they took out meanwhile.
void CUIManager::HideAllObjects() {
    const std::vector<ISceneObject*> objects(m_shownObjects.begin(), m_shownObjects.end());
    for (ISceneObject* object : objects) {
        // Persistent handles stay shown; the rest are hidden with true.
        if (!m_shownObjects.count(object) || object->ShouldBePersistent()) continue;
        m_shownObjects.erase(object);
        object->HideUi(kPanelAnimNone, true);
    }
    // Gives focus and OnShow to the panel left on top.
    refreshTopMost();
}

void CUIManager::refreshTopMost() {
    std::string top;
    m_pOrder->getTopMost(top);
    IBasePanel* panel = m_pOrder->panelNamed(top);
    // Does nothing when no ordered panel is left.
    if (!panel) return;
    focusOn(panel);
    finalizeShow(panel);
}

void CUIManager::distributeViewUpdate() {
    const std::vector<ISceneObject*> objects(m_shownObjects.begin(), m_shownObjects.end());
    for (ISceneObject* object : objects) {
        // Skips handles taken out by an earlier update in the walk.
        if (!m_shownObjects.count(object)) continue;
        object->distributeForceUpdate();
    }
}

// --- views and layers ------------------------------------------------------------------------------------------

void CUIManager::AddToTopView(UIWidget* widget) {
    InitUiLayer();
    // Made once and centred on the window, so a toast that CPrompt places at x -width/2 sits in
    // the middle of the screen.
    if (!m_pTopView) {
        m_pTopView = UIWidget::create();
        const CCSize window = CCDirector::sharedDirector()->getWinSize();
        m_pTopView->setPosition(CCPoint(window.width / 2, window.height / 2));
        m_pTopView->setWidgetZOrder(kTopViewZOrder);
        m_pTopView->setName("top view");
        m_pUILayer->addWidget(m_pTopView);
    }
    m_pTopView->addChild(widget);
}

void CUIManager::AddCCLayer(CCLayer* layer) {
    if (!m_pHost || !layer) return;
    // Recorded so transitions can hide the clipping nodes inside it; without a host the layer is
    // not added.
    m_pHost->addChild(layer);
    m_pExtraLayers->addObject(layer);
}

void CUIManager::RemoveCCLayer(CCLayer* layer) {
    if (!m_pHost || !layer) return;
    // removeChild with cleanup stops the layer's actions as it goes.
    m_pHost->removeChild(layer, true);
    m_pExtraLayers->removeObject(layer);
}

void CUIManager::scaleFocusToMinimum() {
    if (m_pUILayer) m_pUILayer->scaleScrollWidgetToMinimum();
}

void CUIManager::moveToTargetBy(float x, float y, float scale, float duration, int mode) {
    if (m_pUILayer) m_pUILayer->moveToTargetBy(x, y, scale, duration, mode);
}

void CUIManager::resetInputs() {
    if (m_pUILayer) m_pUILayer->resetTouches();
}

// 1 when no layer exists.
float CUIManager::focusScaleMin() { return m_pUILayer ? m_pUILayer->getMinScale() : 1.f; }
