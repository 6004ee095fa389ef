-- The way out of a finished battle in the sample scripts: a message box
-- with the result, whose OK closes the battle panel and goes back to the
-- screen below. Without the bound message box the panel closes at once.
local common = require('ceremony/common')

local M = {}

local function closeBattle()
    local man = BattleMan and BattleMan.GetInst and BattleMan:GetInst()
    if man and man.HideBattleFieldPanel then
        man:HideBattleFieldPanel()
    else
        common.log('BattleMan is not bound in this build; the battle panel stays')
    end
end

function M.sound(id)
    local sound = CSoundMgr and CSoundMgr.GetInst and CSoundMgr:GetInst()
    if sound and sound.PlayGameSound and id then sound:PlayGameSound(id) end
end

function M.show(key)
    local text = getLocalStringValue and getLocalStringValue(key) or key
    local box = CMessageBox and CMessageBox.GetInst and CMessageBox:GetInst()
    if box and box.Open2 then
        box:Open2(0, text, closeBattle, '', '')
    else
        common.log('%s', text)
        closeBattle()
    end
end

return M
