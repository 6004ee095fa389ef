-- The end of a won battle: the native battle panel shows its own result;
-- the scripts add the victory sound.
local common = require('ceremony/common')

function showBattleVictoryAPI(origin)
    local sound = common.instance('CSoundMgr')
    if sound and sound.PlayGameSound and E_BATTLE_VICTORY_EFFECT then sound:PlayGameSound(E_BATTLE_VICTORY_EFFECT) end
    common.log('battle won (origin %s)', tostring(origin))
end
