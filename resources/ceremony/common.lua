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

-- A named setting of the program's global table (data/global.dat, read
-- through the program's file reader, so an update's copy wins) as a
-- number: the last row of that name, as the program reads it; the
-- default when there is none, its value is no number or the file cannot
-- be read. The table is read once per start-up.
local settings
function M.setting(name, default)
    if not settings then
        settings = {}
        local text = type(mcore) == 'table' and mcore.readDataChunk('data/global.dat', 'rb') or ''
        local row = 0
        for line in string.gmatch(text, '[^\n]+') do
            row = row + 1
            -- Two header rows; then id, name, value.
            local key, value = string.match(line, '^[^\t]*\t([^\t]*)\t([^\t\r]*)')
            if row > 2 and key then settings[key] = value end
        end
    end
    return tonumber(settings[name]) or default
end

return M
