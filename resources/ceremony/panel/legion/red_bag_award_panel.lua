-- A red bag's award, shown in the message box.
local common = require('ceremony/common')

function redbagAwardPanel(text)
    local award = common.decode(text)
    if type(award) == 'table' and award.gold then
        common.notice('Red bag: ' .. tostring(award.gold) .. ' gold')
    else
        common.notice('Red bag opened.')
    end
end
