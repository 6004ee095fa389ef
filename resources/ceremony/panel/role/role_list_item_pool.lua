-- The hero list's pool: the ids of the heroes the list would show.
local pool = {}

function createRoleItemAPI(id) pool[id] = true end
function updateRoleItemAPI(field, id) pool[id] = true end
function deleteRoleItemAPI(id) pool[id] = nil end

return pool
