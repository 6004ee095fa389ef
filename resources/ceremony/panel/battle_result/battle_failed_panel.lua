-- The end of a lost battle: the defeat sound and a line in the log.
local common = require('ceremony/common')

BattleFailedPanel = BattleFailedPanel or {}

function BattleFailedPanel:show()
    local sound = common.instance('CSoundMgr')
    if sound and sound.PlayGameSound and E_BATTLE_FAILURE then sound:PlayGameSound(E_BATTLE_FAILURE) end
    common.log('battle lost')
end

return BattleFailedPanel
