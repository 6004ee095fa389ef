// The update front end: the driver of the resource updater that the login
// screen uses. UpdateManager owns the updater's delegate (UpdateProxy),
// relays the updater's events to one progress listener (the login
// screen), blocks input while files download, polls for the end of the
// download and, after a successful update, drops the table caches and
// restarts the scripts ("redo_startup()").
//
// Event relay (main thread, through the updater's message pump):
//
// | updater event             | manager                    | progress listener              |
// |---------------------------|----------------------------|--------------------------------|
// | onError(code)             | -                          | -                              |
// | onProgress(p)             | onProgressRolling(p)       | onProgress(p)                  |
// | onSuccess()               | onUpdateComplete()         | -                              |
// | onVersionChecked(v)       | onVersionGot(v)            | onVersionRead(v)               |
// | onSizeChecked(n)          | onSizeGot(n)               | onSizeRead(n)                  |
// | onCheckUpdateFinished(r)  | onUpdateVersionChecked(r)  | onCheckVersionUpdateFinished(r)|
//
// Download states: idle -> downloading (blocking layer shown, touch off,
// spinner when asked, poll every 0.3 s) -> idle (layer removed, spinner
// stopped, the login manager told the outcome, touch on).
//
// Ownership: one manager for the process, made on first use; purgeInstance
// deletes it with its updater (whose transfers are stopped and joined),
// and the program's exit path does so. Listeners are not owned. Main
// thread only; the updater's threads never call in here.
#pragma once

#include <functional>
#include <string>

#include "CCObject.h"
#include "update/AssetsManager.h"

namespace cocos2d {
class CCLayerColor;
}

class UpdateOnLineEventDelegate {
public:
    virtual ~UpdateOnLineEventDelegate() = default;
    virtual void onUpdateComplete() = 0;
    virtual void onProgressRolling(int percent) = 0;
    virtual void onVersionGot(const std::string& version) = 0;
    virtual void onSizeGot(int bytes) = 0;
    virtual void onUpdateVersionChecked(bool hasUpdate) = 0;
};

// The login screen, as the updater's events reach it.
class UpdateProgressDelegate {
public:
    virtual ~UpdateProgressDelegate() = default;
    virtual void onVersionRead(const std::string& version) = 0;
    virtual void onSizeRead(int bytes) = 0;
    virtual void onProgress(int percent) = 0;
    // hasUpdate: the check found files to download.
    virtual void onCheckVersionUpdateFinished(bool hasUpdate) = 0;
};

class UpdateProxy : public cocos2d::extension::AssetsManagerDelegateProtocol {
public:
    explicit UpdateProxy(UpdateOnLineEventDelegate* listener) : m_listener(listener) {}
    ~UpdateProxy();
    UpdateProxy(const UpdateProxy&) = delete;
    UpdateProxy& operator=(const UpdateProxy&) = delete;

    // The updater, made on first need: its version file is the resource
    // address of platform row 1 (line ends at its end removed), the
    // connection limit 3 s, this proxy its delegate.
    cocos2d::extension::AssetsManager* getAssetsManager();
    // The updater when it was made, else null (made by nothing).
    cocos2d::extension::AssetsManager* madeAssetsManager() const { return m_manager; }
    bool checkVersionAsync();
    // The download phase with the resource pack type; false when refused.
    bool startUpdating();
    // True without an updater, else when no phase is pending.
    bool isFinished() const;
    bool isSuccess() const;
    std::string getVersionString();
    std::string getBaseVersionString();
    void setVersionData(const char* json);
    // The updater's disk error of its last download (0 without an updater).
    int diskError() const;
    // False only while a failed deployment is left half undone.
    bool isInstalledContentWhole() const;

    void onError(cocos2d::extension::AssetsManager::ErrorCode code) override;
    void onProgress(int percent) override;
    void onSuccess() override;
    void onVersionChecked(const std::string& version) override;
    void onSizeChecked(int bytes) override;
    void onCheckUpdateFinished(bool hasUpdate) override;

    static constexpr unsigned kConnectionTimeout = 3;

private:
    cocos2d::extension::AssetsManager* m_manager = nullptr;   // owned
    UpdateOnLineEventDelegate* m_listener;                     // not owned
};

class UpdateManager : public cocos2d::CCObject, public UpdateOnLineEventDelegate {
public:
    static UpdateManager* GetInst();
    // Deletes the manager and its updater; the next GetInst makes new ones.
    static void purgeInstance();

    bool startCheckNewVersion();
    // The updater's base version is newer than the program's ("1.0.00"),
    // by its first two numbers.
    bool isBaseOutOfDate();
    void startUpdating(bool showSpinner, bool spinnerFlag);
    void registerProgressDelegate(UpdateProgressDelegate* listener) { m_listener = listener; }
    void unregisterProgressDelegate() { m_listener = nullptr; }
    UpdateProgressDelegate* progressDelegate() const { return m_listener; }
    UpdateProxy& proxy() { return m_proxy; }

    // What the end of a download leads to (true: it succeeded); kept across
    // purges, set by the login services. Without one the end is logged.
    typedef std::function<void(bool succeeded)> FinishedHandler;
    static void setFinishedHandler(FinishedHandler handler);

    // The poll of a running download.
    void onTickTac(float dt);
    void startSpinning(bool showSpinner, bool spinnerFlag);
    void stopSpinning();
    // The input-blocking layer while a download runs, else null.
    cocos2d::CCLayerColor* blockingLayer() const { return m_blockingLayer; }

    void onUpdateComplete() override;
    void onProgressRolling(int percent) override;
    void onVersionGot(const std::string& version) override;
    void onSizeGot(int bytes) override;
    void onUpdateVersionChecked(bool hasUpdate) override;

    static constexpr float kPollInterval = 0.3f;
    static constexpr int kBlockingLayerZOrder = 9999999;

private:
    UpdateManager() : m_proxy(this) {}
    ~UpdateManager() override;

    cocos2d::CCLayerColor* m_blockingLayer = nullptr;   // retained
    UpdateProxy m_proxy;
    UpdateProgressDelegate* m_listener = nullptr;
    // This manager started the loading spinner and owes its stop (the
    // spinner's lock is counted: a stop it did not start would release
    // another holder's count).
    bool m_spinnerStarted = false;
};

// The free functions the login screen drives the updater with.
bool StartCheckUpdateVersion();
bool IsBaseOutOfDate();
void StartUpdatingVersionForNow(bool showSpinner, bool spinnerFlag);
void registerUpdateProgressDelegate(UpdateProgressDelegate* listener);
void unregisterUpdateProgressDelegate();
// "hash/version.dat" of the writable root, or "1.0.00".
std::string getCurrentGameVersion();
void SetVersionData(const char* json);

// How the last download failed, as the login screen tells the player:
//
// | disk error of the download    | text key                       | playable               |
// |-------------------------------|--------------------------------|------------------------|
// | none (network, a bad file)    | E_STR_PLEASE_RE_UPDATE         | no: the update is due  |
// | ENOSPC, EDQUOT, EFBIG         | E_STR_UPDATE_DISK_FULL         | when installed whole   |
// | EACCES, EPERM, EROFS          | E_STR_UPDATE_FOLDER_READ_ONLY  | when installed whole   |
// | any other                     | E_STR_PLEASE_RE_UPDATE         | when installed whole   |
//
// Playable: the installed content (built-in, or the last fully deployed
// update) is whole, and a retry cannot succeed until the player frees the
// disk or the folder, so entering the game must stay possible.
struct UpdateFailureNote {
    const char* textKey;
    bool playable;
};
UpdateFailureNote DescribeUpdateFailure();
// The same for a given disk error and state of the installed files.
UpdateFailureNote DescribeUpdateFailure(int diskError, bool installedWhole);
