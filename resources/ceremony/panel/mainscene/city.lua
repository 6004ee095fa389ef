-- Taps on the city's buildings. The sample content has none of their
-- panels yet: each tap says so in a message box.
local common = require('ceremony/common')

local buildings = {
    onClickGoldMine = 'Gold Mine', onClickRank = 'Arena', onClickLegion = 'Legion',
    onClickActivity = 'Festival', onClickTavern = 'Tavern', onClickTower = 'Tower',
    onClickTrain = 'Training', onClickRongLian = 'Forge', onClickShop = 'Shop',
    onClickDuplicate = 'Campaign',
}

for name, title in pairs(buildings) do
    _G[name] = function()
        common.notice(title .. ' is not part of the sample content yet.')
    end
end
