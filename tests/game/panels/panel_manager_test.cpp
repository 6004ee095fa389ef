// The panel manager and the panel base classes on recording panels, the
// stub script tree and a stepped scheduler: show and hide sequences as one
// table, then the script panel, its handle and its handlers.
#include <algorithm>
#include <cstdio>
#include <sstream>

#include "panel_test_support.h"
#include "panels/UISvr.h"
#include "panels/UiMgr.h"
#include "widgets/UIImageView.h"
#include "widgets/UILabel.h"

using namespace paneltest;

namespace {

// Short labels for the names with rules of their own.
std::string labelToName(const std::string& label) {
    // Four labels map to the names the manager handles specially; any other label is its own name,
    // so labelToName("chat") gives "chat-main-panel" and labelToName("A") gives "A".
    if (label == "city") return "CMainScenePanel";
    if (label == "guide") return "player-guide-panel-in-lua";
    if (label == "chat") return "chat-main-panel";
    if (label == "box") return "CMsgBox";
    return label;
}

// Interprets the one-line step scripts of the sequence table against the manager, with every
// observation appended to the shared log.
class PanelManagerTest : public PanelTest {
protected:
    // Gets or makes the label's panel, then renames it: the part before '#' goes through
    // labelToName, so "A#2" is named "A" and "city" is named "CMainScenePanel". The renaming
    // repeats on every call, which leaves the name unchanged.
    RecordingPanel* named(const std::string& label) {
        RecordingPanel* p = panel(label);
        p->setName(labelToName(label.substr(0, label.find('#'))));
        return p;
    }
    // Runs steps separated by ';':
    //   show L k          OpenPanel of L's panel with kind k
    //   hide L k [keep]   ClosePanel with kind k (the panel's reference goes with it)
    //   obj L k / keep L k / unobj L k
    //                     ShowUiObject of L's handle (keep: a persistent one) / HideUiObject
    //   closeall          CloseAllPanels
    //   tick / step       0.125 s / 1 s pass
    //   look L            "L x=<x in window widths> s=<scale> touch=on|off" of L's shown widget
    //   touch             "touch=on|off";  widgets  "widgets <n>" on the UI layer
    //   ui                "ui=shown|hidden" (the UI layer)
    //   uproot            the transitions' nodes leave the host layer mid-way
    void run(const std::string& steps) {
        // Steps are split only on ';'. The spaces after each ';' are skipped by the >> extractions
        // below.
        std::istringstream all(steps);
        std::string one;
        while (std::getline(all, one, ';')) {
            std::istringstream in(one);
            std::string verb, label, extra;
            // Steps without a kind, such as "look A" or "closeall", keep kind 0. A failed kind
            // extraction also stops 'extra' from being read, so "keep" is only seen after a
            // number.
            int kind = 0;
            in >> verb >> label >> kind >> extra;
            if (verb == "show") {
                OpenPanel(named(label), kind);
            } else if (verb == "hide") {
                // named creates the panel if the label has none yet, so "hide Z 2" on a
                // never-shown label hands the manager a fresh panel; the table expects only "Z
                // deleted" from that.
                IBasePanel* p = named(label);
                // The close hands the panel's reference to the manager, so the label is dropped
                // first. This keeps TearDown or the row reset from closing or releasing it a
                // second time, and a later "show" of the label makes a new panel.
                forget(label);
                ClosePanel(p, kind, extra == "keep");
            } else if (verb == "obj" || verb == "keep") {
                // Persistence is fixed when the handle is first made: handle() returns an existing
                // handle whatever flag it is given.
                ShowUiObject(handle(label, verb == "keep"), kind);
            } else if (verb == "unobj") {
                // An unknown label makes a new handle here, whose HideUi returns at once because
                // it holds no panel.
                HideUiObject(handle(label), kind);
            } else if (verb == "closeall") {
                CloseAllPanels();
            } else if (verb == "tick") {
                // At the default 1/64 s frame this is 8 frames; "step" below is 64.
                step(0.125f);
            } else if (verb == "step") {
                step(1.f);
            } else if (verb == "look") {
                look(label);
            } else if (verb == "touch") {
                log.push_back(std::string("touch=") + (touchOn() ? "on" : "off"));
            } else if (verb == "ui") {
                log.push_back(std::string("ui=") + (manager()->getUILayer()->isVisible() ? "shown" : "hidden"));
            } else if (verb == "uproot") {
                // Each tag may be on several children and getChildByTag returns one at a time, so
                // each tag is removed until none is left. The cleanup flag stops their actions, so
                // a transition's own end never runs.
                for (int tag : {kTagWipeTimer, kTagCloudsIn, kTagCloudsOut})
                    while (CCNode* node = host->getChildByTag(tag)) node->removeFromParentAndCleanup(true);
            } else if (verb == "widgets") {
                // Counts only the direct children of the UI layer's root widget.
                log.push_back("widgets " + std::to_string(manager()->getUILayer()->getRootWidget()->getChildren()->count()));
            } else {
                // A bad step fails the row, but the rest of its steps still run.
                ADD_FAILURE() << "unknown step " << one;
            }
        }
    }
    // The label goes through labelToName without the '#' split, so "A#2" is looked up by the name
    // "A#2".
    void look(const std::string& label) {
        UIWidget* w = manager()->shownWidget(labelToName(label).c_str());
        if (!w) {
            log.push_back(label + " not shown");
            return;
        }
        // snprintf truncates rather than overflows if a label were long enough to exceed 128
        // bytes.
        char text[128];
        const float width = CCDirector::sharedDirector()->getWinSize().width;
        // x is printed as a fraction of the window width with three significant digits, so a
        // quarter width to the left prints "-0.25w". Adding 0.f turns a negative zero into "0w".
        std::snprintf(text, sizeof(text), "%s x=%.3gw s=%.3g touch=%s", label.c_str(), w->getPosition().x / width + 0.f,
                      w->getScale(), touchOn() ? "on" : "off");
        log.push_back(text);
    }
};

// One row: a step script, the whole log it must produce, and how many times each of two script
// stubs must have been recorded.
struct Sequence {
    // Shown by SCOPED_TRACE, so a failure names its row.
    const char* what;
    const char* steps;
    Log expected;
    size_t guideCloses;   // closePlayerGuidePanelAPI calls
    size_t chatCloses;    // ChatMainPanel_closePanelAndHide chunks
};

// Each row starts from an empty manager. A hidden panel is deleted when
// its hide returns, after the panel beneath has been shown again.
const Sequence kSequences[] = {
    {"kind 7 with nothing shown shows at once at (0, 0)", "show A 7; look A",
     {"A init", "A show", "A x=0w s=1 touch=on"}, 1, 1},
    {"kind 7 over the city slides in from the left, touch off until it ends",
     "show city 0; show B 7; look B; step; look B",
     {"city init", "city show", "B init", "city overlapped", "B x=-0.25w s=1 touch=off", "B show",
      "B x=0w s=1 touch=on"},
     2, 2},
    {"kind 7 over another panel zooms in from half size", "show A 0; show B 7; look B; step; look B",
     {"A init", "A show", "B init", "A overlapped", "B x=0w s=0.5 touch=off", "B show", "B x=0w s=1 touch=on"}, 2,
     2},
    {"hide kind 4 with nothing beneath hides at once", "show A 0; hide A 4",
     {"A init", "A show", "A hide", "A destroyed", "A deleted"}, 1, 1},
    {"hide kind 4 with the city beneath slides out; the city shows again",
     "show city 0; show B 0; hide B 4; tick; look B; step; touch",
     {"city init", "city show", "B init", "B show", "city overlapped", "B x=0.208w s=1 touch=off", "B hide",
      "B destroyed", "city show", "B deleted", "touch=on"},
     2, 3},
    {"hide kind 4 with another panel beneath zooms out", "show A 0; show B 0; hide B 4; tick; look B; step",
     {"A init", "A show", "B init", "B show", "A overlapped", "B x=0w s=0.875 touch=off", "B hide", "B destroyed",
      "A show", "B deleted"},
     2, 3},
    {"the entry under the top one is overlapped, ordered or not",
     "show A 0; show B 0; show ~U 0; show C 0",
     {"A init", "A show", "B init", "B show", "A overlapped", "~U init", "~U show", "A overlapped", "C init",
      "C show", "B overlapped"},
     4, 4},
    {"the guide panel is never top-most and closing it does not show the panel beneath again",
     "show A 0; show guide 0; show B 7; look B; step; hide guide 0",
     {"A init", "A show", "guide init", "guide show", "A overlapped", "B init", "A overlapped",
      "B x=0w s=0.5 touch=off", "B show", "guide hide", "guide destroyed", "guide deleted"},
     2, 3},
    {"a plain hide shows the panel beneath again", "show A 0; show B 0; hide B 0",
     {"A init", "A show", "B init", "B show", "A overlapped", "B hide", "B destroyed", "A show", "B deleted"}, 2, 3},
    {"keepTop leaves the panel beneath alone", "show A 0; show B 0; hide B 0 keep",
     {"A init", "A show", "B init", "B show", "A overlapped", "B hide", "B destroyed", "B deleted"}, 2, 2},
    {"closing all keeps persistent handles and shows the one left on top once",
     "keep P 0; obj X 0; closeall; widgets",
     {"P init", "P show", "X init", "X show", "P overlapped", "X hide", "X destroyed", "X deleted", "P show",
      "widgets 1"},
     2, 3},
    {"reopening a shown name keeps its one widget and moves it to the top",
     "show A 0; show B 0; show A 0; widgets",
     {"A init", "A show", "B init", "B show", "A overlapped", "A show", "B overlapped", "widgets 2"}, 3, 3},
    {"the chat and message-box panels do not close the guide; the chat panel does not close itself",
     "show chat 0; show box 0",
     {"chat init", "chat show", "box init", "box show", "chat overlapped"}, 0, 1},
    {"a second panel object under a shown name takes the first one off the screen",
     "show A 0; show A#2 0; widgets; hide A 0; widgets",
     {"A init", "A show", "A#2 init", "A hide", "A destroyed", "A#2 show", "widgets 1", "A deleted", "widgets 1"},
     2, 2},
    {"hiding a panel that is not shown only lets it go, whatever the kind",
     "hide Z 2; hide Y 1; hide X 3; touch", {"Z deleted", "Y deleted", "X deleted", "touch=on"}, 0, 0},
    {"a panel closed in the middle of its slide turns touch back on and never shows",
     "show A 0; show B 1; touch; hide B 0; tick; touch",
     {"A init", "A show", "B init", "A overlapped", "touch=off", "B hide", "B destroyed", "A show", "B deleted",
      "touch=on"},
     2, 2},
    {"a panel closed in the middle of its zoom turns touch back on and never shows",
     "show A 0; show B 2; touch; hide B 0; tick; touch",
     {"A init", "A show", "B init", "A overlapped", "touch=off", "B hide", "B destroyed", "A show", "B deleted",
      "touch=on"},
     2, 2},
    {"a wipe whose node leaves the screen mid-way turns touch back on",
     "show A 0; show B 3; touch; uproot; tick; touch", {"A init", "A show", "B init", "A overlapped", "touch=off", "touch=on"},
     2, 1},
    {"clouds whose node leaves the screen mid-way turn touch back on and show the UI layer again",
     "show A 0; show B 6; touch; ui; uproot; tick; touch; ui",
     {"A init", "A show", "B init", "A overlapped", "touch=off", "ui=hidden", "touch=on", "ui=shown"}, 2, 1},
    {"kind 5 plays the clouds from the stored picture: touch and the UI layer come back at the end",
     "show A 0; hide A 0; show B 5; touch; ui; step; step; touch; ui",
     {"A init", "A show", "A hide", "A destroyed", "A deleted", "B init", "touch=off", "ui=hidden", "B show",
      "touch=on", "ui=shown"},
     2, 2},
    {"hide kinds 5, 6 and 7 are the plain hide",
     "show A 0; show B 0; hide B 5; show C 0; hide C 6; show D 0; hide D 7; touch",
     {"A init", "A show", "B init", "B show", "A overlapped", "B hide", "B destroyed", "A show", "B deleted",
      "C init", "C show", "A overlapped", "C hide", "C destroyed", "A show", "C deleted", "D init", "D show",
      "A overlapped", "D hide", "D destroyed", "A show", "D deleted", "touch=on"},
     4, 7},
    {"kinds outside 0 to 7 show at once at (0, 0) and hide plainly",
     "show A 0; show B 9; look B; hide B -1; show C -3; look C; hide C 8",
     {"A init", "A show", "B init", "B show", "A overlapped", "B x=0w s=1 touch=on", "B hide", "B destroyed",
      "A show", "B deleted", "C init", "C show", "A overlapped", "C x=0w s=1 touch=on", "C hide", "C destroyed",
      "A show", "C deleted"},
     3, 5},
};

// All rows share one fixture; the loop body resets the manager, the log and the stub recorder
// between rows.
TEST_F(PanelManagerTest, ShowAndHideSequences) {
    for (const Sequence& row : kSequences) {
        SCOPED_TRACE(row.what);
        run(row.steps);
        EXPECT_EQ(row.expected, log);
        EXPECT_EQ(row.guideCloses, stubs().count("closePlayerGuidePanelAPI"));
        EXPECT_EQ(row.chatCloses, stubs().count("ChatMainPanel_closePanelAndHide"));
        // Start the next row from nothing: a new manager, as the sequences
        // are what each manager does from its start.
        for (auto& p : panels) ClosePanel(p.second, 0, true);
        panels.clear();
        // Deleting a handle releases its panel through ReleaseHandlePanel; persistent handles from
        // the "keep" step go here too.
        for (auto& h : handles) delete h.second;
        handles.clear();
        // Lets transitions still running finish, and drains the autorelease pool before the
        // manager is purged.
        step(1.f);
        CUIManager::purgeInstance();
        // The fresh manager is put on the same host layer, as SetUp does.
        manager()->Init(host, "");
        // The reset's own "hide"/"deleted" entries and stub calls are dropped, so each row's
        // expectations cover its own steps only.
        log.clear();
        stubs().clear();
        // ASSERT stops the loop, because a row that leaves touch off would make every later row's
        // touch lines fail.
        ASSERT_TRUE(touchOn());
    }
}

TEST_F(PanelManagerTest, CloseAllWalksACopyWhileHidesCloseOtherHandles) {
    // Y is made before the panel that refers to it, so X can hide Y during the close-all.
    RecordingHandle* second = handle("Y");
    // X's hide closes Y, wherever Y stands in the walk.
    struct ClosingPanel : RecordingPanel {
        ClosingPanel(Log* log, ISceneObject* other) : RecordingPanel("X", log), m_other(other) {}
        // Logs first, then hides Y from inside X's hide. Y's HideUi nulls its panel before closing
        // it, so a second hide of Y does nothing.
        void OnHide() override {
            RecordingPanel::OnHide();
            HideUiObject(m_other, 0);
        }
        ISceneObject* m_other;
    };
    // The panel goes straight to the manager and is not in the test's panel map, so TearDown never
    // touches it.
    OpenPanel(new ClosingPanel(&log, second), 0);
    ShowUiObject(second, 0);
    ShowUiObject(handle("Z"), 0);
    CloseAllPanels();
    EXPECT_FALSE(manager()->IsPanelPresent("Y"));
    EXPECT_EQ(nullptr, manager()->shownWidget("Y"));
    EXPECT_EQ(nullptr, manager()->shownWidget("Z"));
    // The test keeps no pointer to X, so it is fetched by name from the manager's order and closed
    // with keepTop.
    ClosePanel(manager()->getOrder()->panelNamed("X"), 0, true);
    // Y must be deleted exactly once, whether it is reached by X's hide or by the close-all walk.
    EXPECT_EQ(1u, std::count(log.begin(), log.end(), "Y deleted"));
}

TEST_F(PanelManagerTest, GetSelfBuildsOnceAndAMissingLayoutOpensNothing) {
    RecordingPanel* a = panel("A");
    // The layout is built lazily: before GetSelf there is no raw panel and no Init call.
    EXPECT_EQ(nullptr, a->GetRawPanel());
    UIWidget* root = a->GetSelf();
    ASSERT_NE(nullptr, root);
    // A second GetSelf returns the same root, and the log shows Init ran once.
    EXPECT_EQ(root, a->GetSelf());
    EXPECT_EQ(Log{"A init"}, log);
    EXPECT_NE(nullptr, a->GetChilderByName("title"));
    EXPECT_TRUE(root->isWidgetExclusive());

    // A panel whose layout path does not exist, opened with kind 2, which otherwise zooms.
    RecordingPanel* lost = panel("L");
    lost->m_path = "panel/missing.json";
    OpenPanel(lost, 2);
    EXPECT_EQ(nullptr, manager()->shownWidget("L"));
    // The failure is reported through the log capture and nothing is shown. Touch, which a kind-2
    // open turns off, must still be on, and the panel's Init is never logged.
    EXPECT_TRUE(capture.contains("panel L does not open: its layout panel/missing.json could not be built"));
    EXPECT_TRUE(touchOn());
    EXPECT_EQ(Log{"A init"}, log);
}

TEST_F(PanelManagerTest, ScriptPanelHandlersRunAndAreReleased) {
    // Handler counts below are relative to what the script engine already holds.
    const int before = liveHandlers();
    SceneObjEx* obj = SceneObjEx::createObj("panel/plain.json", "S");
    BasePanelEx* p = obj->getPanelObj();
    p->registerInitHandler(handler("init"));
    p->registerOnShowHandler(handler("first show"));
    // A slot holds one id: the second on-show registration releases "first show", leaving two ids
    // alive (init and show).
    p->registerOnShowHandler(handler("show"));
    EXPECT_EQ(before + 2, liveHandlers()) << "the replaced on-show handler is released";
    p->registerOnHideHandler(handler("hide"));
    p->registerOnDestroyHandler(handler("destroy"));
    p->registerForceUpdateHandler(handler("force"));
    p->registerOnOverlappedHandler(handler("overlapped"));
    // Five slots are filled at this point: init, show, hide, destroy and overlapped.
    p->registerForceUpdateHandler(0);
    EXPECT_EQ(before + 5, liveHandlers()) << "registering 0 empties the slot";
    p->registerForceUpdateHandler(handler("force"));

    ShowUiObject(obj, 0);
    EXPECT_TRUE(capture.contains("Going to show S"));
    EXPECT_TRUE(manager()->IsPanelPresent("S"));
    EXPECT_FALSE(manager()->IsPanelPresent(nullptr));
    EXPECT_STREQ("S", obj->getName());
    // Tap handlers are registered after the show, once the layout exists.
    p->registerScriptTapHandler("title", handler("tap"));
    const int lost = handler("lost");
    // An id given for a widget the layout does not have is still expected to be released by the
    // delete below.
    p->registerScriptTapHandler("no such widget", lost);
    UiMgr::updateDistributes();
    // Opening A over S makes S overlapped. Closing A with keepTop leaves S alone, so "show" stays
    // at one call.
    OpenPanel(panel("A"), 0);
    ClosePanel(panel("A"), 0, true);
    // The close handed A to the manager, so the test must not release it in TearDown.
    forget("A");
    // The hide is expected to record "hide" and "destroy", and to detach the panel from the
    // handle.
    HideUiObject(obj, 0);

    for (const char* name : {"init", "show", "force", "overlapped", "hide", "destroy"})
        EXPECT_EQ(1u, stubs().count(name)) << name;
    // The replaced on-show handler never ran.
    EXPECT_EQ(0u, stubs().count("first show"));
    EXPECT_EQ(nullptr, obj->getPanelObj());
    EXPECT_STREQ("", obj->getName());
    EXPECT_FALSE(manager()->IsPanelPresent("S"));
    obj->ShowUi(0);   // a handle shown again after its hide holds nothing
    EXPECT_EQ(nullptr, manager()->shownWidget("S"));
    // Deleting the handle must release every id still held, as the next check counts.
    delete obj;
    EXPECT_EQ(before, liveHandlers()) << "the six slots, the tap handler and the unused one are all released";
}

TEST_F(PanelManagerTest, CreateObjWithReloadReadsAChangedLayoutAgain) {
    // The text is pasted raw into the JSON string, so it must not contain quotes or backslashes.
    auto write = [this](const char* text) {
        dir.write("panel/changing.json",
                  std::string(R"({"widgetTree": {"classname": "Panel", "options": {"name": "root", "width": 100,
                      "height": 50}, "children": [{"classname": "Label", "options": {"name": "word", "text": ")") +
                      text + R"("}, "children": []}]}})");
    };
    // Each call shows the handle, reads the label's text, hides it and deletes it, so no panel
    // outlives the read.
    auto shownWord = [](SceneObjEx* obj) {
        ShowUiObject(obj, 0);
        std::string word = static_cast<UILabel*>(obj->getPanelObj()->GetChilderByName("word"))->getStringValue();
        HideUiObject(obj, 0);
        delete obj;
        return word;
    };
    write("one");
    EXPECT_EQ("one", shownWord(SceneObjEx::createObj("panel/changing.json", "W", false)));
    write("two");
    // Without the reload flag the first parse of this path is reused, so the rewritten file is not
    // read.
    EXPECT_EQ("one", shownWord(SceneObjEx::createObj("panel/changing.json", "W", false))) << "cached";
    // With the reload flag the file is parsed again and the new text appears.
    EXPECT_EQ("two", shownWord(SceneObjEx::createObj("panel/changing.json", "W", true)));
}

TEST_F(PanelManagerTest, AHandleShownTwiceMakesOnePanelAndPersistenceIsItsFlag) {
    RecordingHandle* h = handle("H");
    h->ShowUi(0);
    RecordingPanel* first = h->panel();
    // A second show of a handle that already holds a panel reopens that panel instead of making
    // another; "H init" is logged once.
    h->ShowUi(0);
    EXPECT_EQ(first, h->panel());
    EXPECT_EQ(1u, std::count(log.begin(), log.end(), "H init"));
    EXPECT_TRUE(handle("K", true)->ShouldBePersistent());
    // The test expects this combination of trailing flags to give a persistent handle whose panel
    // is not ordered.
    SceneObjEx* obj = SceneObjEx::createObj("panel/plain.json", "S", false, true, false);
    EXPECT_TRUE(obj->ShouldBePersistent());
    EXPECT_FALSE(obj->getPanelObj()->isOrdered());
    delete obj;
}

TEST_F(PanelManagerTest, TopViewStaysAboveAndTheFacadeAnswersWithoutALayer) {
    UIWidget* toast = UIWidget::create();
    // The first widget added to the top view makes the view exist.
    AddToTopView(toast);
    UIWidget* top = manager()->getTopView();
    ASSERT_NE(nullptr, top);
    EXPECT_EQ(top, toast->getWidgetParent());
    // The z-order keeps the top view above every panel; its position is the window's centre.
    EXPECT_EQ(999999, top->getWidgetZOrder());
    const CCSize window = CCDirector::sharedDirector()->getWinSize();
    EXPECT_EQ(CCPoint(window.width / 2, window.height / 2), top->getPosition());
    // -1 is the scene id before any scene is set.
    EXPECT_EQ(-1, manager()->getCurrentSceneId());

    CUIManager::purgeInstance();   // what is tested: the facade with no manager behind it
    // Without a manager the facade still answers: the minimum scale is 1.
    EXPECT_FLOAT_EQ(1.f, UiMgr::GetCurrentMinScale());
    // Two disables and a single enable turn touch back on, so the dispatcher holds a flag and
    // keeps no count.
    UiMgr::DisableTouch();
    UiMgr::DisableTouch();
    EXPECT_FALSE(touchOn());
    UiMgr::EnableTouch();
    EXPECT_TRUE(touchOn()) << "the plain switch, not a count";
}

TEST_F(PanelManagerTest, AnEditBoxTakesTheImageViewsPlace) {
    // A picture parent: its sprite's origin is a corner, its children's the centre.
    UIImageView* parent = UIImageView::create();
    // The parent must be on the UI layer and have a picture, since the box is placed in its
    // container node.
    parent->setTexture("ui/ok.png");
    manager()->getUILayer()->addWidget(parent);
    UIImageView* image = UIImageView::create();
    image->setTexture("ui/ok.png");
    image->setPosition(CCPoint(30, 40));
    image->setWidgetZOrder(3);
    image->setTouchEnable(true);
    // Without a parent the image view cannot be replaced, and nothing changes.
    EXPECT_EQ(nullptr, UISvr::replaceUIImageViewByCCEditBox(image)) << "no parent";
    parent->addChild(image);
    CCEditBox* box = UISvr::replaceUIImageViewByCCEditBox(image);
    ASSERT_NE(nullptr, box);
    // The box joins the container node that holds the image's own node, at the image's position.
    EXPECT_EQ(parent->getContainerNode(), box->getParent());
    EXPECT_EQ(image->getContainerNode()->getParent(), box->getParent());
    EXPECT_EQ(CCPoint(30, 40), box->getPosition());
    // One above the image's z-order of 3, so the box is drawn over it.
    EXPECT_EQ(4, box->getZOrder());
    EXPECT_EQ(CCSize(150, 56), box->getContentSize());
    // The image is hidden and stops taking touches, so input reaches the box instead.
    EXPECT_FALSE(image->isVisible());
    EXPECT_FALSE(image->isTouchEnable());
    UIImageView* bare = UIImageView::create();
    parent->addChild(bare);
    // An image view with no texture set is refused and returns nullptr.
    EXPECT_EQ(nullptr, UISvr::replaceUIImageViewByCCEditBox(bare)) << "no picture";
}

}  // namespace
