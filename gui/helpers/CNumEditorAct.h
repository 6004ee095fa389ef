// The number editor behind the plus and minus buttons of a numeric edit
// box: one step per tap, or a step every 0.1 s while a button is held.
//
// | state      | call / tick                     | what happens                                   |
// |------------|---------------------------------|------------------------------------------------|
// | idle (-1)  | numAdd, value < max             | minus enabled; adding; tick every 0.1 s         |
// | idle (-1)  | numAdd, value >= max            | plus disabled; stays idle                       |
// | adding (0) | tick, start + steps < max       | value shown; completion, add and dec handlers   |
// | adding (0) | tick, start + steps >= max      | max shown; plus disabled; stop                  |
// | subtr. (1) | numDec / ticks                  | the same downwards with min and the minus button|
// | any        | stop()                          | completion, add and dec handlers; idle; all     |
// |            |                                 | forgotten (handlers released); ticks end        |
//
// steps = (int)(held seconds / 0.1). The one-step calls read the box's
// integer (CCEditBox::getTextFromInt) and leave a box reading -1 alone.
//
// Ownership: a process-wide singleton. While a hold runs, the buttons and
// the box are retained (released when it ends); the completion target is
// not. Script handler ids are owned: released when replaced, unregistered,
// or when a hold ends. Main thread only; ticks come from the director's
// scheduler.
#pragma once

#include "CCEditBox.h"
#include "widgets/UIWidget.h"

NS_CC_EXT_BEGIN

class CNumEditorAct : public CCObject {
public:
    enum Mode { kIdle = -1, kAdding = 0, kSubtracting = 1 };
    static constexpr float kStepSeconds = 0.1f;

    static CNumEditorAct* getInst();
    ~CNumEditorAct() override;

    // Buttons may be null. The box's value + 1 up to max (- 1 down to min).
    void numAddOnce(UIWidget* minus, CCEditBox* box, UIWidget* plus, int max);
    void numDecOnce(UIWidget* minus, CCEditBox* box, UIWidget* plus, int min);
    // Start holding; nothing without a box.
    void numAdd(UIWidget* minus, CCEditBox* box, UIWidget* plus, int max, CCObject* target = nullptr,
                SEL_CallFunc selector = nullptr);
    void numDec(UIWidget* minus, CCEditBox* box, UIWidget* plus, int min, CCObject* target = nullptr,
                SEL_CallFunc selector = nullptr);
    void stop();

    void registerScriptNumAddHandler(int handler);
    void registerScriptNumDecHandler(int handler);
    void unregisterScriptNumAddHandler();
    void unregisterScriptNumDecHandler();

    int getMode() const { return m_nMode; }
    void _update(float dt);

private:
    CNumEditorAct() = default;
    void startHold(Mode mode, UIWidget* minus, CCEditBox* box, UIWidget* plus, int limit, CCObject* target,
                   SEL_CallFunc selector);
    // Remembers what a hold works on (retained).
    void hold(UIWidget* minus, CCEditBox* box, UIWidget* plus, int limit, int start);
    // Back to idle with nothing remembered (handler ids released).
    void clear();
    void callCompletion();

    int m_nMode = kIdle;
    float m_fElapsed = 0.f;
    UIWidget* m_pMinus = nullptr;
    UIWidget* m_pPlus = nullptr;
    CCEditBox* m_pBox = nullptr;
    int m_nLimit = 0;
    int m_nStart = 0;
    CCObject* m_pTarget = nullptr;
    SEL_CallFunc m_pSelector = nullptr;
    int m_nAddHandler = 0;
    int m_nDecHandler = 0;
};

NS_CC_EXT_END
