-- What every module of the sample scripts shares: one log line format, the
-- message box and JSON texts.
local M = {}

function M.log(fmt, ...)
    print('[ceremony] ' .. string.format(fmt, ...))
end

-- The display text of a text key (the key itself when the table has none).
function M.text(key)
    return getLocalStringValue(key)
end

-- Shows a text in the message box with its OK button (mode 0); the log
-- keeps it too.
function M.notice(text)
    M.log('message: %s', text)
    CMessageBox:GetInst():Open(0, text)
end

-- A JSON text of a Lua value, through the program's cjson module when it
-- is loaded; plain values only otherwise.
function M.json(value)
    local ok, cjson = pcall(require, 'cjson')
    if ok and cjson then return cjson.encode(value) end
    if type(value) == 'table' then return '{}' end
    return tostring(value)
end

function M.decode(text)
    local ok, cjson = pcall(require, 'cjson')
    if not ok or type(text) ~= 'string' or text == '' then return nil end
    local good, value = pcall(cjson.decode, text)
    if good then return value end
    return nil
end

return M
