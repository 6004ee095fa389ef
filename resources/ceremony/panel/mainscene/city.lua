-- Taps on the city's buildings. The gold mine opens its overview and the
-- training ground the formation screen; the sample content has none of the
-- other panels yet: each of those taps says so in a message box.
local common = require('ceremony/common')

local buildings = {
    onClickRank = 'Arena', onClickLegion = 'Legion',
    onClickActivity = 'Festival', onClickTavern = 'Tavern', onClickTower = 'Tower',
    onClickRongLian = 'Forge', onClickShop = 'Shop',
    onClickDuplicate = 'Campaign',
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

function onClickGoldMine()
    local mine = common.instance('GoldMan2')
    if mine then
        mine:OpenSvPanel()
    else
        common.notice('Gold Mine is not part of this build yet.')
    end
end
