// What the login road asks of features that stand beside it and are not
// built yet: the news manager's polling and the city's idle reward. Each
// is one function here, so the road has one place to change when its
// neighbour lands. Until then both run their script chunks.
// Main thread only.
#pragma once

namespace LoginNeighbours {

// CNewsMgr::resumeNews(): the script-side news polling.
void resumeNews();
// CMainSceneMgr::checkHookReward(): asks for the login idle reward.
void checkHookReward();

}  // namespace LoginNeighbours
