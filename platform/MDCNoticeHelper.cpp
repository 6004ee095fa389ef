/*
 * Keeps the scheduled notifications, a count of cancelled ones and the badge number in the
 * singleton, and routes every change through record, which logs the line and appends it to the
 * history; reset clears all four.
 */
#include "MDCNoticeHelper.h"

#include <climits>

#include "CCLog.h"
#include "DeviceClock.h"

const char* const MDCNoticeHelper::kAlertAction = "\xE7\xBB\xA7\xE7\xBB\xAD\xE9\x97\xAF\xE8\x8D\xA1";

MDCNoticeHelper* MDCNoticeHelper::sharedHelper() {
    static MDCNoticeHelper helper;
    return &helper;
}

void MDCNoticeHelper::record(const std::string& line) {
    cocos2d::CCLog("%s", line.c_str());
    m_history.push_back(line);
}

bool MDCNoticeHelper::registerNotificationByTitle(const std::string& title, const std::string& body, int time) {
    const double now = cocos2d::DeviceClock::wallNow();
    // A time equal to now is refused as well; the int time is compared against the fractional wall
    // clock.
    if ((double)time <= now) {
        record("+Notification: not registered, its time " + std::to_string(time) + " is not after now (" +
               std::to_string((long long)now) + ")");
        return false;
    }
    // Each notification gets the fixed action label and badge number 1.
    m_scheduled.push_back(LocalNotification{title, body, (double)time, kAlertAction, 1});
    record("+Notification: Register notification successfully +++ (at " + std::to_string(time) + ": " + body + ")");
    return true;
}

void MDCNoticeHelper::cancellAllNotifications() {
    m_cancelled += (int)m_scheduled.size();
    record("+Notification: cancelled " + std::to_string(m_scheduled.size()) + " notification(s)");
    m_scheduled.clear();
}

void MDCNoticeHelper::setApplicationIconBadgeNumber(int number) {
    m_badge = number < 0 ? 0 : number;
    record("+Notification: badge " + std::to_string(m_badge));
}

void MDCNoticeHelper::adjustApplicationIconBadgeNumber(int delta) {
    // Summed in long long so a delta near INT_MAX cannot overflow int; for example badge 0 with
    // delta -1 gives -1, clamped to 0.
    const long long moved = (long long)m_badge + delta;
    setApplicationIconBadgeNumber(moved > INT_MAX ? INT_MAX : (int)(moved < 0 ? 0 : moved));
}

void MDCNoticeHelper::reset() {
    m_scheduled.clear();
    m_cancelled = 0;
    m_badge = 0;
    m_history.clear();
}
