-- The end of a won battle: the victory sound, then the result in a message
-- box whose OK leaves the battle.
local common = require('ceremony/common')
local leave = require('ceremony/panel/battle_result/leave_battle')

function showBattleVictoryAPI(origin)
    leave.sound(E_BATTLE_VICTORY_EFFECT)
    common.log('battle won (origin %s)', tostring(origin))
    leave.show('E_STR_BATTLE_VICTORY')
end
