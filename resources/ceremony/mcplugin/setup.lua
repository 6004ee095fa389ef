-- The city's script frames (player information, currencies, left-bottom
-- buttons). The sample content draws them in the city layout itself; the
-- scripts only remember which frames were installed and on what.
local common = require('ceremony/common')

local frames = {}

local function install(kind, widget, name)
    frames[name] = { kind = kind, widget = widget }
    common.log('city frame %s installed (%s)', tostring(name), kind)
end

function installPlayerInfo(widget, name, visible, layout) install('player info', widget, name) end
function installPlugIns(widget, name, visible) install('currencies', widget, name) end
function installLeftBottom(widget, name) install('left bottom', widget, name) end

function updateState_CurrencyFrame(name, food, gold, cash, all) end
function updateState_PlayerInfoFrame(name, a, b, c) end
function updateVisibilityByLevelRestrict_CurrencyFrame(name) end

-- Badges of the left-bottom frame.
local flags = {}
for _, badge in ipairs({ 'Gift', 'Hook', 'SevenDays', 'DailyTask' }) do
    _G['show' .. badge .. 'Flag'] = function() flags[badge] = true end
    _G['hide' .. badge .. 'Flag'] = function() flags[badge] = false end
end

function installedCityFrames() return frames end
function cityBadgeFlags() return flags end
