-- The ranking has no server act in the sample content: nothing to ask for.
RankMgr = RankMgr or {}
function RankMgr:sendMainRequest() end
return RankMgr
