// The two widgets of the update front end, children of the login screen:
// the update prompt (target version, download size, progress, and an OK
// button that starts the download without a spinner) and the forced-update
// notice (its OK ends the process through the program's exit path).
//
// Layouts: "panel/update_ver_panel.json" with "ok_btn", "update_tx",
// "target_version_tx" and "target_volume_tx"; "panel/update_info_panel.json"
// with "ok_btn". A widget missing from a layout leaves its part out (one
// log line).
//
// Ownership: CreateOne and create return the widget with its creation
// reference (widgets/UIWidget.h); the login screen adds it to its tree.
// Main thread only.
#pragma once

#include <string>

#include "widgets/UIPanel.h"

namespace cocos2d {
namespace extension {
class UILabel;
}
}  // namespace cocos2d

// The download size as the prompt shows it: above 1048576 bytes the
// megabyte text with the size in MB (one decimal in the sample texts),
// above 1024 the kilobyte text in KB, else the byte text with the count;
// at most 1023 characters.
std::string formatSizeInfo(int bytes);

class UpdateVersionUi : public cocos2d::extension::UIPanel {
public:
    static const char* const kLayout;

    // The prompt built from its layout with this class as its root; null
    // when the layout cannot be built.
    static UpdateVersionUi* CreateOne();
    static UpdateVersionUi* create();
    // Binds the layout's widgets: OK starts the download; progress "0%",
    // empty version, size "0.0 MB".
    void initFields();

    void updateProgress(int percent);
    void updateTargetVersionTx(const std::string& version);
    void updateSizeInfo(int bytes);
    void onClickUpdate(cocos2d::CCObject* sender);
    void releaseResoures() override;

private:
    cocos2d::extension::UILabel* m_pProgress = nullptr;   // borrowed from the tree
    cocos2d::extension::UILabel* m_pVersion = nullptr;
    cocos2d::extension::UILabel* m_pSize = nullptr;
};

class UpdateInformationUi : public cocos2d::extension::UIPanel {
public:
    static const char* const kLayout;

    static UpdateInformationUi* CreateOne();
    static UpdateInformationUi* create();
    // OK, when the layout has one, ends the process.
    void initFields();
    void onClickExit(cocos2d::CCObject* sender);
    void releaseResoures() override;
};
