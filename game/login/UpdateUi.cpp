/*
 * Builds the update prompt and the forced-update notice from their layouts and binds their buttons
 * and labels. Each panel's initFields looks up its widgets by name. A lookup that fails leaves
 * that part unbound, and every later setter checks for it. The prompt's labels are filled from the
 * updater's events, with sizes formatted by formatSizeInfo. Its OK button starts the download,
 * while the notice's OK button ends the process.
 */
#include "login/UpdateUi.h"

#include "AppExit.h"
#include "core/util/SafeFormat.h"
#include "data/GameDataMgr.h"
#include "layout/LayoutWidget.h"
#include "layout/LayoutWidgets.h"
#include "login/UpdateManager.h"
#include "widgets/UILabel.h"

USING_NS_CC;
USING_NS_CC_EXT;

namespace {

// Any size text longer than this is cut to this many characters.
const size_t kMaxSizeText = 1023;

// The layouts' roots are panels, which the classes derive from.
template <class T>
T* buildFromLayout(const char* layout) {
    // initFields runs only on a built widget; a failed build returns null unchanged.
    T* widget = buildLayoutWidget<T>(layout);
    if (widget) widget->initFields();
    return widget;
}

}  // namespace

// The thresholds are strict: 2,500,000 bytes gives about 2.38 in the MB text, 2048 gives 2.0 in
// the KB text, and exactly 1024 still takes the byte text.
std::string formatSizeInfo(int bytes) {
    std::string text;
    if (bytes > 1048576) {
        text = SafeFormat(getLocalStringValue("E_STR_UPDATE_TARGET_VOLUME_MB"),
                          static_cast<double>(static_cast<float>(bytes) / 1024.f / 1024.f));
    } else if (bytes > 1024) {
        text = SafeFormat(getLocalStringValue("E_STR_UPDATE_TARGET_VOLUME_KB"),
                          static_cast<double>(static_cast<float>(bytes) / 1024.f));
    } else {
        text = SafeFormat(getLocalStringValue("E_STR_UPDATE_TARGET_VOLUME_BYTE"), bytes);
    }
    if (text.size() > kMaxSizeText) text.resize(kMaxSizeText);
    return text;
}

// --- the update prompt ------------------------------------------------------------

const char* const UpdateVersionUi::kLayout = "panel/update_ver_panel.json";

UpdateVersionUi* UpdateVersionUi::CreateOne() { return buildFromLayout<UpdateVersionUi>(kLayout); }

UpdateVersionUi* UpdateVersionUi::create() { return createLayoutWidget<UpdateVersionUi>(); }

// Labels not found stay null, which the update methods below check before writing.
void UpdateVersionUi::initFields() {
    if (UIWidget* ok = findLayoutWidget<UIWidget>(this, "ok_btn", kLayout))
        ok->addReleaseEvent(this, (SEL_ReleaseEvent)(&UpdateVersionUi::onClickUpdate));
    m_pProgress = findLayoutWidget<UILabel>(this, "update_tx", kLayout);
    m_pVersion = findLayoutWidget<UILabel>(this, "target_version_tx", kLayout);
    m_pSize = findLayoutWidget<UILabel>(this, "target_volume_tx", kLayout);
    if (m_pProgress) m_pProgress->setText("0%");
    if (m_pVersion) m_pVersion->setText("");
    if (m_pSize) m_pSize->setText("0.0 MB");
}

void UpdateVersionUi::updateProgress(int percent) {
    // For example, 42 shows as "42%".
    if (m_pProgress) m_pProgress->setText((std::to_string(percent) + "%").c_str());
}

void UpdateVersionUi::updateTargetVersionTx(const std::string& version) {
    if (m_pVersion) m_pVersion->setText(SafeFormat(getLocalStringValue("E_STR_UPDATE_TARGET_VERSION"), version).c_str());
}

void UpdateVersionUi::updateSizeInfo(int bytes) {
    if (m_pSize) m_pSize->setText(formatSizeInfo(bytes).c_str());
}

// Both flags are false, so the download shows neither the blocking layer's spinner nor the spinner
// flag.
void UpdateVersionUi::onClickUpdate(CCObject*) { StartUpdatingVersionForNow(false, false); }

// The label pointers are cleared before the panel releases its tree, so later updates after
// release write nothing.
void UpdateVersionUi::releaseResoures() {
    m_pProgress = m_pVersion = m_pSize = nullptr;
    UIPanel::releaseResoures();
}

// --- the forced-update notice ---------------------------------------------------------

const char* const UpdateInformationUi::kLayout = "panel/update_info_panel.json";

UpdateInformationUi* UpdateInformationUi::CreateOne() { return buildFromLayout<UpdateInformationUi>(kLayout); }

UpdateInformationUi* UpdateInformationUi::create() { return createLayoutWidget<UpdateInformationUi>(); }

void UpdateInformationUi::initFields() {
    if (UIWidget* ok = findLayoutWidget<UIWidget>(this, "ok_btn", kLayout))
        ok->addReleaseEvent(this, (SEL_ReleaseEvent)(&UpdateInformationUi::onClickExit));
}

void UpdateInformationUi::onClickExit(CCObject*) { AppExit::exitGame(); }

void UpdateInformationUi::releaseResoures() { UIPanel::releaseResoures(); }
