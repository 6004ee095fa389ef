/*
 * Wires the login road at start-up. Adapters send version data to the updater front end and panel
 * requests to the login manager, and the channel bridge becomes the role reporter. The sign-in and
 * download-finished handlers call into the login manager, the login panels are installed on it,
 * and the channel account service gets the deployment's account, channel tag and token function.
 * Uninstalling sets each seam back to null but leaves the account service configured.
 */
#include "login/LoginServices.h"

#include "ChannelAccountService.h"
#include "core/codec/CCCrypto.h"
#include "core/config/DeployConfig.h"
#include "core/services/RoleReport.h"
#include "core/services/LoginPanelOpener.h"
#include "core/services/VersionReport.h"
#include "login/LoginMgr.h"
#include "login/LoginPanels.h"
#include "login/SdkApi.h"
#include "login/UpdateManager.h"

namespace {

class UpdaterVersionReport : public VersionReport {
public:
    void setVersionData(const std::string& versionJson) override { SetVersionData(versionJson.c_str()); }
};

class ManagerLoginPanels : public LoginPanelOpener {
public:
    void showLoginPanel(bool autoConnect) override { CLoginMgr::GetInst()->showLoginPanel(autoConnect); }
    void showInputNamePanel() override { CLoginMgr::GetInst()->ShowInputNamePanel(); }
};

}  // namespace

std::string channelTokenFor(const std::string& userId) {
    // The same user id always gives the same token.
    return CCCrypto::MD5Hex(DeployConfig::requestSecret() + "|token|" + userId);
}

void InstallLoginHandlers() {
    SdkApi::Inst()->setSignedInHandler(
        [](const std::string& userId) { CLoginMgr::GetInst()->afterChannelSignIn(userId); });
    UpdateManager::setFinishedHandler([](bool succeeded) { CLoginMgr::GetInst()->checkUpdateUi(succeeded); });
}

void UninstallLoginHandlers() {
    SdkApi::Inst()->setSignedInHandler(nullptr);
    UpdateManager::setFinishedHandler(nullptr);
}

void InstallLoginServices() {
    // Function-local statics: the seams keep pointers to them, and they last for the process.
    static UpdaterVersionReport versions;
    static ManagerLoginPanels panels;
    SetVersionReport(&versions);
    SetRoleReport(SdkApi::Inst());
    SetLoginPanelOpener(&panels);
    InstallLoginHandlers();
    CLoginMgr::installScreens(LoginPanels::shared());
    ChannelAccountService::shared()->configure(DeployConfig::account(), DeployConfig::channelTag(), channelTokenFor);
}

void UninstallLoginServices() {
    SetVersionReport(nullptr);
    SetRoleReport(nullptr);
    SetLoginPanelOpener(nullptr);
    UninstallLoginHandlers();
    CLoginMgr::installScreens(nullptr);
}
