/*
 * A unit command holds its type, name and an optional action, which it retains until it is
 * destroyed. The queue owns raw commands from append on. pop hands the first one to the caller in
 * a unique_ptr, and clear deletes them all.
 */
#include "battle/LegionCommand.h"

#include "CCAction.h"

using namespace cocos2d;

LegionCommand* LegionCommand::create(int type, const std::string& name, CCFiniteTimeAction* action) {
    return new LegionCommand(type, name, action);
}

LegionCommand::LegionCommand(int type, const std::string& name, CCFiniteTimeAction* action)
    : m_nType(type), m_strName(name), m_pAction(action) {
    CC_SAFE_RETAIN(m_pAction);
}

LegionCommand::~LegionCommand() { CC_SAFE_RELEASE(m_pAction); }

void LegionCommandQueue::append(LegionCommand* command) {
    // A null command is dropped, so pop never returns an empty entry from the list.
    if (command) m_commands.push_back(command);
}

std::unique_ptr<LegionCommand> LegionCommandQueue::pop() {
    if (m_commands.empty()) return nullptr;
    std::unique_ptr<LegionCommand> first(m_commands.front());
    m_commands.pop_front();
    return first;
}

void LegionCommandQueue::clear() {
    for (LegionCommand* command : m_commands) delete command;
    m_commands.clear();
}
