-- The idle reward: the sample server keeps none, so there is nothing to collect.
DuplicateMgr = DuplicateMgr or {}
function DuplicateMgr:loginGetReward() end
return DuplicateMgr
