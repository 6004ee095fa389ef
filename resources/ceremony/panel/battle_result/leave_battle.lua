-- The way out of a finished battle in the sample scripts: a message box
-- with the result, whose OK closes the battle panel and goes back to the
-- screen below.
local common = require('ceremony/common')

local M = {}

local function closeBattle()
    BattleMan:GetInst():HideBattleFieldPanel()
end

function M.sound(id)
    if id then CSoundMgr:GetInst():PlayGameSound(id) end
end

function M.show(key)
    local text = getLocalStringValue(key)
    common.log('%s', text)
    CMessageBox:GetInst():Open2(0, text, closeBattle, '', '')
end

return M
