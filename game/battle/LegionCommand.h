#pragma once
// A battle unit's command queue and its entries. A command is a type, a
// name that carries the command's arguments ("skill%d,%d", "hitback:%d",
// "rehurt") and, for timed commands, a ready action. The unit runs its
// queue one command after another; a timed command ends with its action, a
// behaviour command when every figure has finished the action it started
// (or on the next frame when there is no figure to wait for). With the
// queue empty the unit reports done to the battle player. Every command
// ends on a later frame than the one it started in, except an unknown
// type, which is logged and skipped at once.
//
// | type | name              | runs                                         | ends                    |
// |------|-------------------|----------------------------------------------|-------------------------|
// | 0    | "...delay"        | its delay                                    | with the action         |
// | 1    | "moving"          | its move                                     | with the action         |
// | 2    | "hitback:%d"      | its move, then UpdateLegionPosition          | with the action         |
// | 3    | "skill%d,%d"      | figures play the skill; attack and hit       | last figure; anger kept |
// |      |                   | effects, life-steal number, bars             | only at 400, debuffs    |
// | 4, 7 | "hurt"            | number; figures die or are hurt (or return   | last figure; anger      |
// |      |                   | on a heal); foot, debuff and buff effects     | kept only at 400        |
// | 5    | "die"             | number; every figure dies; plate fades       | last figure; anger off  |
// | 6    | "anger"           | anger effects on (not on a dead unit); power | after 3t once hit by a  |
// |      |                   | reported                                     | typed attacker, else 0  |
// | 8    | "rehurt"          | the shield (unless angry or shielded)        | next frame              |
// | 9    | "rehurt"          | the shield goes                              | next frame              |
// | 10   | "remove debuf"    | debuff effects of cleared bits go            | next frame              |
//
// The command retains its action while it lives; the queue that holds it
// owns it and deletes it once it has been run (or the queue is cleared).
// Main thread only.

#include <list>
#include <memory>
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

// The commands a unit has still to run, in order; owns them.
class LegionCommandQueue {
public:
    LegionCommandQueue() = default;
    ~LegionCommandQueue() { clear(); }
    LegionCommandQueue(const LegionCommandQueue&) = delete;
    LegionCommandQueue& operator=(const LegionCommandQueue&) = delete;

    // Takes the command (null is ignored).
    void append(LegionCommand* command);
    // The first command, handed over; null when the queue is empty.
    std::unique_ptr<LegionCommand> pop();
    void clear();
    size_t size() const { return m_commands.size(); }
    bool empty() const { return m_commands.empty(); }
    const std::list<LegionCommand*>& items() const { return m_commands; }

private:
    std::list<LegionCommand*> m_commands;  // owned
};
