/*
 * Sends the game's HTTP requests and routes their replies. Each manager has at most one foreground
 * request open at a time. Such a request carries a signed form body and, when feedback is on, a
 * network check and a spinner. A request refused while another is open is answered with a failure
 * reply on the next frame. A foreground reply is decoded from its outer JSON, where "resp" holds
 * Base64 zlib data. It is then checked for a day change and for session codes 2 and 4, used to
 * update the badges and server time, and passed to a C++ callback or a script handler. Background
 * requests are queued under their act and mod, and their id travels in the request's user data.
 */
#include "net/MessageMgr.h"

#include <zlib.h>

#include <climits>
#include <cstdint>
#include <cstring>

#include "AppExit.h"
#include "CCDirector.h"
#include "CCLog.h"
#include "CCScheduler.h"
#include "NetworkDetector.h"
#include "core/codec/Base64.h"
#include "core/codec/CCCrypto.h"
#include "core/codec/FormEncode.h"
#include "core/config/DeployConfig.h"
#include "core/json/CSJsonDictionary.h"
#include "core/script/ScriptCall.h"
#include "core/script/ScriptEngine.h"
#include "core/services/CityBadges.h"
#include "core/services/LoadingSpinner.h"
#include "core/services/MessageBox.h"
#include "core/services/Toast.h"
#include "core/util/DeviceTime.h"
#include "data/GKTools.h"
#include "data/GameDataMgr.h"
#include "data/global/GlobalData.h"
#include "data/player/PlayerCore.h"
#include "data/user/Userdata.h"
#include "net/Reply.h"

USING_NS_CC;
using cocos2d::extension::CCHttpClient;
using cocos2d::extension::CCHttpRequest;
using cocos2d::extension::CCHttpResponse;

namespace {

// The shared manager, made by GetInst with feedback on; managers from GetNewInst are never stored
// here.
CMessageMgr* s_pSharedMgr = nullptr;

// Connect limit of foreground requests; shared by every later request of
// the HTTP client.
const int kConnectTimeoutSeconds = 10;

// The login values every signed request carries.
CGlobalData* session() { return CGlobalData::GetInst(); }

// The server clock takes the reply's time; a time beyond its range is
// refused rather than cut.
void applyServerTime(long long seconds) {
    // For example, 3,000,000,000 exceeds 2,147,483,647, so it is logged and the clock keeps its
    // old value.
    if (seconds > INT_MAX) {
        CCLog("server time %lld is beyond the clock's range; ignored", seconds);
        return;
    }
    CUserdata::GetInst()->setServerTime(static_cast<int>(seconds));
}

// A reply with a code other than 0: the scripts' error prompt.
void showServerError(int code, const char* desc) {
    // The module is loaded before its function is called.
    requireScriptModule("ceremony/error_msg");
    executeVoidFunc("ErrorMsgPromptAPI", "ds", code, desc);
}

// Code -1 together with net_error 1, which IsNetError recognises; the caller deletes the result.
cs::CSJsonDictionary* newFailureReply() {
    auto* reply = new cs::CSJsonDictionary();
    reply->insertItem("code", -1);
    reply->insertItem(CMessageMgr::kNetErrorKey, 1);
    return reply;
}

std::string failureReplyText() {
    cs::CSJsonDictionary* reply = newFailureReply();
    std::string text = reply->getDescription();
    delete reply;
    return text;
}

std::string responseText(CCHttpResponse* response) {
    const std::vector<char>* data = response->getResponseData();
    // The bytes are copied as they are, zero bytes included, so parseWhole can reject them.
    return std::string(data->begin(), data->end());
}

// A parse of text that refuses embedded zero bytes: the parser would stop
// there and a cut reply would pass for a whole one.
void parseWhole(cs::CSJsonDictionary* dict, const std::string& text) {
    if (text.find('\0') != std::string::npos) {
        CCLog("reply holds a zero byte; treated as not JSON");
        return;
    }
    dict->initWithDescription(text.c_str());
}

}  // namespace

// The text shown when a reply has code 2.
const char* const CMessageMgr::kServerRestartedText = "服务器已重启，请退出重新启动游戏";
const char* const CMessageMgr::kNetErrorKey = "net_error";

// --- instances -------------------------------------------------------------

CMessageMgr* CMessageMgr::GetInst() {
    // The HTTP client's teardown is added only when the shared manager is first created.
    if (!s_pSharedMgr) {
        s_pSharedMgr = new CMessageMgr(true);
        // The HTTP client's worker is stopped and joined on the way out.
        AppExit::addTeardownStep("http client", [] { CCHttpClient::destroyInstance(); });
    }
    return s_pSharedMgr;
}

void CMessageMgr::purgeInstance() { CC_SAFE_RELEASE_NULL(s_pSharedMgr); }

// The caller owns the new manager; no teardown step is added for it.
CMessageMgr* CMessageMgr::GetNewInst(bool withFeedback) { return new CMessageMgr(withFeedback); }

CMessageMgr::CMessageMgr(bool withFeedback)
    : m_bUserFeedback(withFeedback), m_pReplyBuffer(new char[kReplyBufferSize]) {}

// Drops that were queued but not flushed still hold a retained target and a handler id, released
// here.
CMessageMgr::~CMessageMgr() {
    delete[] m_pReplyBuffer;
    // Handler ids die with their owner, so the scripts' functions are freed.
    releaseScriptHandler(m_nScriptHandler);
    releaseScriptHandler(m_nFeedbackHandler);
    for (auto& queue : m_background)
        for (BackgroundEntry& entry : queue.second) releaseScriptHandler(entry.handler);
    for (DroppedRequest& dropped : m_dropped) {
        CC_SAFE_RELEASE(dropped.target);
        releaseScriptHandler(dropped.handler);
    }
}

// --- signing and the form body ----------------------------------------------

std::string CMessageMgr::generateSignature(int stime) {
    // With uid 42 and stime 1000 the hashed text is the secret, then "|||42---1000"; the first 10
    // hex digits of its MD5 form the signature.
    std::string text = DeployConfig::requestSecret() + "|||" + std::to_string(session()->m_nUid) + "---" +
                       std::to_string(stime);
    return CCCrypto::MD5Hex(text).substr(0, 10);
}

// Text values are form-encoded and numbers written in decimal; sig and stime use the same stime,
// so the signature matches the time that is sent.
std::string CMessageMgr::buildPostBody(int seq, const std::string& act, const std::string& mod,
                                       const std::string& args, int stime) {
    CGlobalData* login = session();
    std::string body;
    body += "seq=" + std::to_string(seq);
    body += "&uid=" + std::to_string(login->m_nUid);
    body += "&openid=" + formEncode(login->m_strOpenId);
    body += "&act=" + formEncode(act);
    body += "&auth_key=" + formEncode(login->m_strAuthKey);
    body += "&auth_time=" + std::to_string(login->m_uAuthTime);
    body += "&mod=" + formEncode(mod);
    body += "&args=" + formEncode(args);
    body += "&sig=" + generateSignature(stime);
    body += "&stime=" + std::to_string(stime);
    return body;
}

// --- sending ---------------------------------------------------------------------

bool CMessageMgr::admitForeground(CCObject* target, SEL_MsgCallback callback, int handler) {
    // The busy check comes before the network check, so a request made while another is open is
    // dropped even when there is no network.
    if (!m_bIdle) {
        CCLog("request dropped: another request of this manager is open");
        dropForeground(target, callback, handler);
        return false;
    }
    if (m_bUserFeedback) {
        if (NetworkDetector::detectNetworkType() == NetworkDetector::kNone) {
            GetToast()->show(getLocalStringValue("E_STR_NET_ABNORMAL"), GK_RED);
            dropForeground(target, callback, handler);
            return false;
        }
        // The spinner starts only for an admitted request with feedback on, matching the stop in
        // the reply callbacks.
        GetLoadingSpinner()->start();
    }
    return true;
}

// The requester is told on the next frame, not from inside its own call, so
// code that runs after the request call sees the state it expects.
void CMessageMgr::dropForeground(CCObject* target, SEL_MsgCallback callback, int handler) {
    // With no handler and no complete target and callback pair there is nobody to tell, so nothing
    // is queued.
    if (!handler && !(target && callback)) return;
    // The target is kept alive until flushDroppedRequests calls it and releases it.
    CC_SAFE_RETAIN(target);
    m_dropped.push_back({target, callback, handler});
    CCScheduler* scheduler = CCDirector::sharedDirector()->getScheduler();
    // An interval of 0 runs the flush every frame, and it is scheduled only once however many
    // drops are queued.
    if (scheduler && !scheduler->isScheduled(schedule_selector(CMessageMgr::flushDroppedRequests), this))
        scheduler->scheduleSelector(schedule_selector(CMessageMgr::flushDroppedRequests), this, 0, false);
}

void CMessageMgr::flushDroppedRequests(float) {
    retain();   // unscheduling below may drop the scheduler's reference
    std::vector<DroppedRequest> dropped;
    // Swapping first means a callback that drops another request adds it to a fresh list, which
    // keeps the schedule alive through the empty check below.
    dropped.swap(m_dropped);
    for (DroppedRequest& request : dropped) {
        if (request.handler) {
            // Script handlers get the failure reply as JSON text and are then released; C++
            // targets get the dictionary itself.
            callScriptHandler(request.handler, failureReplyText());
            releaseScriptHandler(request.handler);
        } else {
            cs::CSJsonDictionary* reply = newFailureReply();
            (request.target->*request.callback)(reply);
            delete reply;
        }
        CC_SAFE_RELEASE(request.target);
    }
    if (m_dropped.empty()) {
        CCScheduler* scheduler = CCDirector::sharedDirector()->getScheduler();
        if (scheduler) scheduler->unscheduleSelector(schedule_selector(CMessageMgr::flushDroppedRequests), this);
    }
    release();
}

void CMessageMgr::releaseForegroundHandler() {
    // The slot is zeroed after release, so the same id is never called or released twice.
    releaseScriptHandler(m_nScriptHandler);
    m_nScriptHandler = 0;
}

void CMessageMgr::sendPost(const char* url, const std::string& act, const std::string& mod, const std::string& args,
                           int seq, cocos2d::extension::SEL_HttpResponse selector, const std::string& tag,
                           int entryId) {
    // The device clock in whole seconds; the same value is signed and sent.
    int stime = static_cast<int>(DeviceTimeNow());
    std::string body = buildPostBody(seq, act, mod, args, stime);
    auto* request = new CCHttpRequest();
    request->setUrl(url);
    request->setRequestType(CCHttpRequest::kHttpPost);
    request->setRequestData(body.data(), static_cast<unsigned int>(body.size()));
    request->setResponseCallback(this, selector);
    request->setTag(tag.c_str());
    // 0 marks a foreground request; background ids are read back from here in
    // OnBackgroundResponseCb.
    request->setUserData(reinterpret_cast<void*>(static_cast<intptr_t>(entryId)));
    // The reply limit equals the reply buffer's size.
    request->setResponseSizeLimit(kReplyBufferSize);
    CCHttpClient* client = CCHttpClient::getInstance();
    if (entryId == 0) client->setTimeoutForConnect(kConnectTimeoutSeconds);   // foreground only
    client->send(request);
    // Drops the reference that new gave this function.
    request->release();
}

void CMessageMgr::sendGet(const std::string& url, cocos2d::extension::SEL_HttpResponse selector) {
    auto* request = new CCHttpRequest();
    request->setUrl(url.c_str());
    request->setRequestType(CCHttpRequest::kHttpGet);
    request->setResponseCallback(this, selector);
    request->setResponseSizeLimit(kReplyBufferSize);
    CCHttpClient* client = CCHttpClient::getInstance();
    client->send(request);
    request->release();
}

void CMessageMgr::RequestPost(const char* url, const std::string& act, const std::string& mod,
                              const std::string& args, CCObject* target, SEL_MsgCallback callback) {
    // Admission comes first, so a dropped call leaves the open request's state untouched; the
    // sequence is pre-incremented, so the first request sends seq 1.
    if (!admitForeground(target, callback, 0)) return;
    releaseForegroundHandler();
    // A stored script handler from an earlier request is released before this one replaces it.
    sendPost(url, act, mod, args, ++m_nSequence, httpresponse_selector(CMessageMgr::OnResponseCb), "", 0);
    m_pTarget = target;
    m_pCallback = callback;
    m_bIdle = false;
}

void CMessageMgr::RequestPost2(const char* url, const std::string& act, const std::string& mod,
                               const std::string& args, int handler) {
    if (!admitForeground(nullptr, nullptr, handler)) return;
    releaseForegroundHandler();
    sendPost(url, act, mod, args, ++m_nSequence, httpresponse_selector(CMessageMgr::OnResponseCb), "", 0);
    m_pTarget = nullptr;
    m_pCallback = nullptr;
    // The handler id is owned from here on and is released after its call in deliverForeground.
    m_nScriptHandler = handler;
    m_bIdle = false;
}

// A null url is sent as an empty address; GET has no script handler, so any stored one is
// released.
void CMessageMgr::RequestGet(const char* url, CCObject* target, SEL_MsgCallback callback) {
    if (!admitForeground(target, callback, 0)) return;
    sendGet(url ? url : "", httpresponse_selector(CMessageMgr::OnResponseCb));
    m_pTarget = target;
    m_pCallback = callback;
    m_bIdle = false;
    releaseForegroundHandler();
}

// Act "get" with mod "mail" makes key "getmail"; there is no busy check and no spinner, seq is
// always 1, and entries are queued in the order they are sent.
void CMessageMgr::RequestPostBackground(const char* url, const std::string& act, const std::string& mod,
                                        const std::string& args, CCObject* target, SEL_MsgCallback callback) {
    const std::string key = act + mod;
    int id = m_nNextBackgroundId++;
    m_background[key].push_back({id, target, callback, 0});
    sendPost(url, act, mod, args, 1, httpresponse_selector(CMessageMgr::OnBackgroundResponseCb), key, id);
}

void CMessageMgr::RequestPostBackground2(const char* url, const std::string& act, const std::string& mod,
                                         const std::string& args, int handler) {
    const std::string key = act + mod;
    int id = m_nNextBackgroundId++;
    m_background[key].push_back({id, nullptr, nullptr, handler});
    sendPost(url, act, mod, args, 1, httpresponse_selector(CMessageMgr::OnBackgroundResponseCb), key, id);
}

// The content is Base64-encoded, wrapped in double quotes, then form-encoded; "hi" becomes "aGk="
// and then "\"aGk=\"" before form encoding.
void CMessageMgr::RequestGetFeedBackScriptHandler(const char* content, int handler) {
    // A dropped call leaves the open request's callback and handler alone.
    if (!admitForeground(nullptr, nullptr, handler)) return;
    CGlobalData* login = session();
    std::string text = content ? content : "";
    std::string quoted = "\"" + base64_encode(reinterpret_cast<const unsigned char*>(text.data()),
                                              static_cast<unsigned int>(text.size())) + "\"";
    std::string url = login->getFeedbackUrl() + "?sid=" + std::to_string(login->m_nServerId) +
                      "&openid=" + formEncode(login->m_strOpenId) + "&content=" + formEncode(quoted);
    sendGet(url, httpresponse_selector(CMessageMgr::OnFeedBackResponseCb));
    m_bIdle = false;
    releaseForegroundHandler();
    // A previous feedback handler is released before the new one is stored.
    releaseScriptHandler(m_nFeedbackHandler);
    m_nFeedbackHandler = handler;
    m_pTarget = nullptr;
    m_pCallback = nullptr;
}

// --- replies ---------------------------------------------------------------

cs::CSJsonDictionary* CMessageMgr::decodeResponse(const std::string& text) {
    // A reply without "resp" comes back as parsed; otherwise failures of Base64, uncompress or
    // empty output all give {"code": 1}; the caller deletes the result.
    auto* outer = new cs::CSJsonDictionary();
    parseWhole(outer, text);
    if (!outer->isKeyValidate("resp")) return outer;
    const char* resp = outer->getItemStringValue("resp");
    std::string packed = resp ? resp : "";
    delete outer;

    auto* reply = new cs::CSJsonDictionary();
    std::string compressed;
    if (!base64_decode_strict(packed, compressed)) {
        CCLog("reply \"resp\" is not Base64 text");
        CCLog("Uncompress failed.");
        reply->insertItem("code", 1);
        return reply;
    }
    // Goes in as the buffer's capacity and comes out as the byte count written; data that does not
    // fit makes uncompress fail and the reply becomes code 1.
    uLongf produced = m_uReplyBufferSize;
    int rc = uncompress(reinterpret_cast<Bytef*>(m_pReplyBuffer), &produced,
                        reinterpret_cast<const Bytef*>(compressed.data()), static_cast<uLong>(compressed.size()));
    if (rc != Z_OK) CCLog("Uncompress failed.");
    if (rc != Z_OK || produced == 0) {
        reply->insertItem("code", 1);
        return reply;
    }
    parseWhole(reply, std::string(m_pReplyBuffer, produced));
    return reply;
}

bool CMessageMgr::IsNetError(cs::CSJsonDictionary* reply) {
    // A missing key reads as 0, so only an explicit 1 counts.
    return reply && reply->getItemIntValue(kNetErrorKey, 0) == 1;
}

void CMessageMgr::applySessionReactions(cs::CSJsonDictionary* reply) {
    CityBadges* badges = GetCityBadges();
    // Each badge turns on only for an exact 1; a missing key reads as -1 and turns it off.
    badges->setGiftBadge(reply->getItemIntValue("have_gift", -1) == 1);
    badges->setHookBadge(reply->getItemIntValue("have_hung", -1) == 1);
    badges->setSevenDaysBadge(reply->getItemIntValue("finished_seven", -1) == 1);
    badges->setDailyTaskBadge(reply->getItemIntValue("finished_task", -1) == 1);
    // The server time is applied only when it is positive, so a missing key leaves the clock
    // alone.
    long long serverTime = reply->getItemInt64Value("serverTime", 0);
    if (serverTime > 0) applyServerTime(serverTime);
}

// The slot is emptied before the call: a handler that sends a new request
// from inside its call keeps the new id, and the called id is released once.
void CMessageMgr::deliverForeground(cs::CSJsonDictionary* reply) {
    // A script handler takes precedence over a C++ target when both are set.
    if (m_nScriptHandler) {
        int handler = m_nScriptHandler;
        m_nScriptHandler = 0;
        callScriptHandler(handler, reply->getDescription());
        releaseScriptHandler(handler);
    } else if (m_pTarget && m_pCallback) {
        (m_pTarget->*m_pCallback)(reply);
    }
}

void CMessageMgr::OnResponseCb(CCHttpClient*, CCHttpResponse* response) {
    MessageBox* box = GetMessageBox();
    // Idle and spinner are reset before any callback, so a callback can send the next request.
    m_bIdle = true;
    if (m_bUserFeedback) GetLoadingSpinner()->stop();

    // A transport failure still answers the requester, with the net-error reply, after the message
    // box is opened.
    if (!response->isSucceed()) {
        box->open(0, getLocalStringValue("E_STR_NET_ABNORMAL"), nullptr, nullptr, nullptr);
        cs::CSJsonDictionary* failure = newFailureReply();
        deliverForeground(failure);
        delete failure;
        return;
    }
    // The day check waits for a login day marked from a real server time
    // (the game-login reply): the day stored at start-up comes from a clock
    // still at 0.
    // A day change and session codes 2 and 4 never reach the requester: a
    // script handler waiting for this reply is let go at once.
    if (PlayerCore::hasServerLoginDay() && PlayerCore::isLoginOutOfDate()) {
        // The day is marked before the prompt opens; its OK ends the process.
        PlayerCore::markLoginDateDigital();
        releaseForegroundHandler();
        box->open(0, getLocalStringValue("E_STR_LOGIN_OUT_OF_DATE"), this,
                  (MessageBox::SEL_MessageBoxOk)(&CMessageMgr::onAccountOffLine), nullptr);
        return;
    }

    cs::CSJsonDictionary* reply = decodeResponse(responseText(response));
    // With code 2 the fixed text is shown and the requester gets nothing.
    const int code = replyCode(reply);
    if (code == 2) {
        releaseForegroundHandler();
        box->open(0, kServerRestartedText, nullptr, nullptr, nullptr);
        delete reply;
        return;
    }
    if (code == 4) {
        // Code 4 asks for a new login; as with the day change, OK ends the process.
        releaseForegroundHandler();
        box->open(0, getLocalStringValue("E_STR_NET_RELOGIN"), this,
                  (MessageBox::SEL_MessageBoxOk)(&CMessageMgr::onAccountOffLine), nullptr);
        delete reply;
        return;
    }
    // Other non-zero codes show the scripts' error prompt, but badges, time and delivery still go
    // ahead.
    if (code != 0) showServerError(code, reply->getItemStringValue("desc"));
    applySessionReactions(reply);
    deliverForeground(reply);
    delete reply;
}

// Prefers the entry with the sent id, else the oldest in the queue; with ids [3, 5], id 5 picks 5
// and id 9 picks 3.
bool CMessageMgr::takeBackgroundEntry(const std::string& key, int preferredId, BackgroundEntry& out) {
    auto found = m_background.find(key);
    if (found == m_background.end()) return false;
    std::deque<BackgroundEntry>& queue = found->second;
    auto pick = queue.begin();
    for (auto it = queue.begin(); it != queue.end(); ++it)
        if (it->id == preferredId) pick = it;
    out = *pick;
    queue.erase(pick);
    // Empty queues are erased, so a key present in the map always has at least one entry.
    if (queue.empty()) m_background.erase(found);
    return true;
}

void CMessageMgr::forgetBackgroundEntry(const std::string& key, int id) {
    auto found = m_background.find(key);
    if (found == m_background.end()) return;
    std::deque<BackgroundEntry>& queue = found->second;
    for (auto it = queue.begin(); it != queue.end(); ++it) {
        if (it->id != id) continue;
        // The script handler is released without being called; the requester is never answered.
        releaseScriptHandler(it->handler);
        queue.erase(it);
        break;
    }
    if (queue.empty()) m_background.erase(found);
}

void CMessageMgr::OnBackgroundResponseCb(CCHttpClient*, CCHttpResponse* response) {
    CCHttpRequest* request = response->getHttpRequest();
    const std::string sentKey = request->getTag();
    // Recovers the id that sendPost stored in the user data.
    const int id = static_cast<int>(reinterpret_cast<intptr_t>(request->getUserData()));
    if (!response->isSucceed()) {
        CCLog("BackgroundResponseCb failed.");
        // No reply will come for this entry; left queued it would take the
        // reply of a later request with the same act and mod.
        forgetBackgroundEntry(sentKey, id);
        return;
    }
    cs::CSJsonDictionary* reply = decodeResponse(responseText(response));
    const char* act = reply->getItemStringValue("act");
    const char* mod = reply->getItemStringValue("mod");
    if (!act || !mod) {
        CCLog("background reply without \"act\" and \"mod\" dropped");
        forgetBackgroundEntry(sentKey, id);
        delete reply;
        return;
    }
    BackgroundEntry entry;
    // The reply's own act and mod choose the queue, not the key that was sent.
    const bool taken = takeBackgroundEntry(std::string(act) + mod, id, entry);
    // A reply echoing another act or mod still answers this request: its
    // own entry would otherwise wait forever.
    if (!taken || entry.id != id) forgetBackgroundEntry(sentKey, id);
    if (taken) {
        if (entry.handler) {
            callScriptHandler(entry.handler, reply->getDescription());
            releaseScriptHandler(entry.handler);
        } else if (entry.target && entry.callback) {
            (entry.target->*entry.callback)(reply);
        }
    }
    delete reply;
}

void CMessageMgr::OnFeedBackResponseCb(CCHttpClient*, CCHttpResponse* response) {
    m_bIdle = true;
    // Feedback replies skip the day and session-code checks and the badge updates.
    if (m_bUserFeedback) GetLoadingSpinner()->stop();
    if (!response->isSucceed()) {
        CCLog("Feedback failed.");
        GetMessageBox()->open(0, getLocalStringValue("E_STR_NET_ABNORMAL"), nullptr, nullptr, nullptr);
        if (m_nFeedbackHandler) {
            int handler = m_nFeedbackHandler;
            m_nFeedbackHandler = 0;
            callScriptHandler(handler, failureReplyText());
            releaseScriptHandler(handler);
        }
        return;
    }
    cs::CSJsonDictionary* reply = decodeResponse(responseText(response));
    // The target and callback are those of the open foreground request;
    // RequestGetFeedBackScriptHandler clears them, so after its own call the feedback handler
    // receives the reply.
    if (m_pTarget && m_pCallback) {
        (m_pTarget->*m_pCallback)(reply);
    } else if (m_nFeedbackHandler) {
        int handler = m_nFeedbackHandler;
        m_nFeedbackHandler = 0;
        callScriptHandler(handler, reply->getDescription());
        releaseScriptHandler(handler);
    }
    delete reply;
}

// The OK action for the day-change and relogin prompts.
void CMessageMgr::onAccountOffLine(void*) { AppExit::exitGame(); }
