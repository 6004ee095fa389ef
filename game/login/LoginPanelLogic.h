// The login screen's decisions, apart from its widgets: whether the enter
// button may be used, the one automatic resource check per login screen,
// and what the end of a check leads to (the forced-update notice, the
// update prompt, or a download started at once). The login panel owns one
// and gives it its widgets through LoginPanelView; tests give it a
// recording view.
//
// What the end of a version check leads to (onCheckVersionUpdateFinished):
//
// | base version newer | files to fetch | prompt flag | size >= 1 MiB | result                          |
// |--------------------|----------------|-------------|---------------|---------------------------------|
// | yes                | any            | any         | any           | forced-update notice            |
// | no                 | no             | any         | any           | nothing                         |
// | no                 | yes            | yes         | any           | update prompt                   |
// | no                 | yes            | no          | yes           | update prompt                   |
// | no                 | yes            | no          | no            | download now, spinner at once   |
//
// In every case the loading spinner started with the check stops and the
// version label shows the installed version.
//
// Ownership: the view is borrowed and must outlive the logic. The logic
// registers itself as the updater's progress listener when made and
// unregisters when detached or destroyed. Main thread only.
#pragma once

#include <string>

#include "login/UpdateManager.h"

// The login screen's widgets, as the logic drives them.
class LoginPanelView {
public:
    virtual ~LoginPanelView() = default;
    // The server-name label.
    virtual void setServerName(const std::string& name) = 0;
    // The loading tip label.
    virtual void setTips(const std::string& text) = 0;
    // Progress group shown at 0 %, enter and server buttons hidden (and the
    // server button untouchable), an open update prompt removed, the panel
    // raised.
    virtual void showLoginBar() = 0;
    // The reverse.
    virtual void hideLoginBar() = 0;
    // Runs the bar and its percentage text to p in 0.15 s.
    virtual void setPercent(float p) = 0;
    // The bar's current percentage.
    virtual float getPercent() = 0;
    // active(false) / disable(false) of the enter button.
    virtual void setEnterActive(bool active) = 0;
    virtual void setEnterTouchable(bool touchable) = 0;
    // The version label's text.
    virtual void setVersionLabel(const std::string& version) = 0;
    // Replaces any open update prompt by a new one filled with the version
    // and the size; false when it could not be made.
    virtual bool showUpdatePrompt(const std::string& version, int bytes) = 0;
    // Removes the open update prompt, if any.
    virtual void removeUpdatePrompt() = 0;
    // The open prompt's fields; nothing when none is open.
    virtual void setPromptVersion(const std::string& version) = 0;
    virtual void setPromptSize(int bytes) = 0;
    virtual void setPromptProgress(int percent) = 0;
    // Replaces any open forced-update notice by a new one.
    virtual void showForceUpdateNotice() = 0;
};

class LoginPanelLogic : public UpdateProgressDelegate {
public:
    static constexpr int kPromptThreshold = 1048576;

    // What the end of a version check leads to (the table above).
    enum CheckOutcome { kNothing, kForceUpdateNotice, kUpdatePrompt, kDownloadNow };
    static CheckOutcome outcomeOfCheck(bool baseOutOfDate, bool hasUpdate, bool prompt, int bytes);

    explicit LoginPanelLogic(LoginPanelView* view);
    ~LoginPanelLogic() override;
    LoginPanelLogic(const LoginPanelLogic&) = delete;
    LoginPanelLogic& operator=(const LoginPanelLogic&) = delete;

    LoginPanelView* view() const { return m_view; }

    // Kept, read by nothing.
    void setAutoConnect(bool autoConnect) { m_autoConnect = autoConnect; }
    bool isAutoConnect() const { return m_autoConnect; }
    // Enter is active when the chosen server's status is above 0 or the
    // account is white-listed, else disabled.
    void isMaintenance();
    // The first call runs bringUpUpdateUiIfNecessary(false); later calls
    // do nothing.
    void checkDynamicUpdate();
    // Keeps the prompt flag and starts a check; the loading spinner runs
    // while it does. Enter becomes touchable in any case.
    void bringUpUpdateUiIfNecessary(bool prompt);
    // The update prompt with the kept version and size; enter untouchable
    // unless the player may enter with the installed content meanwhile.
    void showUpdateUi(bool enterStaysOpen = false);
    void showForceUpdateUi();
    // Removes the prompt and refreshes the version label.
    void shutdownUpdateUi();
    // The version label from the installed version.
    void updateVersionLabel();
    // Stops listening to the updater (the panel hides or dies).
    void detach();

    // UpdateProgressDelegate.
    void onVersionRead(const std::string& version) override;
    void onSizeRead(int bytes) override;
    void onProgress(int percent) override;
    void onCheckVersionUpdateFinished(bool hasUpdate) override;

    const std::string& targetVersion() const { return m_targetVersion; }
    int downloadSize() const { return m_downloadSize; }
    bool promptFlag() const { return m_prompt; }
    bool isCheckPending() const { return m_pendingCheck; }

private:
    LoginPanelView* m_view;
    bool m_autoConnect = false;
    bool m_pendingCheck = true;
    std::string m_targetVersion;
    int m_downloadSize = 0;
    bool m_prompt = false;
    // The spinner runs for a check this logic started, and is stopped once.
    bool m_spinning = false;
    bool m_listening = false;
};
