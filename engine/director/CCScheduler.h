// Timers and per-frame updates. The director ticks the scheduler once a
// frame with the frame's dt (times timeScale). A timer whose interval has
// elapsed fires once with the accumulated time and starts over, so it fires
// at most once a frame. Update targets run by priority (lower first).
// Scheduling or unscheduling from inside a callback, including a callback
// unscheduling itself, is safe: removals during a tick are deferred.
// Main thread only.
#pragma once

#include <climits>
#include <map>
#include <vector>

#include "CCObject.h"

NS_CC_BEGIN

class CCScheduler;
class CCSet;

enum {
    kCCPrioritySystem = INT_MIN,
    kCCPriorityNonSystemMin = kCCPrioritySystem + 1,
};

// One selector timer, or one script timer when the selector is null.
class CCTimer : public CCObject {
public:
    CCTimer() = default;
    static CCTimer* timerWithTarget(CCObject* target, SEL_SCHEDULE selector);
    static CCTimer* timerWithTarget(CCObject* target, SEL_SCHEDULE selector, float seconds);
    static CCTimer* timerWithScriptHandler(int handler, float seconds);
    bool initWithTarget(CCObject* target, SEL_SCHEDULE selector);
    // repeat kCCRepeatForever = endless; otherwise fires repeat + 1 times.
    bool initWithTarget(CCObject* target, SEL_SCHEDULE selector, float seconds, unsigned int repeat, float delay);
    bool initWithScriptHandler(int handler, float seconds);

    float getInterval() const { return m_fInterval; }
    void setInterval(float interval) { m_fInterval = interval; }
    SEL_SCHEDULE getSelector() const { return m_pfnSelector; }
    int getScriptHandler() const { return m_nScriptHandler; }
    CCObject* getTarget() const { return m_pTarget; }
    // Called by the scheduler every tick with that tick's dt. The first
    // tick only starts the clock (its dt is not counted), as the engine
    // has always done.
    void update(float dt) override;
    // A timer with a repeat count that has fired repeat + 1 times.
    bool isDone() const { return !m_bRunForever && m_uTimesExecuted > m_uRepeat; }

private:
    void fire(float elapsed);

    CCObject* m_pTarget = nullptr;   // not retained: the scheduler's element holds it
    float m_fElapsed = -1.f;         // -1: first tick not seen yet
    bool m_bRunForever = true;
    bool m_bUseDelay = false;
    unsigned int m_uTimesExecuted = 0;
    unsigned int m_uRepeat = 0;
    float m_fDelay = 0.f;
    float m_fInterval = 0.f;
    SEL_SCHEDULE m_pfnSelector = nullptr;
    int m_nScriptHandler = 0;
};

// A script function scheduled through scheduleScriptFunc.
class CCSchedulerScriptHandlerEntry : public CCObject {
public:
    static CCSchedulerScriptHandlerEntry* create(int handler, float interval, bool paused, int entryId);
    ~CCSchedulerScriptHandlerEntry() override;
    int getHandler() const { return m_nHandler; }
    int getEntryId() const { return m_nEntryId; }
    CCTimer* getTimer() const { return m_pTimer; }
    bool isPaused() const { return m_bPaused; }
    bool isMarkedForDeletion() const { return m_bMarkedForDeletion; }
    void markedForDeletion() { m_bMarkedForDeletion = true; }

private:
    CCSchedulerScriptHandlerEntry() = default;
    int m_nHandler = 0;
    int m_nEntryId = 0;
    CCTimer* m_pTimer = nullptr;
    bool m_bPaused = false;
    bool m_bMarkedForDeletion = false;
};

class CCScheduler : public CCObject {
public:
    CCScheduler();
    ~CCScheduler() override;

    // Multiplies every dt; 1 is normal speed, 0.5 slow motion.
    float getTimeScale() const { return m_fTimeScale; }
    void setTimeScale(float timeScale) { m_fTimeScale = timeScale; }

    // Called by the director once a frame.
    void update(float dt) override;

    // interval 0 = every frame. Scheduling an already scheduled selector
    // only changes its interval. The target is retained while scheduled.
    void scheduleSelector(SEL_SCHEDULE selector, CCObject* target, float interval, unsigned int repeat, float delay,
                          bool paused);
    void scheduleSelector(SEL_SCHEDULE selector, CCObject* target, float interval, bool paused);
    // Calls target->update(dt) every frame; a second call is ignored.
    void scheduleUpdateForTarget(CCObject* target, int priority, bool paused);
    void unscheduleSelector(SEL_SCHEDULE selector, CCObject* target);
    void unscheduleUpdateForTarget(const CCObject* target);
    void unscheduleAllForTarget(CCObject* target);
    // Everything, system-priority updates included.
    void unscheduleAll();
    // Everything with priority >= minPriority.
    void unscheduleAllWithMinPriority(int minPriority);

    // Returns an entry id (> 0) for unscheduleScriptEntry.
    unsigned int scheduleScriptFunc(unsigned int handler, float interval, bool paused);
    void unscheduleScriptEntry(unsigned int scheduleScriptEntryID);

    void pauseTarget(CCObject* target);
    void resumeTarget(CCObject* target);
    bool isTargetPaused(CCObject* target);
    bool isScheduled(SEL_SCHEDULE selector, CCObject* target);
    // Pauses every target (with priority >= minPriority); returns them
    // (autoreleased set) for resumeTargets.
    CCSet* pauseAllTargets();
    CCSet* pauseAllTargetsWithMinPriority(int minPriority);
    void resumeTargets(CCSet* targets);

    // Counts, for tests and debugging.
    unsigned int timerCountForTarget(CCObject* target);
    unsigned int scriptEntryCount() const;

private:
    struct UpdateEntry {
        CCObject* target;        // retained
        int priority;
        bool paused;
        bool markedForDeletion;
    };
    struct TimerElement {
        CCObject* target;               // retained
        std::vector<CCTimer*> timers;   // retained; null = removed during a tick
        bool paused;
    };

    UpdateEntry* findUpdate(const CCObject* target);
    TimerElement* findTimers(const CCObject* target);
    void insertUpdate(const UpdateEntry& entry);
    void dropTimer(TimerElement& element, size_t index);
    void purgeDeletedEntries();
    void tickUpdates(float dt);
    void tickTimers(float dt);
    void tickTimerElement(size_t elementIndex, float dt);
    void tickScripts(float dt);

    float m_fTimeScale = 1.f;
    // Update entries in priority order; insertion keeps equal priorities in
    // order of arrival.
    std::vector<UpdateEntry> m_updates;
    // Timer elements in order of first scheduling.
    std::vector<TimerElement> m_timers;
    // Update entries scheduled during a tick; they join after it.
    std::vector<UpdateEntry> m_pendingUpdates;
    // Timers removed during a tick; released after it.
    std::vector<CCTimer*> m_graveyard;
    std::vector<CCSchedulerScriptHandlerEntry*> m_scriptEntries;   // retained
    bool m_bUpdating = false;              // inside update()
    unsigned int m_uNextScriptEntryId = 0;
};

NS_CC_END
