/*
 * Keeps, for each target node, the list of actions running on it and steps them each frame.
 * addAction creates a per-target element the first time a target gets an action, retains target
 * and action, and starts the action at once. update walks every element and its actions by index,
 * stepping each action of an unpaused target and stopping and removing those that report done.
 * Removal anywhere only clears a slot to null; compact later erases cleared slots, deletes
 * elements left empty and releases their targets. While update runs, m_bUpdating makes removals
 * leave compaction to the end of update, so the indices the loop holds stay valid.
 */
#include "CCActionManager.h"

#include <algorithm>

#include "CCAction.h"
#include "CCLog.h"
#include "CCNode.h"
#include "CCSet.h"

NS_CC_BEGIN

namespace {
// True if at least one slot is still set, so a vector holding only cleared slots counts as empty
// even though its size is not zero.
bool hasLiveAction(const std::vector<CCAction*>& actions) {
    return std::any_of(actions.begin(), actions.end(), [](CCAction* a) { return a != nullptr; });
}
}  // namespace

CCActionManager::CCActionManager() = default;

// removeAllActions skips compaction while m_bUpdating is set, so compact runs again here to make
// sure every element is deleted and every target released.
CCActionManager::~CCActionManager() {
    removeAllActions();
    compact();
}

// Linear search; the vector's size is returned as the not-found value, which find turns into
// nullptr.
size_t CCActionManager::indexOf(CCObject* target) const {
    for (size_t i = 0; i < m_targets.size(); ++i) {
        if (m_targets[i]->target == target) return i;
    }
    return m_targets.size();
}

CCActionManager::Element* CCActionManager::find(CCObject* target) {
    size_t i = indexOf(target);
    return i < m_targets.size() ? m_targets[i] : nullptr;
}

void CCActionManager::addAction(CCAction* action, CCNode* target, bool paused) {
    // Returns as well as asserting, so a null argument is a no-op in builds where the assert is
    // compiled out.
    CCAssert(action && target, "addAction: null action or target");
    if (!action || !target) return;
    Element* element = find(target);
    if (!element) {
        // A new element takes the caller's paused flag. For an existing element with live actions
        // the flag is left alone, so adding with paused false to a paused target does not resume
        // it.
        element = new Element{target, {}, paused};
        // One retain per element, not per action; compact gives it back when the element's last
        // action is gone.
        target->retain();
        m_targets.push_back(element);
    } else if (!hasLiveAction(element->actions)) {
        // Emptied during this update: it starts over.
        element->paused = paused;
    }
    // Matched by pointer: adding the same action twice leaves it retained once and does not
    // restart it.
    if (std::find(element->actions.begin(), element->actions.end(), action) != element->actions.end()) {
        CCLOG("CCActionManager: the action is already running on this target; ignored");
        return;
    }
    action->retain();
    element->actions.push_back(action);
    // Started right away, even when paused is true, so the action records its start state from the
    // target at add time.
    action->startWithTarget(target);
}

void CCActionManager::removeActionAt(Element& element, size_t index) {
    // An empty slot is a no-op, so removing the same action twice is harmless. The action's stop
    // is not called here; release may destroy it.
    CCAction* action = element.actions[index];
    if (!action) return;
    // Slots are cleared, not erased, so a running step's index stays valid.
    element.actions[index] = nullptr;
    action->release();
}

void CCActionManager::removeAllActions() {
    for (size_t i = 0; i < m_targets.size(); ++i) {
        Element* e = m_targets[i];
        for (size_t a = 0; a < e->actions.size(); ++a) removeActionAt(*e, a);
    }
    // During update the slots are only cleared; update's own compact call removes them.
    if (!m_bUpdating) compact();
}

void CCActionManager::removeAllActionsFromTarget(CCObject* target) {
    if (!target) return;
    if (Element* e = find(target)) {
        for (size_t a = 0; a < e->actions.size(); ++a) removeActionAt(*e, a);
    }
    if (!m_bUpdating) compact();
}

void CCActionManager::removeAction(CCAction* action) {
    if (!action) return;
    CCObject* target = action->getOriginalTarget();
    Element* e = find(target);
    if (!e) {
        CCLOG("CCActionManager: removeAction: target not found");
        return;
    }
    auto it = std::find(e->actions.begin(), e->actions.end(), action);
    if (it != e->actions.end()) removeActionAt(*e, static_cast<size_t>(it - e->actions.begin()));
    if (!m_bUpdating) compact();
}

void CCActionManager::removeActionByTag(unsigned int tag, CCObject* target) {
    Element* e = find(target);
    if (!e) return;
    for (size_t a = 0; a < e->actions.size(); ++a) {
        CCAction* action = e->actions[a];
        // The unsigned tag is cast to int to compare with getTag, so tag 3 matches an action whose
        // getTag() is 3.
        if (action && action->getTag() == static_cast<int>(tag)) {
            removeActionAt(*e, a);
            break;
        }
    }
    if (!m_bUpdating) compact();
}

CCAction* CCActionManager::getActionByTag(unsigned int tag, CCObject* target) {
    Element* e = find(target);
    if (!e) return nullptr;
    // Skips cleared slots and returns the first match without retaining it.
    for (CCAction* action : e->actions) {
        if (action && action->getTag() == static_cast<int>(tag)) return action;
    }
    return nullptr;
}

unsigned int CCActionManager::numberOfRunningActionsInTarget(CCObject* target) {
    Element* e = find(target);
    if (!e) return 0;
    // Cleared slots are not counted, so an action removed during the current update no longer
    // counts even before compaction.
    return static_cast<unsigned int>(
        std::count_if(e->actions.begin(), e->actions.end(), [](CCAction* a) { return a != nullptr; }));
}

void CCActionManager::pauseTarget(CCObject* target) {
    // A target with no element is ignored; its next addAction uses the paused flag given there.
    if (Element* e = find(target)) e->paused = true;
}

void CCActionManager::resumeTarget(CCObject* target) {
    if (Element* e = find(target)) e->paused = false;
}

CCSet* CCActionManager::pauseAllRunningActions() {
    CCSet* paused = CCSet::create();
    for (Element* e : m_targets) {
        // Targets already paused, or holding only cleared slots, are left out, so resuming the
        // returned set does not unpause targets paused before this call.
        if (e->paused || !hasLiveAction(e->actions)) continue;
        e->paused = true;
        paused->addObject(e->target);
    }
    return paused;
}

void CCActionManager::resumeTargets(CCSet* targets) {
    if (!targets) return;
    // Goes through resumeTarget, so a target whose element has since been compacted away is
    // ignored.
    for (CCObject* target : *targets) resumeTarget(target);
}

void CCActionManager::update(float dt) {
    if (m_bUpdating) return;   // a nested tick would step actions twice
    m_bUpdating = true;
    // By index: targets added meanwhile are appended and step this frame.
    for (size_t ei = 0; ei < m_targets.size(); ++ei) {
        Element* e = m_targets[ei];
        m_pCurrentTarget = e;
        // size() is re-read on each pass, so an action added to this target by a step is appended
        // and also steps this frame.
        for (size_t ai = 0; ai < e->actions.size(); ++ai) {
            // Checked before each action: a step that pauses its own target keeps the target's
            // remaining actions from stepping this frame.
            if (e->paused) break;
            CCAction* action = e->actions[ai];
            if (!action) continue;
            // The extra retain keeps the action alive through step, isDone and stop even if one of
            // them removes it and removeActionAt releases it.
            action->retain();
            action->step(dt);
            // Removed during its own step: not stopped again.
            if (e->actions[ai] == action && action->isDone()) {
                action->stop();
                // stop may itself remove the action, so the slot is checked again before the
                // second removal.
                if (e->actions[ai] == action) removeActionAt(*e, ai);
            }
            action->release();
        }
    }
    m_pCurrentTarget = nullptr;
    m_bUpdating = false;
    // Runs after m_bUpdating is cleared; this is where slots cleared during the loop are erased.
    compact();
}

void CCActionManager::compact() {
    std::vector<CCObject*> released;
    std::vector<Element*> kept;
    kept.reserve(m_targets.size());
    for (Element* e : m_targets) {
        // Erasing the cleared slots here is what changes the indices, which is why this is never
        // done while update is walking them.
        e->actions.erase(std::remove(e->actions.begin(), e->actions.end(), nullptr), e->actions.end());
        // The element's paused flag is dropped with it, so a pause set on a target does not
        // outlive that target's last action.
        if (e->actions.empty()) {
            released.push_back(e->target);
            delete e;
        } else {
            kept.push_back(e);
        }
    }
    // m_targets holds only the kept elements before any target is released.
    m_targets.swap(kept);
    // Last: a released target's destructor may call back in.
    for (CCObject* target : released) target->release();
}

NS_CC_END
