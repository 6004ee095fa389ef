/*
 * Drives timers, per-frame updates and script functions from one tick. Each frame, update runs
 * update targets in priority order, then selector timers grouped by target, then script entries.
 * While m_bUpdating is set, removals become marks, null timer slots or graveyard entries, and new
 * update targets wait in m_pendingUpdates, so no container a callback could reach is resized or
 * freed during the walk. purgeDeletedEntries settles all of this after the tick, or right away
 * when a call comes from outside one. Targets and timers are retained while scheduled and released
 * only in dropTimer or purgeDeletedEntries.
 */
#include "CCScheduler.h"

#include <algorithm>

#include "CCLog.h"
#include "CCScriptSupport.h"
#include "CCSet.h"

NS_CC_BEGIN

// --- CCTimer -------------------------------------------------------------------------

CCTimer* CCTimer::timerWithTarget(CCObject* target, SEL_SCHEDULE selector) {
    // Interval 0 means the timer fires on every tick after the first.
    return timerWithTarget(target, selector, 0.f);
}

CCTimer* CCTimer::timerWithTarget(CCObject* target, SEL_SCHEDULE selector, float seconds) {
    CCTimer* timer = new CCTimer();
    // The timer comes back autoreleased, so the caller must retain it to keep it.
    timer->initWithTarget(target, selector, seconds, kCCRepeatForever, 0.f);
    timer->autorelease();
    return timer;
}

CCTimer* CCTimer::timerWithScriptHandler(int handler, float seconds) {
    CCTimer* timer = new CCTimer();
    timer->initWithScriptHandler(handler, seconds);
    timer->autorelease();
    return timer;
}

bool CCTimer::initWithTarget(CCObject* target, SEL_SCHEDULE selector) {
    return initWithTarget(target, selector, 0.f, kCCRepeatForever, 0.f);
}

bool CCTimer::initWithTarget(CCObject* target, SEL_SCHEDULE selector, float seconds, unsigned int repeat,
                             float delay) {
    m_pTarget = target;
    m_pfnSelector = selector;
    // -1 makes the first update only start the clock.
    m_fElapsed = -1.f;
    m_fInterval = seconds;
    m_fDelay = delay;
    // A delay of 0 or less skips the delay phase entirely.
    m_bUseDelay = delay > 0.f;
    m_uRepeat = repeat;
    m_bRunForever = repeat == kCCRepeatForever;
    m_uTimesExecuted = 0;
    return true;
}

bool CCTimer::initWithScriptHandler(int handler, float seconds) {
    m_nScriptHandler = handler;
    m_fElapsed = -1.f;
    m_fInterval = seconds;
    // Script timers never count repeats, so isDone stays false.
    m_bRunForever = true;
    return true;
}

void CCTimer::fire(float elapsed) {
    // A timer carries a selector, a script handler or both, and each one set is called.
    if (m_pTarget && m_pfnSelector) (m_pTarget->*m_pfnSelector)(elapsed);
    if (m_nScriptHandler) {
        if (CCScriptEngineProtocol* engine = CCScriptEngineManager::sharedManager()->getScriptEngine()) {
            engine->executeSchedule(m_nScriptHandler, elapsed);
        }
    }
}

void CCTimer::update(float dt) {
    // The first tick's dt is dropped and the clock starts at zero.
    if (m_fElapsed < 0.f) {
        m_fElapsed = 0.f;
        m_uTimesExecuted = 0;
        return;
    }
    // A finished timer stays inert until the scheduler drops it.
    if (isDone()) return;
    m_fElapsed += dt;
    if (m_bUseDelay) {
        if (m_fElapsed < m_fDelay) return;
        // The delay's firing keeps what it overshot.
        const float elapsed = m_fElapsed;
        // Delay 0.5 ticked with dt 0.3: elapsed goes 0.3, then 0.6, fires with 0.6, and keeps 0.1
        // toward the first interval.
        m_fElapsed -= m_fDelay;
        m_bUseDelay = false;
        // This firing counts toward the repeats, so repeat 2 means the delay firing plus two
        // interval firings.
        ++m_uTimesExecuted;
        fire(elapsed);
        return;
    }
    if (m_fElapsed < m_fInterval) return;
    const float elapsed = m_fElapsed;
    // The overshoot is discarded: interval 1 with dt 0.4 fires with 1.2 on the third counted tick
    // and restarts from 0, so the timer fires at most once per update call.
    m_fElapsed = 0.f;
    // Once the count exceeds m_uRepeat, isDone turns true and tickTimerElement unschedules the
    // timer.
    if (!m_bRunForever) ++m_uTimesExecuted;
    fire(elapsed);
}

// --- CCSchedulerScriptHandlerEntry --------------------------------------------------------

CCSchedulerScriptHandlerEntry* CCSchedulerScriptHandlerEntry::create(int handler, float interval, bool paused,
                                                                     int entryId) {
    CCSchedulerScriptHandlerEntry* entry = new CCSchedulerScriptHandlerEntry();
    entry->m_nHandler = handler;
    entry->m_nEntryId = entryId;
    entry->m_bPaused = paused;
    // The entry owns this timer through new's reference, which the destructor releases.
    entry->m_pTimer = new CCTimer();
    entry->m_pTimer->initWithScriptHandler(handler, interval);
    entry->autorelease();
    return entry;
}

CCSchedulerScriptHandlerEntry::~CCSchedulerScriptHandlerEntry() {
    CC_SAFE_RELEASE(m_pTimer);
    // The handler id belongs to the script host; give it back.
    if (m_nHandler) {
        if (CCScriptEngineProtocol* engine = CCScriptEngineManager::sharedManager()->getScriptEngine()) {
            engine->removeScriptHandler(m_nHandler);
        }
    }
}

// --- CCScheduler -------------------------------------------------------------------------------

CCScheduler::CCScheduler() = default;

CCScheduler::~CCScheduler() {
    // kCCPrioritySystem is INT_MIN, so every update entry is marked, and with m_bUpdating false
    // the purge releases everything at once.
    unscheduleAll();
    for (CCSchedulerScriptHandlerEntry* entry : m_scriptEntries) entry->release();
    m_scriptEntries.clear();
}

// Searches m_pendingUpdates too, so a target scheduled during the current tick is found as well.
CCScheduler::UpdateEntry* CCScheduler::findUpdate(const CCObject* target) {
    for (UpdateEntry& e : m_updates) {
        if (e.target == target) return &e;
    }
    for (UpdateEntry& e : m_pendingUpdates) {
        if (e.target == target) return &e;
    }
    return nullptr;
}

CCScheduler::TimerElement* CCScheduler::findTimers(const CCObject* target) {
    for (TimerElement& e : m_timers) {
        if (e.target == target) return &e;
    }
    return nullptr;
}

// --- selectors -------------------------------------------------------------------------------

void CCScheduler::scheduleSelector(SEL_SCHEDULE selector, CCObject* target, float interval, bool paused) {
    scheduleSelector(selector, target, interval, kCCRepeatForever, 0.f, paused);
}

void CCScheduler::scheduleSelector(SEL_SCHEDULE selector, CCObject* target, float interval, unsigned int repeat,
                                   float delay, bool paused) {
    CCAssert(selector && target, "scheduleSelector: null selector or target");
    // In builds where CCAssert does nothing, null input returns here without scheduling.
    if (!selector || !target) return;
    TimerElement* element = findTimers(target);
    if (!element) {
        // The element keeps this reference until purgeDeletedEntries finds its timer list empty.
        target->retain();
        m_timers.push_back(TimerElement{target, {}, paused});
        element = &m_timers.back();
    } else if (std::none_of(element->timers.begin(), element->timers.end(), [](CCTimer* t) { return t; })) {
        // An element emptied during this tick starts over.
        element->paused = paused;
    }
    for (CCTimer* timer : element->timers) {
        // Slots are compared by selector only, so the new repeat and delay are ignored for a
        // selector already scheduled.
        if (timer && timer->getSelector() == selector) {
            CCLOG("CCScheduler: selector already scheduled; interval updated from %.4f to %.4f",
                  timer->getInterval(), interval);
            timer->setInterval(interval);
            return;
        }
    }
    // The vector owns new's reference and gives it up in dropTimer or the graveyard.
    CCTimer* timer = new CCTimer();
    timer->initWithTarget(target, selector, interval, repeat, delay);
    element->timers.push_back(timer);
}

void CCScheduler::dropTimer(TimerElement& element, size_t index) {
    CCTimer* timer = element.timers[index];
    if (!timer) return;
    if (m_bUpdating) {
        // The timer may be the one running right now: release it after the tick.
        element.timers[index] = nullptr;
        m_graveyard.push_back(timer);
        return;
    }
    element.timers.erase(element.timers.begin() + static_cast<std::ptrdiff_t>(index));
    timer->release();
}

void CCScheduler::unscheduleSelector(SEL_SCHEDULE selector, CCObject* target) {
    if (!selector || !target) return;
    TimerElement* element = findTimers(target);
    if (!element) return;
    for (size_t i = 0; i < element->timers.size(); ++i) {
        CCTimer* timer = element->timers[i];
        if (timer && timer->getSelector() == selector) {
            dropTimer(*element, i);
            // Only the first timer with that selector is dropped.
            break;
        }
    }
    // Outside a tick this releases the target right away if its element has no timers left.
    if (!m_bUpdating) purgeDeletedEntries();
}

bool CCScheduler::isScheduled(SEL_SCHEDULE selector, CCObject* target) {
    TimerElement* element = findTimers(target);
    if (!element) return false;
    // Null slots belong to timers already removed this tick, so they do not count as scheduled.
    return std::any_of(element->timers.begin(), element->timers.end(),
                       [selector](CCTimer* t) { return t && t->getSelector() == selector; });
}

unsigned int CCScheduler::timerCountForTarget(CCObject* target) {
    TimerElement* element = findTimers(target);
    if (!element) return 0;
    return static_cast<unsigned int>(std::count_if(element->timers.begin(), element->timers.end(),
                                                   [](CCTimer* t) { return t != nullptr; }));
}

// --- updates -----------------------------------------------------------------------------------

void CCScheduler::insertUpdate(const UpdateEntry& entry) {
    // After every entry of the same or lower priority: equal priorities
    // keep their order of arrival.
    auto at = std::upper_bound(m_updates.begin(), m_updates.end(), entry.priority,
                               [](int p, const UpdateEntry& e) { return p < e.priority; });
    // Priorities [-1, 0, 0, 5] with a new entry of 0 give an insertion index of 3, after both
    // existing zeros.
    m_updates.insert(at, entry);
}

void CCScheduler::scheduleUpdateForTarget(CCObject* target, int priority, bool paused) {
    if (!target) return;
    if (UpdateEntry* existing = findUpdate(target)) {
        // Unscheduled earlier in this tick: it stays.
        existing->markedForDeletion = false;
        return;
    }
    target->retain();
    UpdateEntry entry{target, priority, paused, false};
    // Inserting into m_updates mid-walk would shift the entries tickUpdates is indexing, so during
    // a tick the entry waits.
    if (m_bUpdating) {
        m_pendingUpdates.push_back(entry);
    } else {
        insertUpdate(entry);
    }
}

void CCScheduler::unscheduleUpdateForTarget(const CCObject* target) {
    if (!target) return;
    UpdateEntry* entry = findUpdate(target);
    if (!entry) return;
    // Only marked here; the target is released when purgeDeletedEntries erases the entry.
    entry->markedForDeletion = true;
    if (!m_bUpdating) purgeDeletedEntries();
}

// --- whole targets --------------------------------------------------------------------------

void CCScheduler::unscheduleAllForTarget(CCObject* target) {
    if (!target) return;
    if (TimerElement* element = findTimers(target)) {
        // Backwards, so an immediate erase in dropTimer does not shift the slots still to visit.
        for (size_t i = element->timers.size(); i-- > 0;) dropTimer(*element, i);
    }
    unscheduleUpdateForTarget(target);
    if (!m_bUpdating) purgeDeletedEntries();
}

void CCScheduler::unscheduleAll() { unscheduleAllWithMinPriority(kCCPrioritySystem); }

void CCScheduler::unscheduleAllWithMinPriority(int minPriority) {
    for (TimerElement& element : m_timers) {
        for (size_t i = element.timers.size(); i-- > 0;) dropTimer(element, i);
    }
    for (UpdateEntry& e : m_updates) {
        if (e.priority >= minPriority) e.markedForDeletion = true;
    }
    for (UpdateEntry& e : m_pendingUpdates) {
        if (e.priority >= minPriority) e.markedForDeletion = true;
    }
    // Script entries are marked whatever minPriority is.
    for (CCSchedulerScriptHandlerEntry* entry : m_scriptEntries) entry->markedForDeletion();
    if (!m_bUpdating) purgeDeletedEntries();
}

void CCScheduler::pauseTarget(CCObject* target) {
    if (TimerElement* element = findTimers(target)) element->paused = true;
    if (UpdateEntry* entry = findUpdate(target)) entry->paused = true;
}

void CCScheduler::resumeTarget(CCObject* target) {
    if (TimerElement* element = findTimers(target)) element->paused = false;
    if (UpdateEntry* entry = findUpdate(target)) entry->paused = false;
}

bool CCScheduler::isTargetPaused(CCObject* target) {
    // When a target has both, the timer element's flag is the one reported.
    if (TimerElement* element = findTimers(target)) return element->paused;
    if (UpdateEntry* entry = findUpdate(target)) return entry->paused;
    return false;
}

CCSet* CCScheduler::pauseAllTargets() { return pauseAllTargetsWithMinPriority(kCCPrioritySystem); }

CCSet* CCScheduler::pauseAllTargetsWithMinPriority(int minPriority) {
    CCSet* paused = CCSet::create();
    for (TimerElement& element : m_timers) {
        // Timer elements are paused whatever minPriority is, and m_pendingUpdates is left
        // untouched.
        element.paused = true;
        // The set is used to resume the targets later with resumeTargets.
        paused->addObject(element.target);
    }
    for (UpdateEntry& e : m_updates) {
        if (e.priority < minPriority) continue;
        e.paused = true;
        paused->addObject(e.target);
    }
    return paused;
}

void CCScheduler::resumeTargets(CCSet* targets) {
    if (!targets) return;
    for (CCObject* target : *targets) resumeTarget(target);
}

// --- script entries --------------------------------------------------------------------------

unsigned int CCScheduler::scheduleScriptFunc(unsigned int handler, float interval, bool paused) {
    CCSchedulerScriptHandlerEntry* entry =
        CCSchedulerScriptHandlerEntry::create(static_cast<int>(handler), interval, paused, ++m_uNextScriptEntryId);
    // create returns it autoreleased; this retain is the scheduler's reference, released in
    // purgeDeletedEntries.
    entry->retain();
    m_scriptEntries.push_back(entry);
    return static_cast<unsigned int>(entry->getEntryId());
}

void CCScheduler::unscheduleScriptEntry(unsigned int entryId) {
    for (CCSchedulerScriptHandlerEntry* entry : m_scriptEntries) {
        if (static_cast<unsigned int>(entry->getEntryId()) == entryId) {
            // Only the first entry with the id is marked; an unknown id changes nothing.
            entry->markedForDeletion();
            break;
        }
    }
    if (!m_bUpdating) purgeDeletedEntries();
}

unsigned int CCScheduler::scriptEntryCount() const {
    return static_cast<unsigned int>(std::count_if(m_scriptEntries.begin(), m_scriptEntries.end(),
                                                   [](CCSchedulerScriptHandlerEntry* e) {
                                                       // Entries marked during a tick are still stored
                                                       // until the purge but are not counted.
                                                       return !e->isMarkedForDeletion();
                                                   }));
}

// --- the tick ------------------------------------------------------------------------------------

void CCScheduler::update(float dt) {
    // A nested tick (a callback ticking the scheduler) would break the
    // deferred-removal bookkeeping; refuse it.
    if (m_bUpdating) {
        CCLOG("CCScheduler::update called from inside a scheduled callback; ignored");
        return;
    }
    m_bUpdating = true;
    // With a time scale of 0.5 a dt of 0.016 becomes 0.008 for every timer, update target and
    // script entry.
    if (m_fTimeScale != 1.f) dt *= m_fTimeScale;
    tickUpdates(dt);
    tickTimers(dt);
    tickScripts(dt);
    m_bUpdating = false;
    // Runs after m_bUpdating is cleared so dropped timers, empty elements, pending updates and
    // marked entries are all settled in one place.
    purgeDeletedEntries();
}

void CCScheduler::tickUpdates(float dt) {
    // By index: entries scheduled meanwhile wait in m_pendingUpdates, so
    // m_updates only changes its flags during the walk.
    for (size_t i = 0; i < m_updates.size(); ++i) {
        UpdateEntry& e = m_updates[i];
        // An entry unscheduled earlier in this tick is skipped even though it is still in the
        // vector.
        if (e.paused || e.markedForDeletion) continue;
        CCObject* target = e.target;
        target->update(dt);
    }
}

void CCScheduler::tickTimers(float dt) {
    // Elements added meanwhile are appended and tick in this frame too.
    for (size_t ei = 0; ei < m_timers.size(); ++ei) {
        // Elements are never erased during a tick, so ei keeps naming the same element.
        if (!m_timers[ei].paused) tickTimerElement(ei, dt);
    }
}

void CCScheduler::tickTimerElement(size_t ei, float dt) {
    // Re-read m_timers[ei] after each callback: callbacks may append
    // elements (reallocating the vector) or timers.
    for (size_t ti = 0; ti < m_timers[ei].timers.size(); ++ti) {
        // A callback may pause its own target, which stops the rest of this element's timers for
        // the frame.
        if (m_timers[ei].paused) return;
        CCTimer* timer = m_timers[ei].timers[ti];
        if (!timer) continue;
        // Keeps the timer alive across its own callback.
        timer->retain();
        timer->update(dt);
        // Still scheduled and finished its repeats: unschedule it.
        if (timer->isDone() && ti < m_timers[ei].timers.size() && m_timers[ei].timers[ti] == timer) {
            dropTimer(m_timers[ei], ti);
        }
        timer->release();
    }
}

void CCScheduler::tickScripts(float dt) {
    for (size_t i = 0; i < m_scriptEntries.size(); ++i) {
        CCSchedulerScriptHandlerEntry* entry = m_scriptEntries[i];
        // Entries marked during this tick are skipped; entries added by a callback are appended
        // and may tick this frame.
        if (entry->isPaused() || entry->isMarkedForDeletion()) continue;
        entry->retain();
        // The entry's timer calls the script engine's executeSchedule with the handler.
        entry->getTimer()->update(dt);
        entry->release();
    }
}

void CCScheduler::purgeDeletedEntries() {
    // Everything released here may run destructors that call back into the
    // scheduler; collect first, then release.
    std::vector<CCObject*> toRelease(m_graveyard.begin(), m_graveyard.end());
    m_graveyard.clear();
    for (size_t i = 0; i < m_timers.size();) {
        TimerElement& element = m_timers[i];
        auto& timers = element.timers;
        timers.erase(std::remove(timers.begin(), timers.end(), nullptr), timers.end());
        if (timers.empty()) {
            toRelease.push_back(element.target);
            m_timers.erase(m_timers.begin() + static_cast<std::ptrdiff_t>(i));
        } else {
            ++i;
        }
    }
    // Pending entries join before the deletion sweep, so one scheduled and then unscheduled in the
    // same tick is released here.
    for (const UpdateEntry& e : m_pendingUpdates) insertUpdate(e);
    m_pendingUpdates.clear();
    for (size_t i = 0; i < m_updates.size();) {
        if (m_updates[i].markedForDeletion) {
            toRelease.push_back(m_updates[i].target);
            m_updates.erase(m_updates.begin() + static_cast<std::ptrdiff_t>(i));
        } else {
            ++i;
        }
    }
    for (size_t i = 0; i < m_scriptEntries.size();) {
        if (m_scriptEntries[i]->isMarkedForDeletion()) {
            toRelease.push_back(m_scriptEntries[i]);
            m_scriptEntries.erase(m_scriptEntries.begin() + static_cast<std::ptrdiff_t>(i));
        } else {
            ++i;
        }
    }
    for (CCObject* o : toRelease) o->release();
}

NS_CC_END
