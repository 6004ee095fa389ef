/*
 * Builds the three login screens from their layouts and wires their buttons to the login manager.
 * CLoginPanel finds its widgets in Init and then creates a LoginPanelLogic over itself. It serves
 * as that logic's view: it shows the login bar and its percentage, and it hosts the update prompt
 * and the forced-update notice. Its hide and its destruction both detach the logic, and
 * destruction also nulls every borrowed widget pointer. CSelectServerPanel lays out one cell per
 * listed server in descending id order and keeps each cell's index in its button's tag, so the tap
 * handler rebuilds the same order to find the server. CInputNamePanel stores the typed account
 * name and drives the login manager through the server-list steps, while LoginPanels maps each
 * Panel value to the handle that shows or hides it.
 */
#include "login/LoginPanels.h"

#include "CCApplication.h"
#include "CCDirector.h"
#include "CCEGLView.h"
#include "CCLayer.h"
#include "CCLog.h"
#include "CCNotificationCenter.h"
#include "CCUserDefault.h"
#include "core/services/MessageBox.h"
#include "core/services/Toast.h"
#include "core/util/SafeFormat.h"
#include "data/GKTools.h"
#include "data/GameDataMgr.h"
#include "data/global/GlobalData.h"
#include "data/player/PlayerCore.h"
#include "data/user/Userdata.h"
#include "layout/JsonLoader.h"
#include "layout/LayoutWidgets.h"
#include "login/LoginMgr.h"
#include "login/UpdateUi.h"
#include "panels/CSoundMgr.h"
#include "panels/CUIManager.h"
#include "panels/Snd.h"
#include "panels/UISvr.h"
#include "widgets/UIButton.h"
#include "widgets/UIImageView.h"
#include "widgets/UILabel.h"
#include "widgets/UILoadingBar.h"
#include "widgets/UIScrollView.h"

USING_NS_CC;
using namespace cocos2d::extension;

namespace {

// Z order that lifts the version label above the layout's widgets and, while the login bar is
// shown, the whole panel root.
const int kRaisedZOrder = 10000;
// Length in seconds of each bar and percentage-text animation started by setPercent.
const float kBarSeconds = 0.15f;
// Local-setting keys. The last server name is written when the game is entered and read by the
// selection panel to find and show the last-server cell.
const char* const kServerIdKey = "serverID";
const char* const kUserIdKey = "userID";
const char* const kLastServerNameKey = "lastServerName";
// The login panel stops observing this notification when its tree is destroyed.
const char* const kGravityNotice = "gravitysensor";

CCUserDefault* settings() { return CCUserDefault::sharedUserDefault(); }

CCSize windowSize() { return CCDirector::sharedDirector()->getWinSize(); }


// Every label found in a layout may be null, and all text goes through here, so a missing widget
// is skipped instead of dereferenced.
void setText(UILabel* label, const std::string& text) {
    if (label) label->setText(text.c_str());
}

// The root layer: the parent of the panel manager's host layer. It posts
// the accelerometer's readings as "gravitysensor" notifications.
CCLayer* rootLayer() {
    // Null when no panel manager exists yet or the host layer's parent is not a CCLayer; callers
    // then skip the accelerometer toggle.
    CUIManager* manager = CUIManager::existingInstance();
    CCLayer* host = manager ? manager->getHostLayer() : nullptr;
    return host ? dynamic_cast<CCLayer*>(host->getParent()) : nullptr;
}

void setAppListener(AppChangeEventDelegate* listener, bool on) {
    CCApplication* app = CCApplication::sharedApplication();
    if (!app) return;
    if (on)
        app->registerAppNotify(listener);
    else
        app->unregisterAppNotify(listener);
}

// Both keyboard-hide handlers call this; without an OpenGL view nothing happens.
void closeKeyboard() {
    if (CCEGLViewProtocol* view = CCDirector::sharedDirector()->getOpenGLView()) view->setIMEKeyboardState(false);
}

// The listed servers in descending id order: index 0 has the highest id.
std::vector<const serverMapStruct*> serversByDescendingId() {
    std::vector<const serverMapStruct*> out;
    const ServerMap& servers = CUserdata::GetInst()->GetServerMap();
    // Walking the map backwards gives the order named above. The index a button carries in its tag
    // only means something against this order, so cells and taps agree only while the server map
    // is unchanged between them.
    for (auto it = servers.rbegin(); it != servers.rend(); ++it) out.push_back(&it->second);
    return out;
}

// Only the value 1 counts as white-listed; any other value is treated as not listed.
bool isWhiteListed() { return CGlobalData::GetInst()->m_nWhite == 1; }

// A server cell's button and mark by the server's status: down (and not
// white-listed) greys the button and names the server as down (true);
// open and new make it usable, new with the new mark; any other status
// leaves the cell as laid out.
bool applyStatus(UIWidget* cell, int status, bool whiteListed, const std::string& downName) {
    UIWidget* button = cell->getChildByName("qu_btn");
    UIWidget* mark = cell->getChildByName("hot_ico");
    UILabel* name = dynamic_cast<UILabel*>(cell->getChildByName("qu_num_tx"));
    // Status 0 means down. A white-listed account skips this branch and falls through to the open
    // path below, because 0 is accepted there too, so it sees a down server as usable.
    if (status == 0 && !whiteListed) {
        if (mark) mark->setVisible(false);
        // The label shows the given name followed by the localized down text.
        setText(name, SafeFormat("%s%s", downName, std::string(getLocalStringValue("E_STR_SERVER_DOWN"))));
        if (button) {
            button->setTouchEnable(false);
            button->disable(false);
        }
        // True tells the caller to make the cell itself answer taps, because the greyed button no
        // longer does.
        return true;
    }
    if (status == 2) {
        if (auto* image = dynamic_cast<UIImageView*>(mark)) image->setTexture(CSelectServerPanel::kNewMark);
    } else if (status != 0 && status != 1) {
        return false;
    }
    if (button) {
        button->setTouchEnable(true);
        button->active(false);
    }
    return false;
}

}  // namespace

// --- the login screen ------------------------------------------------------------------

const char* const CLoginPanel::kPanelName = "create_role_panel_1";
const char* const CLoginPanel::kLayout = "panel/create_role_panel.json";

CLoginPanel::~CLoginPanel() {
    // A panel deleted without its hide must not stay a listener.
    if (m_appListener) setAppListener(this, false);
}

// Any widget looked up here may be null, and each later use checks it. The logic is created last,
// after every widget it can reach through this view has been found or made.
void CLoginPanel::Init() {
    m_pLogo = findLayoutWidget<UIWidget>(m_pRoot, "logo_ico", kLayout);
    m_pEnterBtn = findLayoutWidget<UIButton>(m_pRoot, "enter_game_btn", kLayout);
    if (m_pEnterBtn) {
        Snd::addSoundIdToButton(m_pEnterBtn, E_CHICK_EFFECT);
        m_pEnterBtn->addReleaseEvent(this, coco_releaseselector(CLoginPanel::onClickOnEnterGameBtn));
    }
    m_pServerName = findLayoutWidget<UILabel>(m_pRoot, "serve_tx", kLayout);
    setText(m_pServerName, PlayerCore::getServerName());

    m_pServerBtn = findLayoutWidget<UIWidget>(m_pRoot, "qu_bg_ico", kLayout);
    if (m_pServerBtn) {
        m_pServerBtn->setTouchEnable(true);
        m_pServerBtn->addReleaseEvent(this, coco_releaseselector(CLoginPanel::onClickOnSelectServer));
    }
    m_pBarGroup = findLayoutWidget<UIWidget>(m_pRoot, "exp_bg_ico", kLayout);
    // The bar, the percentage and the tips are searched inside the bar group rather than in the
    // whole root.
    m_pBar = findLayoutWidget<UILoadingBar>(m_pBarGroup, "exp_bar", kLayout);
    m_pPercentTx = findLayoutWidget<UILabel>(m_pBarGroup, "exp_tx", kLayout);
    m_pTipsTx = findLayoutWidget<UILabel>(m_pBarGroup, "tips_tx", kLayout);
    // The group starts hidden; showLoginBar reveals it and hideLoginBar hides it again.
    if (m_pBarGroup) m_pBarGroup->setVisible(false);

    adaptWindow();
    CSoundMgr::GetInst()->StopGameBGM();

    const CCSize window = windowSize();
    // The version label is made in code rather than read from the layout. It is anchored at its
    // bottom-right corner, 10 points in from the window's lower-right corner, so on a 960-wide
    // window it ends at x=950.
    m_pVersion = UILabel::create();
    m_pVersion->setFontSize(50);
    m_pVersion->setAnchorPoint(CCPoint(1.f, 0.f));
    m_pVersion->setWidgetZOrder(kRaisedZOrder);
    m_pRoot->addChild(m_pVersion);
    m_pVersion->setPosition(CCPoint(window.width - 10.f, 10.f));

    m_logic.reset(new LoginPanelLogic(this));
    m_logic->updateVersionLabel();

    // onPanelDestroyed turns the accelerometer off again.
    if (CCLayer* root = rootLayer()) root->setAccelerometerEnabled(true);
    // Seeds CGlobalData's name from the account name stored under "userID".
    CGlobalData::GetInst()->SetName(settings()->getStringForKey(kUserIdKey));
}

// Centres the background by its position and the logo by subtracting half its size; for example, a
// 400x200 logo on a 960x640 window goes to (280, 220).
void CLoginPanel::adaptWindow() {
    const CCSize window = windowSize();
    if (UIWidget* background = GetChilderByName("create_bg_img"))
        background->setPosition(CCPoint(window.width / 2, window.height / 2));
    if (m_pLogo) {
        const CCSize logo = m_pLogo->getContentSize();
        m_pLogo->setPosition(CCPoint((window.width - logo.width) / 2, (window.height - logo.height) / 2));
    }
}

void CLoginPanel::OnShow() {
    // The flag keeps a second show without a hide in between from registering the listener twice.
    if (!m_appListener) setAppListener(this, true);
    m_appListener = true;
    // The server name is read again on every show, so the label is current each time the screen
    // returns.
    setText(m_pServerName, PlayerCore::getServerName());
}

void CLoginPanel::OnHide() {
    setAppListener(this, false);
    m_appListener = false;
    // The logic is detached on every hide; onPanelDestroyed does the same, so either path leaves
    // it detached.
    if (m_logic) m_logic->detach();
}

// The widgets belong to the destroyed tree, so after the accelerometer and the observer are
// released every pointer to them is nulled and later view calls become no-ops.
void CLoginPanel::onPanelDestroyed(CCObject* sender) {
    IBasePanel::onPanelDestroyed(sender);
    if (m_logic) m_logic->detach();
    if (CCLayer* root = rootLayer()) root->setAccelerometerEnabled(false);
    CCNotificationCenter::sharedNotificationCenter()->removeObserver(this, kGravityNotice);
    forgetWidgets();
}

void CLoginPanel::forgetWidgets() {
    m_pLogo = m_pServerBtn = m_pBarGroup = nullptr;
    m_pEnterBtn = nullptr;
    m_pServerName = m_pVersion = m_pPercentTx = m_pTipsTx = nullptr;
    m_pBar = nullptr;
    m_pUpdateUi = nullptr;
    m_pForceUi = nullptr;
}

void CLoginPanel::onKeyboardWillHide() { closeKeyboard(); }

void CLoginPanel::setServerName(const std::string& name) { setText(m_pServerName, name); }

void CLoginPanel::setTips(const std::string& text) { setText(m_pTipsTx, text); }

void CLoginPanel::showLoginBar() {
    // Entering with the installed content: an update offered after a failed
    // one must not start while the game loads.
    removeUpdatePrompt();
    if (m_pBarGroup) m_pBarGroup->setVisible(true);
    if (m_pEnterBtn) m_pEnterBtn->setVisible(false);
    if (m_pServerBtn) {
        m_pServerBtn->setVisible(false);
        m_pServerBtn->setTouchEnable(false);
    }
    // Resets the bar and its text, so each load starts from 0%.
    if (m_pBar) m_pBar->setPercent(0);
    setText(m_pPercentTx, "0%");
    // Lifts the panel root to kRaisedZOrder while the bar is shown.
    if (m_pRoot) m_pRoot->setWidgetZOrder(kRaisedZOrder);
}

void CLoginPanel::hideLoginBar() {
    if (m_pBarGroup) m_pBarGroup->setVisible(false);
    if (m_pEnterBtn) m_pEnterBtn->setVisible(true);
    if (m_pServerBtn) {
        m_pServerBtn->setVisible(true);
        m_pServerBtn->setTouchEnable(true);
    }
}

void CLoginPanel::setPercent(float p) {
    // current is read before runToPercent starts, so the text counts from where the bar was. The
    // bar gets p truncated to an int: going from 40 to 72.6, the bar ends at 72 while the text
    // runs from 40 to 72.6.
    const float current = getPercent();
    if (m_pBar) m_pBar->runToPercent(static_cast<int>(p), kBarSeconds);
    if (m_pPercentTx) m_pPercentTx->runNumber(current, p, kBarSeconds, "%");
}

// 0 when the layout has no bar, so an animation then counts from zero.
float CLoginPanel::getPercent() { return m_pBar ? m_pBar->getPercent() : 0.f; }

// Changes only the button's look; whether it takes touch is set separately by setEnterTouchable.
void CLoginPanel::setEnterActive(bool active) {
    if (!m_pEnterBtn) return;
    if (active)
        m_pEnterBtn->active(false);
    else
        m_pEnterBtn->disable(false);
}

void CLoginPanel::setEnterTouchable(bool touchable) {
    if (m_pEnterBtn) m_pEnterBtn->setTouchEnable(touchable);
}

void CLoginPanel::setVersionLabel(const std::string& version) { setText(m_pVersion, version); }

namespace {
// Centred on the window above every panel widget of the screen.
void placeCentred(UIWidget* root, UIWidget* widget, int zOrder) {
    const CCSize window = windowSize();
    const CCSize size = widget->getContentSize();
    // Same centring arithmetic as the logo. The widget joins the root's tree, and removing it
    // later goes through removeFromParentAndCleanup.
    widget->setPosition(CCPoint((window.width - size.width) / 2, (window.height - size.height) / 2));
    widget->setWidgetZOrder(zOrder);
    root->addChild(widget);
}
}  // namespace

// Any earlier prompt is removed first, so at most one exists. The result is false, with
// m_pUpdateUi null, when there is no root or the prompt cannot be made.
bool CLoginPanel::showUpdatePrompt(const std::string& version, int bytes) {
    removeUpdatePrompt();
    if (!m_pRoot) return false;
    m_pUpdateUi = UpdateVersionUi::CreateOne();
    if (!m_pUpdateUi) return false;
    // kNoticeZOrder is one higher than kPromptZOrder, so the forced-update notice covers the
    // prompt.
    placeCentred(m_pRoot, m_pUpdateUi, kPromptZOrder);
    m_pUpdateUi->updateTargetVersionTx(version);
    m_pUpdateUi->updateSizeInfo(bytes);
    return true;
}

void CLoginPanel::removeUpdatePrompt() {
    if (!m_pUpdateUi) return;
    m_pUpdateUi->removeFromParentAndCleanup(true);
    // Nulling the pointer turns the setPrompt* methods into no-ops until a new prompt is shown.
    m_pUpdateUi = nullptr;
}

void CLoginPanel::setPromptVersion(const std::string& version) {
    if (m_pUpdateUi) m_pUpdateUi->updateTargetVersionTx(version);
}

void CLoginPanel::setPromptSize(int bytes) {
    if (m_pUpdateUi) m_pUpdateUi->updateSizeInfo(bytes);
}

void CLoginPanel::setPromptProgress(int percent) {
    if (m_pUpdateUi) m_pUpdateUi->updateProgress(percent);
}

void CLoginPanel::showForceUpdateNotice() {
    // The notice is only ever replaced here; otherwise it stays until the tree is destroyed and
    // forgetWidgets drops the pointer.
    if (m_pForceUi) {
        m_pForceUi->removeFromParentAndCleanup(true);
        m_pForceUi = nullptr;
    }
    if (!m_pRoot) return;
    m_pForceUi = UpdateInformationUi::CreateOne();
    if (m_pForceUi) placeCentred(m_pRoot, m_pForceUi, kNoticeZOrder);
}

void CLoginPanel::onClickOnEnterGameBtn(CCObject*) {
    CLoginMgr::GetInst()->EnterGame();
    // Stored only after EnterGame; the selection panel later reads this name to find and show the
    // last-server cell.
    settings()->setStringForKey(kLastServerNameKey, PlayerCore::getServerName());
}

void CLoginPanel::onClickOnSelectServer(CCObject*) { CLoginMgr::GetInst()->ShowSelectPanel(); }

// --- the server selection ------------------------------------------------------------------

const char* const CSelectServerPanel::kPanelName = "select_qu_panel_1";
const char* const CSelectServerPanel::kLayout = "panel/select_qu_panel_1.json";
const char* const CSelectServerPanel::kCellLayout = "panel/qu_panel_1.json";
const char* const CSelectServerPanel::kNewMark = "uires/ui_3rd/common/image/new.png";

// Taps on the surrounding background close the panel. Cells are added before the last-server cell
// so the last server's index is known, and scrolling to the top shows the highest ids first.
void CSelectServerPanel::Init() {
    if (UIWidget* around = findLayoutWidget<UIWidget>(m_pRoot, "select_bg_img", kLayout))
        around->addReleaseEvent(this, coco_releaseselector(CSelectServerPanel::_ChickOnCloseBtn));
    UIScrollView* list = findLayoutWidget<UIScrollView>(m_pRoot, "qu_sv", kLayout);
    if (list) {
        list->setClippingEnable(true);
        list->setDirection(SCROLLVIEW_DIR_VERTICAL);
    }
    int lastIndex = 0;
    addServerCells(list, &lastIndex);
    if (list) list->scrollToTop();
    addLastServerCell(lastIndex);
    GK_TOOLS::AdaptWindowForFullScreen(this, "select_bg_img", "select_img");
}

// Cells form a two-column grid: even indices go left, odd go right, and rows run down from y=188
// in steps of 80, so index 3 lands at (256, 108). lastIndex ends at the last index whose name
// matches, or keeps the caller's 0 when none does.
void CSelectServerPanel::addServerCells(UIWidget* list, int* lastIndex) {
    const std::string lastName = settings()->getStringForKey(kLastServerNameKey);
    const bool white = isWhiteListed();
    const std::vector<const serverMapStruct*> servers = serversByDescendingId();
    for (size_t i = 0; i < servers.size(); ++i) {
        const serverMapStruct& server = *servers[i];
        if (server.name == lastName) *lastIndex = static_cast<int>(i);
        // Without a list no cells are made, but the loop still runs so that the last server's
        // index is found.
        UIWidget* cell = list ? createWidgetByName(kCellLayout) : nullptr;
        if (!cell) continue;
        list->addChild(cell);
        cell->setPosition(CCPoint(256.f * (i % 2), 188.f - 80.f * (i / 2)));
        setText(dynamic_cast<UILabel*>(cell->getChildByName("qu_num_tx")), server.name);
        if (UIWidget* button = cell->getChildByName("qu_btn")) {
            button->setWidgetTag(static_cast<int>(i));
            button->addReleaseEvent(this, coco_releaseselector(CSelectServerPanel::_ChickSelectServerBtn));
        }
        if (applyStatus(cell, server.status, white, server.name)) answerTapsAsDown(cell);
    }
}

void CSelectServerPanel::addLastServerCell(int lastIndex) {
    const std::string lastName = settings()->getStringForKey(kLastServerNameKey);
    UIWidget* box = GetChilderByName("select_img");
    // The cell is shown only for a server entered before; a cell that
    // would join no tree is not made.
    if (lastName.empty() || !box) return;
    UIWidget* cell = createWidgetByName(kCellLayout);
    if (!cell) return;
    // The cell sits at a fixed place in the box, outside the scroll list. Its tag is lastIndex, so
    // a tap chooses the same server as the list cell with that index; when no listed name matched,
    // the tag is 0, the highest id.
    cell->setPosition(CCPoint(-246.f, 111.f));
    box->addChild(cell);
    if (UIWidget* button = cell->getChildByName("qu_btn")) {
        button->setWidgetTag(lastIndex);
        button->addReleaseEvent(this, coco_releaseselector(CSelectServerPanel::_ChickSelectServerBtn));
    }
    m_pLastName = dynamic_cast<UILabel*>(cell->getChildByName("qu_num_tx"));
    setText(m_pLastName, lastName);
    // The last server's cell knows no white list. A stored server that is
    // not listed has no status: its cell keeps the name it shows instead
    // of becoming a nameless "down" entry.
    const ServerMap& servers = CUserdata::GetInst()->GetServerMap();
    // The stored id defaults to 0 when none is saved; the status and the down name come from
    // PlayerCore, not from the listed entry.
    if (servers.count(settings()->getIntegerForKey(kServerIdKey, 0)) &&
        applyStatus(cell, PlayerCore::getServerStatus(), false, PlayerCore::getServerName()))
        answerTapsAsDown(cell);
}

// The greyed button of a down server takes no touch: the cell under it
// does, and says why nothing is chosen. The list stays open.
void CSelectServerPanel::answerTapsAsDown(UIWidget* cell) {
    // The cell takes the touch so that its own release event fires where the disabled button
    // ignores it.
    cell->setTouchEnable(true);
    cell->addReleaseEvent(this, coco_releaseselector(CSelectServerPanel::onClickDownServer));
}

void CSelectServerPanel::onClickDownServer(CCObject*) {
    GetToast()->show(getLocalStringValue("E_STR_SERVER_IS_DOWN"), GK_WHITE);
}

// The label belonged to the destroyed tree; nulling it makes the setText in the tap handler skip
// it.
void CSelectServerPanel::onPanelDestroyed(CCObject* sender) {
    IBasePanel::onPanelDestroyed(sender);
    m_pLastName = nullptr;
}

void CSelectServerPanel::_ChickOnCloseBtn(CCObject*) { CLoginMgr::GetInst()->HideSelectPanel(); }

void CSelectServerPanel::_ChickSelectServerBtn(CCObject* sender) {
    UIWidget* widget = dynamic_cast<UIWidget*>(sender);
    const std::vector<const serverMapStruct*> servers = serversByDescendingId();
    // A sender that is not a widget gives -1, and any out-of-range index chooses nothing. For
    // example, tag 2 with listed ids 9, 7, 4 chooses id 4: its host goes to CGlobalData and the
    // login manager, its id to "serverID", and its name to the last-server label.
    const int index = widget ? widget->getWidgetTag() : -1;
    if (index >= 0 && index < static_cast<int>(servers.size())) {
        const serverMapStruct& server = *servers[index];
        CGlobalData* global = CGlobalData::GetInst();
        global->m_strGameServer = server.host;
        global->m_nServerId = server.id;
        CLoginMgr::GetInst()->SetServerUrl(server.host);
        settings()->setIntegerForKey(kServerIdKey, server.id);
        setText(m_pLastName, server.name);
    }
    // Comes last on every tap, chosen or not, because the hide releases this panel.
    CLoginMgr::GetInst()->HideSelectPanel();
}

// --- the account-name panel ----------------------------------------------------------------

const char* const CInputNamePanel::kPanelName = "CInputNamePanel";
const char* const CInputNamePanel::kLayout = "panel/input_name_panel.json";

void CInputNamePanel::Init() {
    UIWidget* around = findLayoutWidget<UIWidget>(m_pRoot, "input_name_bg_img", kLayout);
    UIImageView* field = findLayoutWidget<UIImageView>(around, "name_bg_ico", kLayout);
    if (field) {
        field->setAnchorPoint(CCPoint(0.5f, 0.5f));
        // The layout's name image is swapped for a CCEditBox, which is then filled with the
        // account name stored under "userID". This panel is its delegate, although every delegate
        // callback is empty.
        m_pEditBox = UISvr::replaceUIImageViewByCCEditBox(field);
    }
    if (m_pEditBox) {
        m_pEditBox->setInputMode(kEditBoxInputModeEmailAddr);
        m_pEditBox->setReturnType(kKeyboardReturnTypeDone);
        m_pEditBox->setDelegate(this);
        m_pEditBox->setFontColor(ccWHITE);
        m_pEditBox->setFontSize(26);
        m_pEditBox->setHAlignment(kCCTextAlignmentLeft);
        m_pEditBox->setText(settings()->getStringForKey(kUserIdKey).c_str());
        m_pEditBox->setVisible(true);
    }
    if (UIButton* start = findLayoutWidget<UIButton>(around, "start_btn", kLayout)) {
        Snd::addSoundIdToButton(start, E_CHICK_EFFECT);
        start->addReleaseEvent(this, coco_releaseselector(CInputNamePanel::_OnClickStar));
    }
    GK_TOOLS::AdaptWindowForFullScreen(this, "input_name_bg_img", "input_name_bg_img");
}

void CInputNamePanel::onPanelDestroyed(CCObject* sender) {
    IBasePanel::onPanelDestroyed(sender);
    m_pEditBox = nullptr;
}

void CInputNamePanel::onKeyboardWillHide() { closeKeyboard(); }

void CInputNamePanel::_OnClickStar(CCObject*) {
    CLoginMgr* login = CLoginMgr::GetInst();
    // The text is empty without an edit box. The name is stored as the manager returns it rather
    // than as it was typed.
    login->setUsername(m_pEditBox ? m_pEditBox->getText() : "");
    settings()->setStringForKey(kUserIdKey, login->GetUsername());
    if (!CUserdata::GetInst()->GetServerList()) {
        // A failed server-list fetch leaves this panel open, so the name can be submitted again.
        GetMessageBox()->open(0, "server error!", nullptr, nullptr, nullptr);
        return;
    }
    login->showMainTainPanel();
    login->SetLoginInfo();
    // This panel is gone after the next call.
    login->HideInputNamePanel();
    // These steps run after this panel has been released and touch only the manager.
    login->afterGetServerList();
    login->checkDynamicUpdate();
}

// --- the manager's screens ---------------------------------------------------------------------

LoginPanels* LoginPanels::shared() {
    // Never destroyed: a handle that still holds its panel would close it
    // through the panel manager after the graphics state is gone.
    static LoginPanels* panels = new LoginPanels();
    return panels;
}

// A value outside the enum gives null, and show and hide then do nothing.
ISceneObject* LoginPanels::handleOf(Panel panel) {
    switch (panel) {
    case kLoginPanel: return &m_login;
    case kSelectServerPanel: return &m_select;
    case kInputNamePanel: return &m_name;
    }
    return nullptr;
}

void LoginPanels::show(Panel panel) {
    // Panels are always shown and hidden without animation.
    if (ISceneObject* handle = handleOf(panel)) handle->ShowUi(kPanelAnimNone);
}

void LoginPanels::hide(Panel panel) {
    if (ISceneObject* handle = handleOf(panel)) handle->HideUi(kPanelAnimNone, false);
}

LoginPanelLogic* LoginPanels::loginPanel() {
    // Null while the login screen is not built; before its Init runs, its logic() is null too.
    CLoginPanel* panel = m_login.getPanel();
    return panel ? panel->logic() : nullptr;
}
