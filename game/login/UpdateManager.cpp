/*
 * Drives the resource updater for the login screen. UpdateProxy builds the AssetsManager on first
 * need and passes the updater's delegate events to the manager, which passes them on to the
 * progress listener when one is registered. Starting a download schedules a 0.3 s poll, puts up a
 * transparent layer at the top of the panels and turns touch off. When the proxy reports no
 * pending phase, the poll unschedules itself, removes the layer, stops the spinner, gives the
 * outcome to the finished handler and turns touch back on. A successful update purges four table
 * caches and reruns the startup script. The free functions reach the singleton, and
 * DescribeUpdateFailure turns a disk error into a text key and a playable flag.
 */
#include "login/UpdateManager.h"

#include <cerrno>
#include <utility>

#include "AppExit.h"
#include "CCDirector.h"
#include "CCLayer.h"
#include "CCLog.h"
#include "CCScheduler.h"
#include "core/script/ScriptEngine.h"
#include "data/GameDataMgr.h"
#include "data/GirlDb.h"
#include "data/battle/BattleDatabase.h"
#include "data/battle/EffectDatabase.h"
#include "data/player/PlayerData.h"
#include "helpers/CLoadingAction.h"
#include "panels/CUIManager.h"
#include "panels/UiMgr.h"

USING_NS_CC;
using cocos2d::extension::AssetsManager;

namespace {
// The singleton; null before the first GetInst and again after purgeInstance.
UpdateManager* s_manager = nullptr;

// A function-local static, so the handler outlives purges of the manager and can be set before any
// manager exists.
UpdateManager::FinishedHandler& finishedHandler() {
    static UpdateManager::FinishedHandler handler;
    return handler;
}
}  // namespace

// --- the proxy ----------------------------------------------------------------

UpdateProxy::~UpdateProxy() { delete m_manager; }

// Builds the updater once; every later call, including the version queries below, returns the same
// object.
AssetsManager* UpdateProxy::getAssetsManager() {
    if (m_manager) return m_manager;
    // A row value that ends in "\r\n" loses both characters before it becomes the updater's
    // address; characters inside the address are kept.
    std::string address = getResourceServerUri(1);
    while (!address.empty() && (address.back() == '\n' || address.back() == '\r')) address.pop_back();
    m_manager = new AssetsManager(address.c_str());
    // The delegate is set before any check or download, so every event from this updater comes
    // through this proxy.
    m_manager->setDelegate(this);
    m_manager->setConnectionTimeout(kConnectionTimeout);
    return m_manager;
}

bool UpdateProxy::checkVersionAsync() { return getAssetsManager()->checkUpdateAsync(); }

bool UpdateProxy::startUpdating() { return getAssetsManager()->processUpdate(cocos2d::extension::PackType::kResourcePack); }

// With no updater yet, this counts as finished, so a poll running then would end at once.
bool UpdateProxy::isFinished() const { return !m_manager || !m_manager->isProceeding(); }

// With no updater this reports failure, so a finished handler called then gets false.
bool UpdateProxy::isSuccess() const { return m_manager && m_manager->isUpdateSuccess(); }

std::string UpdateProxy::getVersionString() { return getAssetsManager()->getVersion(); }

std::string UpdateProxy::getBaseVersionString() { return getAssetsManager()->getBaseVersion(); }

void UpdateProxy::setVersionData(const char* json) { getAssetsManager()->setupVersionData(json); }

// The two fallbacks, 0 and true, lead DescribeUpdateFailure to "E_STR_PLEASE_RE_UPDATE" with
// playable false.
int UpdateProxy::diskError() const { return m_manager ? m_manager->getDiskError() : 0; }

bool UpdateProxy::isInstalledContentWhole() const { return !m_manager || m_manager->isInstalledContentWhole(); }

// Errors reach the player only through the poll: the download ends and isSuccess returns false.
void UpdateProxy::onError(AssetsManager::ErrorCode) {}

// m_listener is the owning manager, passed as this by its constructor, so these forwards always
// have a target.
void UpdateProxy::onProgress(int percent) { m_listener->onProgressRolling(percent); }

void UpdateProxy::onSuccess() { m_listener->onUpdateComplete(); }

void UpdateProxy::onVersionChecked(const std::string& version) { m_listener->onVersionGot(version); }

void UpdateProxy::onSizeChecked(int bytes) { m_listener->onSizeGot(bytes); }

void UpdateProxy::onCheckUpdateFinished(bool hasUpdate) { m_listener->onUpdateVersionChecked(hasUpdate); }

// --- the manager ----------------------------------------------------------------

UpdateManager* UpdateManager::GetInst() {
    // The teardown step is added each time a manager is created, including a new one after
    // purgeInstance.
    if (!s_manager) {
        s_manager = new UpdateManager();
        // The updater's transfers are stopped and its threads joined on the way out.
        AppExit::addTeardownStep("updater", [] { UpdateManager::purgeInstance(); });
    }
    return s_manager;
}

// Releases the new-time reference; the destructor then unschedules the poll and drops the layer,
// and the proxy's destructor deletes the updater.
void UpdateManager::purgeInstance() { CC_SAFE_RELEASE_NULL(s_manager); }

void UpdateManager::setFinishedHandler(FinishedHandler handler) { finishedHandler() = std::move(handler); }

// The poll is unscheduled first, so it cannot fire on a manager being destroyed.
UpdateManager::~UpdateManager() {
    CCDirector::sharedDirector()->getScheduler()->unscheduleAllForTarget(this);
    if (m_blockingLayer) {
        // The panel manager may be gone first on the way out.
        if (CUIManager* manager = CUIManager::existingInstance()) manager->RemoveCCLayer(m_blockingLayer);
        // Matches the retain in startSpinning.
        m_blockingLayer->release();
    }
}

bool UpdateManager::startCheckNewVersion() { return m_proxy.checkVersionAsync(); }

bool UpdateManager::isBaseOutOfDate() { return isGreaterThanMe(m_proxy.getBaseVersionString()); }

void UpdateManager::startUpdating(bool showSpinner, bool spinnerFlag) {
    // When the updater refuses, no poll, layer or spinner is started and the finished handler is
    // never called for this attempt.
    if (!m_proxy.startUpdating()) return;
    // Repeats every kPollInterval (0.3 s); the last argument, false, starts it unpaused.
    CCDirector::sharedDirector()->getScheduler()->scheduleSelector(schedule_selector(UpdateManager::onTickTac), this,
                                                                   kPollInterval, false);
    startSpinning(showSpinner, spinnerFlag);
}

// Any earlier layer is removed first, so at most one blocking layer exists at a time.
void UpdateManager::startSpinning(bool showSpinner, bool spinnerFlag) {
    if (m_blockingLayer) {
        CUIManager::GetInstance()->RemoveCCLayer(m_blockingLayer);
        CC_SAFE_RELEASE_NULL(m_blockingLayer);
    }
    // Alpha 0 makes the layer invisible; z order 9999999 puts it above the other panels.
    m_blockingLayer = CCLayerColor::create(ccc4(0, 0, 0, 0));
    m_blockingLayer->setZOrder(kBlockingLayerZOrder);
    CUIManager::GetInstance()->AddCCLayer(m_blockingLayer);
    // The manager's own reference keeps the layer alive until stopSpinning or the destructor
    // releases it.
    m_blockingLayer->retain();
    UiMgr::DisableTouch();
    // A second call while the spinner runs does not start it again, so the single stop in
    // stopSpinning balances it.
    if (showSpinner && !m_spinnerStarted) {
        m_spinnerStarted = true;
        cocos2d::extension::CLoadingAction::getInst()->playAction(spinnerFlag);
    }
}

void UpdateManager::onTickTac(float) {
    // Keeps polling until the proxy reports no pending phase.
    if (!m_proxy.isFinished()) return;
    CCDirector::sharedDirector()->getScheduler()->unscheduleSelector(schedule_selector(UpdateManager::onTickTac), this);
    stopSpinning();
}

// The finished handler runs after the layer and spinner are gone but before touch is turned back
// on.
void UpdateManager::stopSpinning() {
    if (m_blockingLayer) {
        CUIManager::GetInstance()->RemoveCCLayer(m_blockingLayer);
        CC_SAFE_RELEASE_NULL(m_blockingLayer);
    }
    if (m_spinnerStarted) {
        m_spinnerStarted = false;
        cocos2d::extension::CLoadingAction::getInst()->stopAction();
    }
    if (finishedHandler())
        finishedHandler()(m_proxy.isSuccess());
    else
        CCLog("update ended (%s); nothing shows it", m_proxy.isSuccess() ? "succeeded" : "failed");
    UiMgr::EnableTouch();
}

// Reached through the proxy's onSuccess, so it runs only after a successful download.
void UpdateManager::onUpdateComplete() {
    CCLog("Update completed.");
    // Each table reloads on its next use, from the search paths that now
    // find the deployed files first.
    CGameDataMgr::purge();
    GirlDb::purge();
    EffectDatabase::purge();
    BattleDatabase::purge();
    // The scripts start again after the caches are dropped, so startup code reads the tables
    // afresh.
    executeScriptChunk("redo_startup()");
}

void UpdateManager::onProgressRolling(int percent) {
    // Events that arrive before a listener is registered, or after it is unregistered, are
    // dropped.
    if (m_listener) m_listener->onProgress(percent);
}

void UpdateManager::onVersionGot(const std::string& version) {
    if (m_listener) m_listener->onVersionRead(version);
}

void UpdateManager::onSizeGot(int bytes) {
    if (m_listener) m_listener->onSizeRead(bytes);
}

void UpdateManager::onUpdateVersionChecked(bool hasUpdate) {
    if (m_listener) m_listener->onCheckVersionUpdateFinished(hasUpdate);
}

// --- the free functions -----------------------------------------------------------

bool StartCheckUpdateVersion() { return UpdateManager::GetInst()->startCheckNewVersion(); }

// Every free function goes through GetInst, so calling any of them creates the manager if none
// exists.
bool IsBaseOutOfDate() { return UpdateManager::GetInst()->isBaseOutOfDate(); }

void StartUpdatingVersionForNow(bool showSpinner, bool spinnerFlag) {
    UpdateManager::GetInst()->startUpdating(showSpinner, spinnerFlag);
}

void registerUpdateProgressDelegate(UpdateProgressDelegate* listener) {
    UpdateManager::GetInst()->registerProgressDelegate(listener);
}

void unregisterUpdateProgressDelegate() { UpdateManager::GetInst()->unregisterProgressDelegate(); }

// Asking for the version also builds the updater when it does not exist yet.
std::string getCurrentGameVersion() { return UpdateManager::GetInst()->proxy().getVersionString(); }

void SetVersionData(const char* json) { UpdateManager::GetInst()->proxy().setVersionData(json); }

// Disk error 0 always gives re-update with playable false, whatever installedWhole says; for
// example ENOSPC with installedWhole true gives {"E_STR_UPDATE_DISK_FULL", true}.
UpdateFailureNote DescribeUpdateFailure(int diskError, bool installedWhole) {
    switch (diskError) {
    case 0: return {"E_STR_PLEASE_RE_UPDATE", false};
    case ENOSPC:
    case EDQUOT:
    case EFBIG: return {"E_STR_UPDATE_DISK_FULL", installedWhole};
    case EACCES:
    case EPERM:
    case EROFS: return {"E_STR_UPDATE_FOLDER_READ_ONLY", installedWhole};
    default: return {"E_STR_PLEASE_RE_UPDATE", installedWhole};
    }
}

// Reads both inputs from the current updater; without one the result is {"E_STR_PLEASE_RE_UPDATE",
// false}.
UpdateFailureNote DescribeUpdateFailure() {
    UpdateProxy& proxy = UpdateManager::GetInst()->proxy();
    return DescribeUpdateFailure(proxy.diskError(), proxy.isInstalledContentWhole());
}
