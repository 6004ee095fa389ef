-- The first login: the sample content has no tutorial, so it goes straight
-- to the city the way a later login does.
local common = require('ceremony/common')

local M = {}

function M.open()
    common.log('first login: no tutorial in the sample content, opening the city')
    OpenMainCity()
    UpdateMainCityFunctionOpened()
end

return M
