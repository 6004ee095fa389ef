-- A reply with an error code: the server's description in the message box,
-- or a general text when the server gave none.
local common = require('ceremony/common')

function ErrorMsgPromptAPI(code, desc)
    if type(desc) ~= 'string' or desc == '' then
        desc = 'The server could not do that (code ' .. tostring(code) .. ').'
    end
    common.notice(desc)
end
