/*
 * Keeps keypad delegates in the order they were added and calls each of them for every key. While
 * a dispatch runs, adds and removes are queued in m_pending and replayed in order afterwards, so
 * the list never changes during the walk.
 */
#include "CCKeypadDelegate.h"

#include <algorithm>

NS_CC_BEGIN

void CCKeypadDispatcher::addDelegate(CCKeypadDelegate* delegate) {
    if (!delegate) return;
    // During a dispatch the change waits in the queue; applyPending replays it once the walk ends.
    if (m_bLocked) {
        m_pending.emplace_back(true, delegate);
        return;
    }
    // Adding a delegate that is already present does nothing.
    if (std::find(m_delegates.begin(), m_delegates.end(), delegate) == m_delegates.end()) {
        m_delegates.push_back(delegate);
    }
}

void CCKeypadDispatcher::removeDelegate(CCKeypadDelegate* delegate) {
    if (!delegate) return;
    if (m_bLocked) {
        m_pending.emplace_back(false, delegate);
        return;
    }
    m_delegates.erase(std::remove(m_delegates.begin(), m_delegates.end(), delegate), m_delegates.end());
}

void CCKeypadDispatcher::applyPending() {
    std::vector<std::pair<bool, CCKeypadDelegate*>> pending;
    // The queue is swapped out first, so the replay runs unlocked on the live list; order is kept,
    // so an add followed by a remove of one delegate leaves it out.
    pending.swap(m_pending);
    for (auto& change : pending) {
        if (change.first) {
            addDelegate(change.second);
        } else {
            removeDelegate(change.second);
        }
    }
}

bool CCKeypadDispatcher::dispatchKeypadMSG(ccKeypadMSGType msgType) {
    if (m_bLocked) return false;   // a key handler sending another key
    m_bLocked = true;
    // Delegates removed during the walk are skipped from then on.
    std::vector<CCKeypadDelegate*> snapshot = m_delegates;
    for (CCKeypadDelegate* delegate : snapshot) {
        // A removal queued earlier in this walk skips a delegate not yet called; delegates added
        // during the walk wait for the next key.
        bool removed = std::any_of(m_pending.begin(), m_pending.end(),
                                   [delegate](const auto& c) { return !c.first && c.second == delegate; });
        if (removed) continue;
        if (msgType == kTypeBackClicked) {
            delegate->keyBackClicked();
        } else if (msgType == kTypeMenuClicked) {
            delegate->keyMenuClicked();
        }
    }
    m_bLocked = false;
    applyPending();
    // True whenever the list was non-empty at the start, even if every delegate was skipped.
    return !snapshot.empty();
}

NS_CC_END
