-- The server's bulletin after the login, shown in the message box.
local common = require('ceremony/common')

function genUpdateNoticePanel(text)
    if type(text) == 'string' and text ~= '' then common.notice(text) end
end
