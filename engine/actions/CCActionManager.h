// Runs actions per target. A target's actions run in order of addition and
// pause with the target. Removing actions (any, even the running one, or a
// whole target) from inside an action's step is safe: the slot is cleared
// and compacted after the step. Targets are retained while they have
// actions. Main thread only.
#pragma once

#include <vector>

#include "CCObject.h"

NS_CC_BEGIN

class CCAction;
class CCNode;
class CCSet;

class CCActionManager : public CCObject {
public:
    CCActionManager();
    ~CCActionManager() override;

    // The action is retained and started on the target at once.
    void addAction(CCAction* action, CCNode* target, bool paused);
    void removeAllActions();
    void removeAllActionsFromTarget(CCObject* target);
    void removeAction(CCAction* action);
    // Removes the first action of the target with the tag.
    void removeActionByTag(unsigned int tag, CCObject* target);
    CCAction* getActionByTag(unsigned int tag, CCObject* target);
    unsigned int numberOfRunningActionsInTarget(CCObject* target);
    void pauseTarget(CCObject* target);
    void resumeTarget(CCObject* target);
    CCSet* pauseAllRunningActions();
    void resumeTargets(CCSet* targetsToResume);

    // Steps every action of every unpaused target.
    void update(float dt) override;

private:
    struct Element {
        CCObject* target;                 // retained
        std::vector<CCAction*> actions;   // retained; null = removed during a step
        bool paused;
    };
    Element* find(CCObject* target);
    size_t indexOf(CCObject* target) const;
    void removeActionAt(Element& element, size_t index);
    void compact();

    std::vector<Element*> m_targets;   // owned, in order of first action
    Element* m_pCurrentTarget = nullptr;
    bool m_bUpdating = false;
};

NS_CC_END
