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

local ELLIPSIS = '\226\128\166'   -- U+2026 in UTF-8

-- The byte positions where the characters of a UTF-8 text start.
local function characterStarts(text)
    local starts = {}
    for pos in text:gmatch('()[^\128-\191][\128-\191]*') do starts[#starts + 1] = pos end
    return starts
end

-- Shows a text that is not ours (a name, a message) in a label as the text
-- it is, never as markup. With maxWidth, a text the label's font draws
-- wider is cut after its last whole character that leaves room for an
-- ellipsis.
function M.setPlainText(label, text, maxWidth)
    text = tostring(text or '')
    -- The binding answers the text it was given as a second value.
    local function show(t) label:setText((CStringUtil:escapeMarkup(t))) end
    show(text)
    if not maxWidth or label:getContentSize().width <= maxWidth then return end
    local starts = characterStarts(text)
    local function fits(n)   -- the first n characters and the ellipsis
        local cut = starts[n + 1] and text:sub(1, starts[n + 1] - 1) or text
        show(cut .. ELLIPSIS)
        return label:getContentSize().width <= maxWidth, cut
    end
    local low, high, best = 0, #starts - 1, ''
    while low <= high do
        local middle = math.floor((low + high) / 2)
        local ok, cut = fits(middle)
        if ok then best, low = cut, middle + 1 else high = middle - 1 end
    end
    show(best .. ELLIPSIS)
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
