/*
 * Steps a number in an edit box with minus and plus buttons, either once per press or repeatedly
 * while a button is held. A hold retains the buttons and the box, records the limit and the
 * starting value, and schedules _update every kStepSeconds. _update derives the value from the
 * total elapsed time rather than by counting calls. At the limit it writes the limit, disables the
 * button that points that way, and stops. The completion and both script handlers run after each
 * step and once more on stop, and clear then releases everything and drops the handlers.
 */
#include "helpers/CNumEditorAct.h"

#include "CCDirector.h"
#include "CCScheduler.h"

NS_CC_EXT_BEGIN

namespace {
CCScheduler* scheduler() { return CCDirector::sharedDirector()->getScheduler(); }
void enable(UIWidget* button) {
    if (button) button->active();
}
void disable(UIWidget* button) {
    if (button) button->disable();
}
}  // namespace

CNumEditorAct* CNumEditorAct::getInst() {
    // The singleton is created on the first call and never deleted.
    static CNumEditorAct* instance = new CNumEditorAct();
    return instance;
}

CNumEditorAct::~CNumEditorAct() { clear(); }

// --- one step ---------------------------------------------------------------------------------------

void CNumEditorAct::numAddOnce(UIWidget* minus, CCEditBox* box, UIWidget* plus, int max) {
    // The opposite button is enabled even when the value does not change.
    enable(minus);
    if (!box) return;
    const int v = box->getTextFromInt();
    // -1 is treated as an unreadable box. A value already at or above max is left alone.
    if (v == -1 || v >= max) return;
    box->setTextFromInt(v + 1);
    // With max 5, the value 4 becomes 5 and plus is disabled.
    if (v + 1 >= max) disable(plus);
}

void CNumEditorAct::numDecOnce(UIWidget* minus, CCEditBox* box, UIWidget* plus, int min) {
    enable(plus);
    if (!box) return;
    const int v = box->getTextFromInt();
    if (v == -1 || v <= min) return;
    box->setTextFromInt(v - 1);
    // With min 0, the value 1 becomes 0 and minus is disabled.
    if (v - 1 <= min) disable(minus);
}

// --- holding ----------------------------------------------------------------------------------------

void CNumEditorAct::hold(UIWidget* minus, CCEditBox* box, UIWidget* plus, int limit, int start) {
    // The new objects are retained before the old ones are released, so passing the same widgets
    // again never frees them in between.
    CC_SAFE_RETAIN(minus);
    CC_SAFE_RETAIN(box);
    CC_SAFE_RETAIN(plus);
    CC_SAFE_RELEASE(m_pMinus);
    CC_SAFE_RELEASE(m_pBox);
    CC_SAFE_RELEASE(m_pPlus);
    m_pMinus = minus;
    m_pBox = box;
    m_pPlus = plus;
    m_nLimit = limit;
    m_nStart = start;
}

void CNumEditorAct::numAdd(UIWidget* minus, CCEditBox* box, UIWidget* plus, int max, CCObject* target,
                           SEL_CallFunc selector) {
    startHold(kAdding, minus, box, plus, max, target, selector);
}

void CNumEditorAct::numDec(UIWidget* minus, CCEditBox* box, UIWidget* plus, int min, CCObject* target,
                           SEL_CallFunc selector) {
    startHold(kSubtracting, minus, box, plus, min, target, selector);
}

// Adding moves toward max with the plus button, away from it with minus;
// subtracting the other way round.
void CNumEditorAct::startHold(Mode mode, UIWidget* minus, CCEditBox* box, UIWidget* plus, int limit,
                              CCObject* target, SEL_CallFunc selector) {
    // Without a box or its text, nothing is held or scheduled.
    if (!box || !box->getText()) return;
    const int start = box->getTextFromInt();
    hold(minus, box, plus, limit, start);
    const bool adding = mode == kAdding;
    // When adding toward limit 10, start 3 schedules the steps; start 10 disables plus and clears
    // at once.
    if (adding ? start < limit : start > limit) {
        enable(adding ? minus : plus);
        m_nMode = mode;
        m_pTarget = target;
        m_pSelector = selector;
        scheduler()->scheduleSelector(schedule_selector(CNumEditorAct::_update), this, kStepSeconds, false);
    } else {
        disable(adding ? plus : minus);
        // clear releases what hold retained just above.
        clear();
    }
}

// Values are worked out in 64 bits, so a hold near the int range's end
// stops at the limit instead of wrapping.
void CNumEditorAct::_update(float dt) {
    // A cleared hold has no box, so a leftover tick only stops.
    if (!m_pBox || (m_nMode != kAdding && m_nMode != kSubtracting)) {
        stop();
        return;
    }
    m_fElapsed += dt;
    // With elapsed time equal to 3.5 step lengths, steps is 3. An adding hold from 7 then shows
    // 10.
    const long long steps = (long long)(m_fElapsed / kStepSeconds);
    const bool adding = m_nMode == kAdding;
    const long long v = (long long)m_nStart + (adding ? steps : -steps);
    // Inside the limit, every tick writes the value and runs the callbacks, even when the value
    // has not changed since the last tick.
    if (adding ? v < m_nLimit : v > m_nLimit) {
        m_pBox->setTextFromInt((int)v);
        callCompletion();
        return;
    }
    // Any value at or past the limit is clamped to the limit.
    m_pBox->setTextFromInt(m_nLimit);
    disable(adding ? m_pPlus : m_pMinus);
    stop();
}

// The completion, then the add and the subtract handlers, each when set.
void CNumEditorAct::callCompletion() {
    if (m_pTarget && m_pSelector) (m_pTarget->*m_pSelector)();
    // Both script handlers run whichever way the value moves.
    UIWidget::executeScriptHandler(m_nAddHandler);
    UIWidget::executeScriptHandler(m_nDecHandler);
}

void CNumEditorAct::stop() {
    retain();
    // The callbacks run once more at the limit, before clear drops them.
    callCompletion();
    clear();
    // The schedule is removed last, after everything has been released.
    scheduler()->unscheduleAllForTarget(this);
    release();
}

void CNumEditorAct::clear() {
    m_nMode = kIdle;
    m_fElapsed = 0.f;
    // Passing nulls to hold releases the three retained objects.
    hold(nullptr, nullptr, nullptr, 0, 0);
    m_pTarget = nullptr;
    m_pSelector = nullptr;
    // The script handlers are dropped too, so they have to be registered again for each hold.
    unregisterScriptNumAddHandler();
    unregisterScriptNumDecHandler();
}

// --- script handlers --------------------------------------------------------------------------------

void CNumEditorAct::registerScriptNumAddHandler(int handler) { UIWidget::replaceScriptHandler(m_nAddHandler, handler); }

// The previously stored handler is replaced by the new one.
void CNumEditorAct::registerScriptNumDecHandler(int handler) { UIWidget::replaceScriptHandler(m_nDecHandler, handler); }

void CNumEditorAct::unregisterScriptNumAddHandler() { UIWidget::releaseScriptHandler(m_nAddHandler); }

void CNumEditorAct::unregisterScriptNumDecHandler() { UIWidget::releaseScriptHandler(m_nDecHandler); }

NS_CC_EXT_END
