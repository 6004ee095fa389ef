// The panel manager: the one way panels appear and disappear. It hosts
// every shown panel's widget tree in one UI layer on the host layer of the
// running scene, keeps the stacking order of the shown panels, runs the
// show and hide transitions chosen by an animation kind, tells panels when
// they appear, disappear, are covered and come back to the top, keeps a
// picture of the screen for the picture-based transitions, and owns the
// top view above all panels (toasts, the loading overlay).
//
// Animation kinds, the integer of every show and hide (other values act as
// 0; hide kinds 5, 6 and 7 hide like 0):
//
//   kind | show                                      | hide
//   -----+-------------------------------------------+---------------------------------------
//    0   | none: at (0, 0), finished at once         | none
//    1   | slide in from the left, fade in (0.3 s)   | slide out to the right, fade out
//    2   | zoom in from half size, fade in (0.3 s)   | zoom out, fade out
//    3   | wipe of a fresh picture of the old screen | clouds to a picture without the panel
//    4   | wipe of the stored stack picture          | auto: 0 when nothing stays beneath,
//        |                                           | 1 over "CMainScenePanel", else 2
//    5   | clouds from the stored stack picture      | none
//    6   | clouds from a fresh picture               | none
//    7   | auto: 0 when no ordered panel is shown,   | none
//        | 1 over "CMainScenePanel", else 2          |
//
// Every transition switches touch dispatch off (the plain switch) when it
// starts and on when it ends, also when its node leaves the screen first.
//
// Ownership: the manager does not retain shown panels; it takes the
// closing handle's reference at a hide and releases it when the hide ends.
// A panel that is not the one shown under its name (never opened, already
// hidden, or displaced by another panel object of the same name) is only
// released by a close. The UI layer, the host layer, the stack picture and
// the shown root widgets are retained. Handles are not owned.
//
// Threads: main thread only.
#pragma once

#include <map>
#include <set>
#include <string>

#include "CCArray.h"
#include "CCDictionary.h"
#include "CCLayer.h"
#include "CCRenderTexture.h"
#include "widgets/UILayer.h"

class IBasePanel;
class ISceneObject;

// Names with rules of their own.
extern const char* const kGuidePanelName;     // "player-guide-panel-in-lua": never top-most
extern const char* const kChatMainPanelName;  // "chat-main-panel"
extern const char* const kMainScenePanelName;  // "CMainScenePanel"

enum PanelAnimationKind {
    kPanelAnimNone = 0,
    kPanelAnimSlide = 1,
    kPanelAnimZoom = 2,
    kPanelAnimWipe = 3,           // hide: clouds
    kPanelAnimStackWipe = 4,      // hide: automatic
    kPanelAnimStackClouds = 5,
    kPanelAnimClouds = 6,
    kPanelAnimAuto = 7,
};

// Effect nodes of the transitions on the host layer (z-order 1000).
enum {
    kTagWipeTimer = 49155,
    kTagCloudsIn = 49156,
    kTagCloudsOut = 53252,
    kEffectZOrder = 1000,
    kTopViewZOrder = 999999,
};

// The stacking order of shown ordered panels: larger order numbers are
// higher. The guide panel is stored like any other but never top-most.
class OrderMaintainer {
public:
    // A name already present moves to the top.
    void checkInPanel(IBasePanel* panel);
    // Erases the name; answers the new top-most name ("" when none) and its
    // panel through newTop (null when unknown).
    std::string checkOutPanel(const std::string& name, IBasePanel** newTop);
    void getTopMost(std::string& out);
    // The entry under the top one, whatever the top one is (guide entries
    // skipped); "" when none. The name argument is not used.
    void getSecondTopMost(std::string& out, const char* name);
    // The panel stored under the name, or null.
    IBasePanel* panelNamed(const std::string& name);

private:
    std::map<std::string, int> m_orders;
    std::map<std::string, IBasePanel*> m_panels;
    int m_counter = 0;
};

// The priority-queue entry of getSecondTopMost, larger order first.
struct PriE {
    std::string name;
    int order = 0;
    bool operator<(const PriE& other) const { return order < other.order; }
};

// Panel name -> flag. The manager keeps one slot for it that nothing fills.
class PanelStateImpl : public std::map<std::string, bool> {
public:
    static void destroy(void* state);
};

class CUIManager : public cocos2d::CCObject {
public:
    static CUIManager* GetInstance();
    // Deletes the manager: its UI layer leaves the host with every tree on it.
    static void purgeInstance();
    // The manager when one exists; never creates it.
    static CUIManager* existingInstance();

    // Nothing for a null host. Else hosts the UI layer on it, adds the path
    // to the search paths, makes layouts take the window size as design size
    // and starts an empty set of shown widgets.
    void Init(cocos2d::CCLayer* host, const char* path);
    void InitUiLayer();

    void ShowPanelUi(IBasePanel* panel, int kind);
    void HidePanelUi(IBasePanel* panel, bool release, int kind, bool keepTop);
    // OnShow and the rest of a panel that finished appearing or is on top again.
    void finalizeShow(IBasePanel* panel);
    // The hide without transition.
    void hidePanelNormal(IBasePanel* panel, bool release, bool keepTop);

    // kind 0 (none) when left out, as the scripts' one-argument forms ask.
    void ShowObject(ISceneObject* object, int kind = 0);
    void HideObject(ISceneObject* object, int kind = 0);
    // Whether a shown handle reports the name (only script handles do).
    bool IsPanelPresent(const char* name);
    void HideAllObjects();
    // Refocuses and finishes the top-most panel.
    void refreshTopMost();
    void distributeViewUpdate();
    // Called by a handle that goes away.
    void forgetObject(ISceneObject* object);

    void AddToTopView(cocos2d::extension::UIWidget* widget);
    cocos2d::extension::UIWidget* getTopView() { return m_pTopView; }
    void AddCCLayer(cocos2d::CCLayer* layer);
    void RemoveCCLayer(cocos2d::CCLayer* layer);

    void scaleFocusToMinimum();
    void moveToTargetBy(float x, float y, float scale, float duration, int mode);
    void resetInputs();
    float focusScaleMin();
    void shakeScreen(float duration, float scale, int strength);
    int getCurrentSceneId() { return m_nSceneId; }

    // A picture of the node: a window-sized render texture cleared to opaque
    // black, the node drawn into it; centred, autoreleased.
    static cocos2d::CCRenderTexture* createSnapshotFromNode(cocos2d::CCNode* node);
    // The stack picture becomes a picture of the host layer (nothing
    // stored without a host).
    void updateTexFromCurrentStack();

    cocos2d::extension::UILayer* getUILayer() { return m_pUILayer; }
    cocos2d::CCLayer* getHostLayer() { return m_pHost; }
    cocos2d::CCRenderTexture* getStackSnapshot() { return m_pStackSnapshot; }
    // The widget shown under the name, or null.
    cocos2d::extension::UIWidget* shownWidget(const char* name);
    // Whether this panel object is the one shown under its name.
    bool isShown(IBasePanel* panel);
    OrderMaintainer* getOrder() { return m_pOrder; }
    // The node that hides everything drawn before it this frame: the
    // opaque full-screen background of the highest settled panel that has
    // one (PanelCover.cpp), or null. The director asks before each draw.
    cocos2d::CCNode* coveringNode();

private:
    CUIManager();
    ~CUIManager() override;

    struct ShownPanel {
        IBasePanel* panel = nullptr;
        bool hiding = false;   // an animated hide runs and will release the panel
        bool appearing = false;   // a show transition runs; finalizeShow ends it
    };
    ShownPanel* shownEntry(IBasePanel* panel);
    // 7 becomes 0, 1 or 2 by the top-most panel (shows); 4 by the panel that
    // will be on top (hides).
    int resolveAutoKind(const std::string& topName);
    void hideClippingNodesOfExtraLayers();
    // Takes a panel object of the same name off the screen.
    void displace(IBasePanel* previous);
    void focusOn(IBasePanel* panel);

    // Transitions (PanelTransitions.cpp).
    void startShowTransition(IBasePanel* panel, cocos2d::extension::UIWidget* root, int kind);
    void showSlideIn(IBasePanel* panel, cocos2d::extension::UIWidget* root);
    void showZoomIn(IBasePanel* panel, cocos2d::extension::UIWidget* root);
    // False when no picture could be made (the panel then shows at once).
    bool showOutInSpecial(IBasePanel* panel, cocos2d::extension::UIWidget* root, int kind);
    bool showCloudSpecial(IBasePanel* panel);
    // Whether the hide was started (it ends in the plain hide).
    bool startHideTransition(IBasePanel* panel, int kind);
    void hideSlideOut(IBasePanel* panel, cocos2d::extension::UIWidget* root);
    void hideZoomOut(IBasePanel* panel, cocos2d::extension::UIWidget* root);
    void hidePanelCloudOut2(IBasePanel* panel);
    // The stack picture, made (opaque black) when none is stored.
    cocos2d::CCRenderTexture* ensureStackSnapshot();
    void addEffectNode(cocos2d::CCNode* node, int tag);
    void removeEffectNode(cocos2d::CCNode* node);

    cocos2d::extension::UILayer* m_pUILayer = nullptr;
    cocos2d::extension::UIWidget* m_pTopView = nullptr;
    cocos2d::CCLayer* m_pHost = nullptr;
    cocos2d::CCDictionary* m_pShownWidgets = nullptr;
    std::set<ISceneObject*> m_shownObjects;
    OrderMaintainer* m_pOrder = nullptr;
    cocos2d::CCRenderTexture* m_pStackSnapshot = nullptr;
    cocos2d::CCArray* m_pExtraLayers = nullptr;
    PanelStateImpl* m_pPanelState = nullptr;
    int m_nSceneId = -1;
    // The transitions' nodes on the host layer while they run.
    cocos2d::CCArray* m_pEffectNodes = nullptr;
    // Which panel object holds each shown name.
    std::map<std::string, ShownPanel> m_shownPanels;
};
