#pragma once
// The dialogue lines that scripts add to battles of three origins: the
// protect-first battle (5), the one-ride battle (4) and a dungeon battle (0).
// Main thread only (the one Lua state).

#include <string>
#include <vector>

#include "data/battle/BattleTalk.h"

namespace battletalk {

// The scripts' answer for round r (1 and up; 0 for the lines after the last
// action) of a battle of this origin: a JSON array text of lines. Empty when
// the origin has no scripted lines, its gate is closed or a call fails.
// The gate is asked again on every call.
std::string FetchLines(int origin, int battleId, int round);

// The lines of such an answer, [{"direction", "url", "name", "content"}...]
// in order (direction defaults to 1). Elements that are not objects are
// skipped; an empty or malformed answer gives no lines.
std::vector<STalks> ParseLines(const std::string& answer);

}  // namespace battletalk
