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
