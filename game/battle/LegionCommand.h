#pragma once
// One entry of a battle unit's command queue: a type, a name that carries
// the command's arguments ("skill%d,%d", "hitback:%d", "rehurt") and, for
// timed commands, a ready action. The command retains its action while it
// lives; the unit that queues it owns it and deletes it once executed.
// Main thread only.

#include <string>

namespace cocos2d {
class CCFiniteTimeAction;
}

namespace LegionCmdType {
enum LegionCommndType {
    Delay = 0,         // "start-delay", "post-atk-delay", "delay": a wait
    Moving = 1,        // "moving": a move to a point
    HitBack = 2,       // "hitback:%d": a move to a slot of the unit's side
    Skill = 3,         // "skill%d,%d": skill and self-action flag
    Hurt = 4,          // "hurt"
    Die = 5,           // "die"
    Anger = 6,         // "anger"
    HurtAgain = 7,     // as Hurt; nothing queues it
    AddBuff = 8,       // "rehurt": the shield
    RemoveBuff = 9,    // "rehurt": the shield goes
    RemoveDebuff = 10  // "remove debuf"
};
}

class LegionCommand {
public:
    // A new command (deleted by the queue that runs it); action may be null.
    static LegionCommand* create(int type, const std::string& name, cocos2d::CCFiniteTimeAction* action);
    ~LegionCommand();
    LegionCommand(const LegionCommand&) = delete;
    LegionCommand& operator=(const LegionCommand&) = delete;

    int getType() const { return m_nType; }
    const std::string& getName() const { return m_strName; }
    cocos2d::CCFiniteTimeAction* getAction() const { return m_pAction; }

private:
    LegionCommand(int type, const std::string& name, cocos2d::CCFiniteTimeAction* action);

    int m_nType;
    std::string m_strName;
    cocos2d::CCFiniteTimeAction* m_pAction;  // retained
};
