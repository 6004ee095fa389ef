// Local notifications as scripts schedule them ("come back" reminders set
// when the game goes to the background, all cancelled when it becomes
// active). The helper hands them to the platform's notice service, a seam:
// the default only logs; the start-up installs the platform's store.
//
// Ownership: the helper is a singleton made on first use and destroyed at
// exit. An installed service is not owned and must outlive its
// installation. Main thread only.
#pragma once

#include <string>

#include "CCObject.h"
#include "ccMacros.h"

NS_CC_EXT_BEGIN

class UINoticeService {
public:
    virtual ~UINoticeService() = default;
    // One notification at `time` (seconds since 1970); a time not in the
    // future schedules nothing.
    virtual void registerNotificationByTitle(const std::string& title, const std::string& body, int time);
    virtual void cancellAllNotifications();
};

// The service in use; never null.
UINoticeService* uiGetNoticeService();
// Installs a service (not owned); null restores the logging default.
void uiSetNoticeService(UINoticeService* service);

class CNotificationHelper : public CCObject {
public:
    static CNotificationHelper* sharedHelper();
    // The id is not used; null texts are empty.
    void registerNotification(int id, const char* title, const char* body, int time);
    void cancelAllNotifications();
};

NS_CC_EXT_END
