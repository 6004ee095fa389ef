-- The bag's item pool: which material, gem, card and equipment stacks the
-- bag would list, kept up to date by the program's object notifications.
local pools = { material = {}, gem = {}, card = {}, equip = {} }

local function define(kind, name)
    local pool = pools[kind]
    _G['create' .. name .. 'ItemAPI'] = function(id) pool[id] = true end
    _G['update' .. name .. 'ItemAPI'] = function(field, id) pool[id] = true end
    _G['delete' .. name .. 'ItemAPI'] = function(id) pool[id] = nil end
end

define('material', 'Material')
define('gem', 'Gem')
define('card', 'Card')
define('equip', 'Equip')

-- The ids in a pool, sorted.
function bagItemPoolIds(kind)
    local ids = {}
    for id in pairs(pools[kind] or {}) do ids[#ids + 1] = id end
    table.sort(ids)
    return ids
end

return pools
