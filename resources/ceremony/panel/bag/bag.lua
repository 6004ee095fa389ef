-- The bag panel is not part of the sample content yet.
local common = require('ceremony/common')

local M = {}

function M.open(page)
    common.notice('The bag is not part of the sample content yet.')
end

return M
