-- Dungeon battles: never a first kill with talk in the sample content.
function isDuplicateFirstKill() return 0 end
function getBattleTalkDuplicateData(battleId, round) return '' end
