-- Taps on the city's buildings. The gold mine opens its overview and the
-- training ground the formation screen; the sample content has none of the
-- other panels yet: each of those taps says so in a message box.
local common = require('ceremony/common')

local buildings = {
    onClickRank = 'The arena', onClickLegion = 'The legion',
    onClickActivity = 'The festival', onClickTavern = 'The tavern', onClickTower = 'The tower',
    onClickRongLian = 'The forge', onClickShop = 'The shop',
    onClickDuplicate = 'The campaign', onClickTown = 'The town',
}

for name, title in pairs(buildings) do
    _G[name] = function()
        common.notice(title .. ' is not part of the sample content yet.')
    end
end

-- The training ground is where the formation is set.
function onClickTrain()
    OpenEmbattleUi()
end

-- The gold mine: the controller asks for the player's page and opens the
-- overview with the reply.
function onClickGoldMine()
    GoldMan2:GetInst():OpenSvPanel()
end
