-- What every module of the sample scripts shares: one log line format and
-- calls into the program that log, instead of failing, when this build has
-- not bound the name yet.
local M = {}

function M.log(fmt, ...)
    print('[ceremony] ' .. string.format(fmt, ...))
end

-- The value at a dotted global path ("CMessageBox.GetInst"), or nil.
function M.bound(path)
    local value = _G
    for part in string.gmatch(path, '[^.]+') do
        if type(value) ~= 'table' and type(value) ~= 'userdata' then return nil end
        value = value[part]
        if value == nil then return nil end
    end
    return value
end

-- Calls the bound global function at path with the arguments; when it is
-- not bound, logs once per name and answers nil.
local missing = {}
function M.call(path, ...)
    local f = M.bound(path)
    if type(f) == 'function' then return f(...) end
    if not missing[path] then
        missing[path] = true
        M.log('%s is not bound in this build; skipped', path)
    end
    return nil
end

-- The display text of a text key (the key itself without the text table).
function M.text(key)
    return M.call('getLocalStringValue', key) or key
end

-- The instance of a bound singleton class (Class:GetInst()), or nil with
-- one log line when the class is not bound.
function M.instance(class)
    local t = M.bound(class)
    if t and type(t.GetInst) == 'function' then return t:GetInst() end
    if not missing[class] then
        missing[class] = true
        M.log('%s is not bound in this build; skipped', class)
    end
    return nil
end

-- Shows a text in the message box with its OK button (mode 0), or logs it.
function M.notice(text)
    local box = M.instance('CMessageBox')
    if box and box.Open then
        box:Open(0, text)
    else
        M.log('message: %s', text)
    end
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
