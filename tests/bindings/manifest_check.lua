-- Holds the global table of a state where tolua_Cocos2d_open has run to
-- manifest.lua, without running any bound native function: kinds and
-- parameter lists show in where a call's argument error points, and a
-- method's checks are passed with a self that holds no object, which stops
-- the call with the 'self' error before the native side is reached.
--
-- Called as check(manifest, baseline, nullself, fake): baseline is the set
-- of global names before the registration; nullself(type) makes a userdata
-- of that type holding no object; fake(type) one holding zeroed storage.
-- Answers the list of problems found.

return function(manifest, baseline, nullself, fake)
    local problems = {}
    local function bad(...) problems[#problems + 1] = string.format(...) end
    local registry = debug.getregistry()

    -- "M s n? | M o" -> { {kind = 'M', params = { {t = 's'}, {t = 'n', opt = true} } }, ... }
    local function forms(entry)
        local out = {}
        for form in (entry .. '|'):gmatch('%s*([^|]-)%s*|') do
            local words = {}
            for w in form:gmatch('%S+') do words[#words + 1] = w end
            local f = { kind = table.remove(words, 1), params = {} }
            for _, w in ipairs(words) do
                local t, opt = w:match('^([^?]+)(%??)$')
                f.params[#f.params + 1] = { t = t, opt = opt == '?' }
            end
            out[#out + 1] = f
        end
        return out
    end

    local samples = { n = function() return 0 end, s = function() return 'x' end, b = function() return false end,
                      o = function() return nil end, f = function() return function() end end }
    -- Arguments that pass every check of a form, then what follows.
    local function argsFor(form, first, extra)
        local args, n = {}, 0
        if first ~= nil then n = 1; args[1] = first end
        for _, p in ipairs(form.params) do
            n = n + 1
            local make = samples[p.t]
            if make then args[n] = make() else args[n] = fake(p.t) end
        end
        if extra then n = n + 1; args[n] = {} end
        return args, n
    end

    local function errorOf(fn, args, n)
        local ok, err = pcall(fn, unpack(args, 1, n))
        if ok then return nil end
        return tostring(err)
    end
    local function argumentError(err)
        if not err then return nil end
        local k, provided, expected = err:match("argument #(%d+) is '([^']*)'; '([^']*)' expected")
        if not k then return nil end
        return tonumber(k), provided, expected
    end

    local function checkFunction(owner, where, name, entry, fn)
        local list = forms(entry)
        local kind = list[1].kind
        local label = where .. name
        -- Where the error points when the class table is the first argument.
        if owner then
            local k, _, expected = argumentError(errorOf(fn, { owner.table, {} }, 2))
            if kind == 'S' then
                if not k or k < 2 then bad('%s: not a static (error at #%s)', label, tostring(k)) end
            elseif kind == 'M' or kind == 'C' then
                local want = (kind == 'C' and 'const ' or '') .. owner.name
                if k ~= 1 or expected ~= want then
                    bad("%s: expected a %s of '%s', the error points at #%s expecting '%s'", label,
                        kind == 'C' and 'const method' or 'method', owner.name, tostring(k), tostring(expected))
                end
            end
        end
        for i, form in ipairs(list) do
            if form.kind ~= kind then bad('%s: forms of different kinds', label) end
            local extraAt = #form.params + (kind == 'R' and 1 or 2)
            if kind == 'M' or kind == 'C' then
                -- The form's own arguments pass its checks: the null self stops it.
                local err = errorOf(fn, argsFor(form, nullself(owner.name)))
                if not (err and err:find("invalid 'self' in function '" .. name .. "'", 1, true)) then
                    bad('%s form %d: its arguments do not reach the self check (%s)', label, i, tostring(err))
                end
            end
            if i == 1 then
                -- One argument more fails the first registration right there.
                local first = nil
                if kind == 'S' then first = owner.table elseif kind ~= 'R' then first = nullself(owner.name) end
                local err = errorOf(fn, argsFor(form, first, true))
                local k, _, expected = argumentError(err)
                -- The generator names both constructors 'new' in their error.
                local shown = name == 'new_local' and 'new' or name
                if k ~= extraAt or expected ~= '[no object]' or
                    not err:find("error in function '" .. shown .. "'.", 1, true) then
                    bad('%s: an extra argument gives %s', label, tostring(err))
                end
            end
        end
    end

    local expectedGlobals = { tolua = 'table' }
    local classCount = 0
    for _, c in ipairs(manifest.classes) do
        local name, base, collector, functions, variables = c[1], c[2], c[3], c[4], c[5]
        classCount = classCount + 1
        expectedGlobals[name] = 'table'
        local t = rawget(_G, name)
        if type(t) ~= 'table' then
            bad('class %s missing', name)
        else
            if registry[t] ~= name then bad('class %s: type name %s', name, tostring(registry[t])) end
            local baseName = registry[getmetatable(t)]
            if baseName ~= (base or 'tolua_commonclass') then
                bad('class %s: base %s, expected %s', name, tostring(baseName), tostring(base))
            end
            if (rawget(t, '.collector') ~= nil) ~= collector then
                bad('class %s: collector %s', name, tostring(rawget(t, '.collector') ~= nil))
            end
            local owner = { name = name, table = t }
            for fname, entry in pairs(functions) do
                local fn = rawget(t, fname)
                if type(fn) ~= 'function' then
                    bad('%s.%s missing', name, fname)
                else
                    checkFunction(owner, name .. '.', fname, entry, fn)
                end
            end
            for key in pairs(t) do
                if type(key) == 'string' and not key:match('^__') and not key:match('^%.') and key ~= 'tolua_ubox'
                    and functions[key] == nil then
                    bad('stray %s.%s', name, key)
                end
            end
            -- The call form comes with new_local.
            if (type(rawget(t, '.call')) == 'function') ~= (functions.new_local ~= nil) then
                bad('class %s: call form %s', name, tostring(rawget(t, '.call') ~= nil))
            end
            local want = {}   -- variable -> true when it is also written
            for _, v in ipairs(variables or {}) do
                local plain = v:match('^(.-):ro$')
                want[plain or v] = plain == nil
            end
            local getters, setters = rawget(t, '.get') or {}, rawget(t, '.set') or {}
            for _, which in ipairs({ getters, setters }) do
                for key in pairs(which) do
                    if want[key] == nil then bad('stray variable %s.%s', name, tostring(key)) end
                end
            end
            for v, written in pairs(want) do
                if not getters[v] then bad('variable %s.%s missing', name, v) end
                if (setters[v] ~= nil) ~= written then
                    bad('variable %s.%s: %s', name, v, written and 'no setter' or 'a setter on a read-only variable')
                end
            end
        end
    end

    for name, entry in pairs(manifest.roots) do
        expectedGlobals[name] = 'function'
        local fn = rawget(_G, name)
        if type(fn) ~= 'function' then bad('root function %s missing', name)
        else checkFunction(nil, '', name, entry, fn) end
    end

    local function checkConstants(list)
        local n = 0
        for name, value in pairs(list) do
            n = n + 1
            if expectedGlobals[name] then bad('constant %s listed twice', name) end
            expectedGlobals[name] = 'number'
            if rawget(_G, name) ~= value then
                bad('constant %s = %s, expected %s', name, tostring(rawget(_G, name)), value)
            end
        end
        return n
    end
    checkConstants(manifest.engineConstants)
    checkConstants(manifest.widgetConstants)
    local gameConstants = checkConstants(manifest.constants)
    if gameConstants ~= 159 then bad('%d game constants transcribed, 159 expected', gameConstants) end

    for name, value in pairs(_G) do
        if not baseline[name] then
            local want = expectedGlobals[name]
            if not want then bad('stray global %s', tostring(name))
            elseif type(value) ~= want then bad('global %s is a %s', name, type(value)) end
        end
    end

    -- Type names: every metatable the runtime registered by name is a class
    -- above, the const twin of a type, the runtime's own, or listed.
    local listed = {}
    for _, n in ipairs(manifest.typenames) do
        listed[n] = true
        if type(registry[n]) ~= 'table' then bad('type name %s not registered', n) end
        if rawget(_G, n) ~= nil then bad('type name %s has a global', n) end
    end
    for key, mt in pairs(registry) do
        if type(key) == 'string' and type(mt) == 'table' and registry[mt] == key and not key:match('^const ')
            and key ~= 'tolua_commonclass' and not expectedGlobals[key] and not listed[key] then
            bad('unlisted type name %s', key)
        end
    end
    return problems, classCount
end
