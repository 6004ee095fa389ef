-- The equipment picker's pool: every equipment item the picker would list.
local pool = {}

function createSelectEquipItemAPI(id) pool[id] = true end
function updateSelectEquipItemAPI(field, id) pool[id] = true end
function deleteSelectEquipItemAPI(id) pool[id] = nil end

return pool
