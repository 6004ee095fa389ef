-- The flying-coins animation after a harvest; the sample content plays the
-- harvest sound instead of an animation of its own.
function playCollectFlyAni(frameWidget, kind, x, y)
    local sound = require('ceremony/common').instance('CSoundMgr')
    if sound and sound.PlayGameSound and E_FOOD_EFFECT then sound:PlayGameSound(E_FOOD_EFFECT) end
end
