/*
 * Supplies the built-in request services. Login values come from CGlobalData, the network type
 * from NetworkDetector and the clock from the device. Server time goes to CUserdata and login-day
 * checks to PlayerCore. Server errors and script handlers go through the script layer. The toast,
 * spinner, message box and badges only log a line. A single file-level pointer selects which
 * services are used. SetRequestServices installs a replacement, and null restores the default.
 */
#include "net/RequestServices.h"

#include <climits>

#include "CCLog.h"
#include "NetworkDetector.h"
#include "core/script/ScriptCall.h"
#include "core/script/ScriptEngine.h"
#include "core/util/DeviceClock.h"
#include "data/global/GlobalData.h"
#include "data/player/PlayerCore.h"
#include "data/user/Userdata.h"

USING_NS_CC;

namespace {

// Static object that lives for the whole program. s_current starts at it, so GetRequestServices
// never returns null.
RequestServices s_default;
RequestServices* s_current = &s_default;

// One line per stand-in call, so a missing service is visible in the log.
void standIn(const char* what) { CCLog("request services: %s (not connected yet)", what); }

}  // namespace

RequestServices* GetRequestServices() { return s_current; }

// Only the pointer is stored. The caller keeps ownership and must keep the object alive while it
// is installed.
void SetRequestServices(RequestServices* services) { s_current = services ? services : &s_default; }

int RequestServices::uid() { return CGlobalData::GetInst()->m_nUid; }

std::string RequestServices::openId() { return CGlobalData::GetInst()->m_strOpenId; }

std::string RequestServices::authKey() { return CGlobalData::GetInst()->m_strAuthKey; }

unsigned long long RequestServices::authTime() { return CGlobalData::GetInst()->m_uAuthTime; }

std::string RequestServices::feedbackUrl() { return CGlobalData::GetInst()->getFeedbackUrl(); }

int RequestServices::serverId() { return CGlobalData::GetInst()->m_nServerId; }

int RequestServices::networkType() { return NetworkDetector::detectNetworkType(); }

long long RequestServices::deviceTime() { return static_cast<long long>(DeviceTimeNow()); }

// A null text is logged as an empty string.
void RequestServices::showToast(const char* text, const ccColor3B& colour) {
    CCLog("request services: toast \"%s\" (%d,%d,%d) (not connected yet)", text ? text : "", colour.r, colour.g,
          colour.b);
}

void RequestServices::startLoading() { standIn("loading spinner on"); }

void RequestServices::stopLoading() { standIn("loading spinner off"); }

void RequestServices::openMessageBox(int mode, const char* text, CCObject*, SEL_MessageBoxOk, void*) {
    CCLog("request services: message box %d \"%s\" (not connected yet)", mode, text ? text : "");
}

void RequestServices::setGiftBadge(bool) { standIn("gift badge"); }

void RequestServices::setHookBadge(bool) { standIn("idle-reward badge"); }

void RequestServices::setSevenDaysBadge(bool) { standIn("seven-days badge"); }

void RequestServices::setDailyTaskBadge(bool) { standIn("daily-task badge"); }

// A value such as 3000000000 is logged and dropped rather than cut down by the int cast.
void RequestServices::setServerTime(long long seconds) {
    if (seconds > INT_MAX) {
        CCLog("server time %lld is beyond the clock's range; ignored", seconds);
        return;
    }
    CUserdata::GetInst()->setServerTime(static_cast<int>(seconds));
}

bool RequestServices::isLoginOutOfDate() { return PlayerCore::isLoginOutOfDate(); }

void RequestServices::markLoginDateDigital() { PlayerCore::markLoginDateDigital(); }

bool RequestServices::hasServerLoginDay() { return PlayerCore::hasServerLoginDay(); }

void RequestServices::showServerError(int code, const char* desc) {
    // Loads the module first so ErrorMsgPromptAPI is defined when it is called.
    requireScriptModule("ceremony/error_msg");
    executeVoidFunc("ErrorMsgPromptAPI", "ds", code, desc);
}

// The leading :: calls the global function of the same name; without it the call would reach this
// member and recurse.
void RequestServices::callScriptHandler(int handler, const std::string& text) { ::callScriptHandler(handler, text); }

void RequestServices::releaseScriptHandler(int handler) { ::releaseScriptHandler(handler); }
