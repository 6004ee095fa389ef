/*
 * Forwards two login steps to the scripts: one restarts the news polling, the other asks the
 * duplicate manager for the login reward.
 */
#include "login/LoginNeighbours.h"

#include "core/script/ScriptEngine.h"

namespace LoginNeighbours {

void resumeNews() { executeScriptChunk("NewsManager:launchNews()"); }

void checkHookReward() {
    executeScriptChunk("require ('ceremony/panel/duplicate/duplicate_mgr'); DuplicateMgr:loginGetReward()");
}

}  // namespace LoginNeighbours
