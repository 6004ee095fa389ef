-- The tutorial: the sample content has none, so the city shows its
-- buildings' names at once. The step the program reads from the player's
-- mark is kept for anyone who asks.
local step = 0

function setPlayerGuideStepIDAPI(id) step = id or 0 end
function getPlayerGuideStepID() return step end
function teammemberChangedAPI() end
function setUnrealBattleEndAPI() end
function mainsceneOnShowAPI()
    if type(cityShowBuildingNames) == 'function' then cityShowBuildingNames() end
end
function closePlayerGuidePanelAPI() end
