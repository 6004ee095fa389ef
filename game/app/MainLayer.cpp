/*
 * Holds the root layer that hosts the panels and carries the player from the login panel into the
 * game. Initialisation gives the panel manager a host layer, registers StartEnteringGame as the
 * login manager's enter callback and shows the login screens. Entering runs a chain of calls: a
 * GET to the login server built by formatLoginQueryUrl, then OnResponse, then a POST to the game
 * server with formatLoginArgs, then OnLoginResponse, which rebuilds the session's objects and user
 * data. Each step reads what the step before it stored in CGlobalData. didAccelerate forwards
 * accelerometer readings as a notification.
 */
#include "app/MainLayer.h"

#include <cstdio>
#include <memory>

#include "CCApplication.h"
#include "CCArray.h"
#include "CCLog.h"
#include "CCNotificationCenter.h"
#include "CCString.h"
#include "core/codec/FormEncode.h"
#include "core/json/CSJsonDictionary.h"
#include "core/services/MessageBox.h"
#include "core/util/WordFilter.h"
#include "data/GameDataMgr.h"
#include "data/global/GlobalData.h"
#include "data/object/GKObjectManager.h"
#include "data/player/PlayerCore.h"
#include "data/user/Userdata.h"
#include "login/LoginMgr.h"
#include "login/SdkApi.h"
#include "net/MessageMgr.h"
#include "net/Reply.h"
#include "news/NewsMgr.h"
#include "news/PathData.h"
#include "panels/CUIManager.h"

USING_NS_CC;

namespace {

// The one root layer. It keeps the reference that new gives it until purgeInstance releases it and
// sets it to null.
CMainLayer* s_mainLayer = nullptr;

const char* const kWordList = "data/Sensitivewords.txt";
const char* const kUserFlags =
    "{\"is_yellow_vip\":1,\"is_yellow_year_vip\":1,\"yellow_vip_level\":7,\"is_yellow_high_vip\":0}";

// Gives an empty string when the dictionary is null or has no text under the key, so a reply that
// lacks a field stores "" rather than a null pointer.
std::string textOf(const cs::CSJsonDictionary* dict, const char* key) {
    const char* text = dict ? dict->getItemStringValue(key) : nullptr;
    return text ? text : "";
}

}  // namespace

void GameLayer::keyBackClicked() { CCLayer::keyBackClicked(); }

void GameLayer::keyMenuClicked() { CCLayer::keyMenuClicked(); }

// --- creation --------------------------------------------------------------------

CMainLayer* CMainLayer::GetInstance() {
    // Built lazily. After purgeInstance, the next call builds and initialises a new layer, which
    // runs InitGame and shows the login panel again.
    if (s_mainLayer) return s_mainLayer;
    s_mainLayer = new CMainLayer();
    if (!s_mainLayer->init()) CCLog("the root layer did not initialise; the login screens may be missing");
    return s_mainLayer;
}

void CMainLayer::purgeInstance() { CC_SAFE_RELEASE_NULL(s_mainLayer); }

CMainLayer::~CMainLayer() { CC_SAFE_RELEASE(m_pHostLayer); }

bool CMainLayer::init() {
    if (!CCLayer::init()) return false;
    m_pHostLayer = CCLayer::create();
    // create autoreleases the host layer; this extra retain keeps it alive beside the parent's
    // reference until the destructor releases it.
    m_pHostLayer->retain();
    addChild(m_pHostLayer);
    InitGame();
    return true;
}

void CMainLayer::InitGame() {
    // The panel manager gets the host layer before the login panel is shown, and the enter
    // callback is registered before the player can press enter.
    CUIManager::GetInstance()->Init(m_pHostLayer, "");
    InitObject();
    CLoginMgr* login = CLoginMgr::GetInst();
    login->CallBackEnterGame(this, (CLoginMgr::SEL_EnterGame)(&CMainLayer::StartEnteringGame));
    login->showLoginPanel(false);
    SdkApi::Inst()->ShowLogin();
}

void CMainLayer::InitObject() {
    CGKObjectManager::GetInst()->CreateEmptyStacks();
    WordFilter::GetInstance()->Addfile(kWordList);
}

void CMainLayer::didAccelerate(CCAcceleration* acceleration) {
    if (!acceleration) return;
    // Sent in the order x, y, z, timestamp, each as %lf text (0.25 becomes "0.250000"), in one
    // array posted under "gravitysensor".
    const double values[4] = {acceleration->x, acceleration->y, acceleration->z, acceleration->timestamp};
    CCArray* texts = CCArray::create();
    for (double value : values) {
        char text[64];
        std::snprintf(text, sizeof text, "%lf", value);
        texts->addObject(CCString::create(text));
    }
    CCNotificationCenter::sharedNotificationCenter()->postNotification("gravitysensor", texts);
    texts->removeAllObjects();
}

// --- the request chain ---------------------------------------------------------------

void CMainLayer::StartEnteringGame() {
    CLoginMgr* login = CLoginMgr::GetInst();
    // An empty user name stops the chain here: the login bar is hidden so enter can be pressed
    // again, and no request is sent.
    if (!*login->GetUsername()) {
        login->hideLoginBar();
        GetMessageBox()->open(0, getLocalStringValue("E_STR_INPUT_NAME"), nullptr, nullptr, nullptr);
        return;
    }
    CGlobalData* global = CGlobalData::GetInst();
    global->m_strName = login->GetUsername();
    global->m_strLoginServer = login->GetServerUrl();
    RequestGlobalData();
    SdkApi::Inst()->sendUserDataToSdkServer("enterServer");
}

std::string CMainLayer::formatLoginQueryUrl() {
    const CGlobalData* global = CGlobalData::GetInst();
    // Each value is form-encoded; kUserFlags goes out as the fixed user parameter, and headpic is
    // left empty at the end.
    return global->m_strLoginServer + "?openkey=" + formEncode(global->m_strOpenKey) + "&act=login" +
           "&openid=" + formEncode(global->m_strOpenId) + "&user=" + formEncode(kUserFlags) +
           "&openkey_qq=" + formEncode(global->m_strOpenKeyQQ) + "&name=" + formEncode(global->m_strName) +
           "&friends=" + formEncode(global->m_strFriends) + "&headpic=";
}

void CMainLayer::RequestGlobalData() {
    CMessageMgr::GetInst()->RequestGet(formatLoginQueryUrl().c_str(), this, msgcallback_selector(CMainLayer::OnResponse));
}

std::string CMainLayer::formatLoginArgs() {
    const CGlobalData* global = CGlobalData::GetInst();
    CCApplication* app = CCApplication::sharedApplication();
    cs::CSJsonDictionary args;
    args.insertItem("headpic", global->m_strHeadPic.c_str());
    args.insertItem("name", global->m_strName.c_str());
    args.insertItem("system", app ? app->getOSVersion().c_str() : "");
    args.insertItem("device", app ? app->getDeviceId().c_str() : "");
    args.insertItem("platform", SdkApi::channelTag().c_str());
    // roll is added only when it is positive; without an application object, system and device are
    // sent as empty strings.
    if (global->m_nRoll > 0) args.insertItem("roll", global->m_nRoll);
    return args.getCompactDescription();
}

void CMainLayer::OnResponse(cs::CSJsonDictionary* reply) {
    // The request layer has shown the one message a failure gets; the bar
    // goes so that enter can be pressed again.
    if (!replyOk(reply)) {
        CLoginMgr::GetInst()->hideLoginBar();
        return;
    }
    cs::DictPtr data = replyData(reply);
    CGlobalData* global = CGlobalData::GetInst();
    global->m_strAuthKey = textOf(data.get(), "auth_key");
    // With no data, every field ends empty or 0, and the login POST is still sent to whatever game
    // server was read.
    global->m_uAuthTime = data ? data->getItemUInt64Value("auth_time", 0) : 0;
    global->m_strGameServer = textOf(data.get(), "game_server");
    global->m_nUid = data ? data->getItemIntValue("uid", 0) : 0;
    CMessageMgr::GetInst()->RequestPost(global->m_strGameServer.c_str(), "login", "user", formatLoginArgs(), this,
                                        msgcallback_selector(CMainLayer::OnLoginResponse));
}

void CMainLayer::OnLoginResponse(cs::CSJsonDictionary* reply) {
    CLoginMgr* login = CLoginMgr::GetInst();
    if (!replyOk(reply)) {
        login->hideLoginBar();
        // A dropped or failed transfer has had its message from the request layer.
        if (!CMessageMgr::IsNetError(reply))
            GetMessageBox()->open(0, getLocalStringValue("E_PASS_WORD_ERR"), nullptr, nullptr, nullptr);
        return;
    }
    PlayerCore::markLoginDateDigital();
    CPathData::GetInst()->Init();
    login->hideLoginPanel();
    CGKObjectManager* objects = CGKObjectManager::GetInst();
    // Objects and user data from any earlier session are cleared first. InitObject then rebuilds
    // the empty stacks and adds the word list again, and only after that is the self object with
    // id 0 created and the reply parsed.
    objects->ClearAllObject();
    CUserdata* user = CUserdata::GetInst();
    user->ReLoadClearData();
    InitObject();
    objects->CreateGKObject(0, OBJECT_TYPE_SELF);
    user->ParseJsonUserData(reply);
    // serverTime defaults to 0 when absent, and the 64-bit value is narrowed to int.
    user->setServerTime(static_cast<int>(reply->getItemInt64Value("serverTime", 0)));
    CNewsMgr::GetInst()->StartRequest();
}
