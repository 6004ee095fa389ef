/*
 * Plugs two adapters into process-wide seams: a spinner whose start and stop drive the loading
 * action, and a notice service that forwards every call to the platform notice helper.
 * Uninstalling sets both seams to null.
 */
#include "app/UiServices.h"

#include "MDCNoticeHelper.h"
#include "core/services/LoadingSpinner.h"
#include "helpers/CLoadingAction.h"
#include "helpers/CNotificationHelper.h"

namespace {

class IndicatorSpinner : public LoadingSpinner {
public:
    void start() override { cocos2d::extension::LoadingAct::Start(true); }
    void stop() override { cocos2d::extension::LoadingAct::Halt(); }
};

class PlatformNotices : public cocos2d::extension::UINoticeService {
public:
    void registerNotificationByTitle(const std::string& title, const std::string& body, int time) override {
        MDCNoticeHelper::sharedHelper()->registerNotificationByTitle(title, body, time);
    }
    void cancellAllNotifications() override { MDCNoticeHelper::sharedHelper()->cancellAllNotifications(); }
};

}  // namespace

void InstallUiServices() {
    // These are function-local statics, so the pointers handed out stay valid for the process, and
    // a repeated install reuses the same two objects.
    static IndicatorSpinner spinner;
    static PlatformNotices notices;
    SetLoadingSpinner(&spinner);
    cocos2d::extension::uiSetNoticeService(&notices);
}

void UninstallUiServices() {
    SetLoadingSpinner(nullptr);
    cocos2d::extension::uiSetNoticeService(nullptr);
}
