/*
 * Drives the login screen's update check and enter button through a borrowed LoginPanelView. It
 * listens to the updater from construction until detach; bringUpUpdateUiIfNecessary starts a check
 * and the spinner, the updater's callbacks fill in the version and size, and
 * onCheckVersionUpdateFinished stops the spinner and acts on outcomeOfCheck.
 */
#include "login/LoginPanelLogic.h"

#include "data/global/GlobalData.h"
#include "data/player/PlayerCore.h"
#include "helpers/CLoadingAction.h"

using cocos2d::extension::LoadingAct;

LoginPanelLogic::LoginPanelLogic(LoginPanelView* view) : m_view(view) {
    registerUpdateProgressDelegate(this);
    m_listening = true;
}

LoginPanelLogic::~LoginPanelLogic() { detach(); }

void LoginPanelLogic::detach() {
    // The delegate is cleared only while it is still this logic, so a listener registered later is
    // kept.
    if (m_listening && UpdateManager::GetInst()->progressDelegate() == this) unregisterUpdateProgressDelegate();
    m_listening = false;
    // A check still running must not keep the spinner's touch lock.
    if (m_spinning) {
        m_spinning = false;
        LoadingAct::Halt();
    }
}

void LoginPanelLogic::isMaintenance() {
    // Enter is open when the server status is above 0, or when m_nWhite is 1 even during
    // maintenance.
    const bool open = PlayerCore::getServerStatus() > 0 || CGlobalData::GetInst()->m_nWhite == 1;
    m_view->setEnterActive(open);
}

void LoginPanelLogic::checkDynamicUpdate() {
    // The flag is cleared before the check so reentry cannot start a second one.
    if (!m_pendingCheck) return;
    m_pendingCheck = false;
    bringUpUpdateUiIfNecessary(false);
}

void LoginPanelLogic::bringUpUpdateUiIfNecessary(bool prompt) {
    m_prompt = prompt;
    // The spinner starts only when a check actually began and none is spinning, so one Halt always
    // matches one Start.
    if (StartCheckUpdateVersion() && !m_spinning) {
        m_spinning = true;
        LoadingAct::Start(true);
    }
    m_view->setEnterTouchable(true);
}

void LoginPanelLogic::showUpdateUi(bool enterStaysOpen) {
    // The stored version and size are those reported by onVersionRead and onSizeRead.
    m_view->showUpdatePrompt(m_targetVersion, m_downloadSize);
    m_view->setEnterTouchable(enterStaysOpen);
}

void LoginPanelLogic::showForceUpdateUi() { m_view->showForceUpdateNotice(); }

void LoginPanelLogic::shutdownUpdateUi() {
    m_view->removeUpdatePrompt();
    updateVersionLabel();
}

void LoginPanelLogic::updateVersionLabel() { m_view->setVersionLabel(getCurrentGameVersion()); }

void LoginPanelLogic::onVersionRead(const std::string& version) {
    m_view->setPromptVersion(version);
    m_targetVersion = version;
}

void LoginPanelLogic::onSizeRead(int bytes) {
    m_view->setPromptSize(bytes);
    m_downloadSize = bytes;
}

void LoginPanelLogic::onProgress(int percent) { m_view->setPromptProgress(percent); }

void LoginPanelLogic::onCheckVersionUpdateFinished(bool hasUpdate) {
    // The spinner stops before the outcome is chosen, whatever it is.
    if (m_spinning) {
        m_spinning = false;
        LoadingAct::Halt();
    }
    updateVersionLabel();
    switch (outcomeOfCheck(IsBaseOutOfDate(), hasUpdate, m_prompt, m_downloadSize)) {
    case kForceUpdateNotice: showForceUpdateUi(); break;
    case kUpdatePrompt: showUpdateUi(); break;
    case kDownloadNow: StartUpdatingVersionForNow(true, false); break;
    case kNothing: break;
    }
}

LoginPanelLogic::CheckOutcome LoginPanelLogic::outcomeOfCheck(bool baseOutOfDate, bool hasUpdate, bool prompt,
                                                              int bytes) {
    if (baseOutOfDate) return kForceUpdateNotice;
    if (!hasUpdate) return kNothing;
    // 2,000,000 bytes without the prompt flag gives the prompt; 500,000 bytes downloads at once.
    return prompt || bytes >= kPromptThreshold ? kUpdatePrompt : kDownloadNow;
}
