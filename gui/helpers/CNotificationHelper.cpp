/*
 * Provides the logging default notice service, the replaceable pointer to the service in use, and
 * the helper that forwards script calls to whichever service is installed at the time of each
 * call. Nothing is scheduled until a platform service is installed.
 */
#include "helpers/CNotificationHelper.h"

#include "CCLog.h"

NS_CC_EXT_BEGIN

namespace {
UINoticeService g_defaultService;
// Starting at the default keeps uiGetNoticeService from ever returning null.
UINoticeService* g_service = &g_defaultService;
}  // namespace

void UINoticeService::registerNotificationByTitle(const std::string& title, const std::string& body, int time) {
    CCLog("notice service: \"%s\" / \"%s\" at %d not scheduled (no platform service installed)", title.c_str(),
          body.c_str(), time);
}

void UINoticeService::cancellAllNotifications() {
    CCLog("notice service: cancel all (no platform service installed)");
}

UINoticeService* uiGetNoticeService() { return g_service; }

// Passing null puts the logging default back.
void uiSetNoticeService(UINoticeService* service) { g_service = service ? service : &g_defaultService; }

CNotificationHelper* CNotificationHelper::sharedHelper() {
    static CNotificationHelper helper;
    return &helper;
}

void CNotificationHelper::registerNotification(int id, const char* title, const char* body, int time) {
    CC_UNUSED_PARAM(id);
    // Null texts become empty strings, because a std::string cannot be built from a null pointer.
    uiGetNoticeService()->registerNotificationByTitle(title ? title : "", body ? body : "", time);
}

void CNotificationHelper::cancelAllNotifications() { uiGetNoticeService()->cancellAllNotifications(); }

NS_CC_EXT_END
