-- The end of a lost battle: the defeat sound, then the result in a message
-- box whose OK leaves the battle.
local common = require('ceremony/common')
local leave = require('ceremony/panel/battle_result/leave_battle')

BattleFailedPanel = BattleFailedPanel or {}

function BattleFailedPanel:show()
    leave.sound(E_BATTLE_FAILURE)
    common.log('battle lost')
    leave.show('E_STR_BATTLE_DEFEAT')
end

return BattleFailedPanel
