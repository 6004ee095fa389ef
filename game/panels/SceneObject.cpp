/*
 * This file holds the out-of-line parts of the showable handles: the cleanup of a dying handle,
 * the creation of a script handle, and that handle's show and hide. The hide drops the handle's
 * panel pointer before passing the panel to the manager.
 */
#include "panels/SceneObject.h"

#include "panels/CUIManager.h"
#include "layout/JsonLoader.h"

// The handle leaves the manager's set whether or not it holds a panel. With no manager left, the
// panel's reference is just released.
void ReleaseHandlePanel(ISceneObject* handle, IBasePanel* panel) {
    CUIManager* manager = CUIManager::existingInstance();
    if (manager) manager->forgetObject(handle);
    if (!panel) return;
    if (manager)
        manager->HidePanelUi(panel, true, kPanelAnimNone, true);
    else
        panel->release();
}

SceneObjEx* SceneObjEx::createObj(const char* layoutPath, const char* panelName, bool reload, bool persistent,
                                  bool ordered) {
    if (reload && layoutPath) JsonLoader::sharedLoader()->eraseKey(layoutPath);
    return new SceneObjEx(BasePanelEx::create(layoutPath, panelName, ordered), persistent);
}

SceneObjEx::~SceneObjEx() {
    ReleaseHandlePanel(this, m_pPanel);
    m_pPanel = nullptr;
}

void SceneObjEx::ShowUi(int kind) {
    if (m_pPanel) OpenPanel(m_pPanel, kind);
}

void SceneObjEx::HideUi(int kind, bool keepTop) {
    if (!m_pPanel) return;
    // Clearing first means a later show, or the destructor, finds no panel and never touches the
    // one the manager now owns.
    BasePanelEx* panel = m_pPanel;
    m_pPanel = nullptr;
    ClosePanel(panel, kind, keepTop);
}

void SceneObjEx::distributeForceUpdate() {
    if (m_pPanel) m_pPanel->distributeForceUpdate();
}

const char* SceneObjEx::getName() { return m_pPanel ? m_pPanel->GetPanelName() : ""; }
