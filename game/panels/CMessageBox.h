// The single modal message box: a text with OK, Cancel or both. OK closes
// the box and then calls what the opener gave (a member function of a
// target with its argument, or a script handler); Cancel only closes it.
//
// Every Open replaces the whole callback set: a box opened again while
// shown takes the new text, mode and callback (none when the new call gives
// none), so an OK on a plain notice never runs the callback of the question
// it replaced. A target is retained while it is stored; a script handler is
// released by OK (after it ran), by Cancel (without running), when it is
// replaced, and when the box is closed by Hide.
//
// Ownership: CMessageBox is a function-static facade holding one handle;
// the panel exists only while the box is shown (Open makes it, the hide
// deletes it). It is the message-box seam of the request layer once the
// start-up installs it (core/services/MessageBox.h).
// Threads: main thread only.
#pragma once

#include <string>

#include "core/services/MessageBox.h"
#include "panels/IBasePanel.h"
#include "panels/SceneObject.h"

namespace cocos2d {
namespace extension {
class UIButton;
class UITextArea;
}  // namespace extension
}  // namespace cocos2d

class CMsgBox : public IBasePanel {
public:
    static const char* const kPanelName;    // "CMsgBox"
    static const char* const kLayoutPath;   // "panel/messagebox_panel.json"
    enum Mode { kModeNone = -1, kModeOk = 0, kModeCancel = 1, kModeOkCancel = 2 };

    ~CMsgBox() override;
    const char* GetPanelName() override { return kPanelName; }
    const char* GetPanelResPath() override { return kLayoutPath; }
    void Init() override;

    // Text, mode and a native callback (none when target or function is null).
    void SetupWith(const char* text, int mode, cocos2d::CCObject* target, MessageBox::SEL_MessageBoxOk function,
                   void* argument);
    // Text, mode, the two stored texts and a script handler (0 for none).
    void SetupWithHandler(const char* text, int mode, int handler, const std::string& extra1,
                          const std::string& extra2);
    // The buttons of the mode and the text.
    void UpdateWithInputs();
    void _OnClickOK(cocos2d::CCObject* sender);
    void _OnClickCancel(cocos2d::CCObject* sender);

    int getMode() const { return m_nMode; }
    const std::string& getText() const { return m_strText; }
    cocos2d::extension::UIButton* getOkButton() { return m_pOkButton; }
    cocos2d::extension::UIButton* getCancelButton() { return m_pCancelButton; }

private:
    void setCallback(cocos2d::CCObject* target, MessageBox::SEL_MessageBoxOk function, void* argument);

    // Fields in declaration order.
    std::string m_strText;
    std::string m_strExtra1;
    std::string m_strExtra2;
    int m_nMode = kModeNone;
    cocos2d::CCObject* m_pTarget = nullptr;   // retained while stored
    MessageBox::SEL_MessageBoxOk m_pFunction = nullptr;
    void* m_pArgument = nullptr;
    int m_nScriptHandler = 0;
    cocos2d::extension::UIButton* m_pOkButton = nullptr;
    cocos2d::extension::UIButton* m_pCancelButton = nullptr;
    cocos2d::extension::UITextArea* m_pTextArea = nullptr;
    cocos2d::extension::UIWidget* m_pSecondText = nullptr;
};

class CMessageBox : public MessageBox {
public:
    static CMessageBox* GetInst();

    // Nothing for a mode other than 0, 1, 2 or a null text.
    void Open(int mode, const char* text, cocos2d::CCObject* target = nullptr,
              SEL_MessageBoxOk function = nullptr, void* argument = nullptr);
    // The same with a script handler run on OK; the handler id is the box's
    // (released also when nothing is shown).
    void Open2(int mode, const char* text, int handler, std::string extra1, std::string extra2);
    void Hide();
    // The request layer's seam.
    void open(int mode, const char* text, cocos2d::CCObject* target, SEL_MessageBoxOk onOk, void* arg) override;

    // The box while it is shown, or null.
    CMsgBox* getPanel() { return m_handle.getPanel(); }

private:
    CMessageBox() = default;
    // The panel to set up, null (and gone) when its layout cannot be built.
    CMsgBox* preparePanel();

    SceneObject<CMsgBox> m_handle;
};
