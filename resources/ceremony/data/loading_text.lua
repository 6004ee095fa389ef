-- Tips shown under the loading bar.
local common = require('ceremony/common')

local tips = {
    'Tip: harvest the farm often; food feeds your soldiers.',
    'Tip: a gold mine pays more the longer you hold it.',
    'Tip: put sturdy heroes in the front row of your formation.',
    'Tip: stronger equipment raises a hero\'s fight force.',
    'Tip: the tower gets harder with every floor.',
}

function getLoadingTextAllDatas()
    return common.json(tips)
end
