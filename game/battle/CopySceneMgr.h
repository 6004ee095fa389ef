#pragma once
// The replay fetcher: asks the game server for a stored battle (act "get",
// mod "replay", arguments {"place": text, "id": number}) and plays the
// report of its reply {"code": 0, "data": {"battle": report text}} as a
// replay: the news panel closes, the battle's award list is emptied, and
// the battle opens with skip mode 2 and origin 8. A reply with another
// code is left to the request layer's own message; a reply without a
// report text, or whose text is not a JSON report, is ignored (one log
// line).
//
// Made on first use and kept for the process; the request layer holds it
// as the reply's target. Main thread only.

#include "CCObject.h"

namespace cs {
class CSJsonDictionary;
}

class CCopySceneMgr : public cocos2d::CCObject {
public:
    static CCopySceneMgr* getInst();

    // Nothing when place is null.
    void doReplay(const char* place, int id);

    void _replayRequest(const char* place, int id);
    // The reply dictionary belongs to the request layer.
    void _replayRespone(cs::CSJsonDictionary* reply);

private:
    CCopySceneMgr() = default;
};
