-- Badge checks of the city. The farm lights its plate while it can be
-- harvested (more than 360 s after its timer); the sample content marks
-- nothing else.
local common = require('ceremony/common')

for _, name in ipairs({ 'checkBag', 'checkHero', 'checkDragonBall', 'checkShopRole', 'checkGold',
                        'checkRongLian', 'checkTower', 'checkMine', 'checkRank', 'checkFreeSolicit', 'checkTrain' }) do
    _G[name] = function() end
end

function checkFood()
    local user = CUserdata:GetInst()
    if type(cityFoodHint) ~= 'function' then return end
    cityFoodHint(user:getServerTime() - user:getFarmTime() > 360)
end
