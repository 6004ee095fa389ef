// The desktop's local notifications and application badge, kept in place
// of the phone's notification centre: a notification is scheduled for a
// time in the future (never for now or the past), cancelled all at once,
// and the badge is a number never below 0. Nothing fires the notifications
// here (the desktop has no notification centre to hand them to); they are
// kept, with every step logged and recorded, so tests and a curious
// player can read what the game asked for.
//
// Ownership: a process-wide singleton made on first use. Main thread only;
// "now" is the device clock's wall time.
#pragma once

#include <string>
#include <vector>

struct LocalNotification {
    std::string title;         // kept, not shown (as on the phone)
    std::string body;          // the alert text
    double fireTime = 0.0;     // seconds since 1970
    std::string alertAction;   // the action button's label
    int badgeNumber = 0;       // the badge the notification sets
};

class MDCNoticeHelper {
public:
    static const char* const kAlertAction;

    static MDCNoticeHelper* sharedHelper();

    // False, scheduling nothing, when `time` is not after now.
    bool registerNotificationByTitle(const std::string& title, const std::string& body, int time);
    void cancellAllNotifications();
    const std::vector<LocalNotification>& scheduled() const { return m_scheduled; }
    // Notifications cancelled so far.
    int cancelledCount() const { return m_cancelled; }

    int getApplicationIconBadgeNumber() const { return m_badge; }
    // Negative numbers are 0.
    void setApplicationIconBadgeNumber(int number);
    // The badge moved by delta (the life cycle lowers it by 1).
    void adjustApplicationIconBadgeNumber(int delta);

    // Every step, in order, as logged.
    const std::vector<std::string>& history() const { return m_history; }
    // Forgets everything (tests).
    void reset();

private:
    MDCNoticeHelper() = default;
    void record(const std::string& line);

    std::vector<LocalNotification> m_scheduled;
    int m_cancelled = 0;
    int m_badge = 0;
    std::vector<std::string> m_history;
};
