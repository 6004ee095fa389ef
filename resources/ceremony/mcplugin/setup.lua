-- The city's script frames: the player information (top left), the
-- currencies (top right) and the left-bottom buttons with their badges,
-- each built from its layout into the city's plug-in host and refreshed
-- when the city asks. The city addresses a frame by the name it was
-- installed under.
local common = require('ceremony/common')

local frames = {}

local layouts = {
    ['player info'] = 'panel/mainscene_player_info_panel.json',
    currencies = 'panel/mainscene_currency_panel.json',
    ['left bottom'] = 'panel/mainscene_left_btn_panel.json',
}

local function setText(frame, name, text)
    local label = frame and frame:getChildByName(name)
    if label and tolua then label = tolua.cast(label, 'UILabel') end
    if label then label:setText(tostring(text)) end
end

local function install(kind, widget, name)
    local frame = nil
    if widget then
        frame = createWidgetByName(layouts[kind])
        if frame then widget:addChild(frame) end
    end
    frames[name] = { kind = kind, widget = frame }
    common.log('city frame %s installed (%s)%s', tostring(name), kind, frame and '' or ' without a layout')
    return frame
end

local function frameOf(name)
    local entry = frames[name]
    return entry and entry.widget
end

-- A value of the player facade (its statics take the class as self).
local function player(fn)
    return PlayerCore[fn](PlayerCore)
end

function installPlayerInfo(widget, name, visible, layout)
    local frame = install('player info', widget, name)
    local head = frame and frame:getChildByName('head_img')
    if head then
        head:registerScriptTapHandler(function()
            common.notice('Player information is not part of the sample content yet.')
        end)
    end
    updateState_PlayerInfoFrame(name)
end

function installPlugIns(widget, name, visible)
    install('currencies', widget, name)
    updateState_CurrencyFrame(name)
end

-- The left-bottom buttons open features the sample content leaves out.
local leftButtons = {
    gift_btn = 'Gifts are', hook_btn = 'The idle reward is', seven_btn = 'The seven-day rewards are',
    task_btn = 'The daily tasks are',
}

function installLeftBottom(widget, name)
    local frame = install('left bottom', widget, name)
    for button, title in pairs(leftButtons) do
        local w = frame and frame:getChildByName(button)
        if w then
            w:registerScriptTapHandler(function()
                common.notice(title .. ' not part of the sample content yet.')
            end)
        end
    end
end

function updateState_CurrencyFrame(name, food, gold, cash, all)
    local frame = frameOf(name)
    setText(frame, 'gold_tx', player('getGoldValue'))
    setText(frame, 'cash_tx', player('getCashValue'))
    setText(frame, 'food_tx', player('getFoodValue'))
end

-- The player's name is text, as every name is; it ends at the frame's
-- right edge, with a margin.
local NAME_MARGIN = 12

local function showPlayerName(frame)
    local label = frame and frame:getChildByName('name_tx')
    if label and tolua then label = tolua.cast(label, 'UILabel') end
    if not label then return end
    local room = frame:getContentSize().width - label:getPosition().x - NAME_MARGIN
    common.setPlainText(label, player('getPlayerName'), room)
end

function updateState_PlayerInfoFrame(name, a, b, c)
    local frame = frameOf(name)
    showPlayerName(frame)
    setText(frame, 'lv_tx', 'Lv ' .. player('getPlayerLevel'))
    setText(frame, 'vip_tx', 'VIP ' .. player('getPlayerVIP'))
    setText(frame, 'fight_tx', player('getPlayerFightForce'))
end

function updateVisibilityByLevelRestrict_CurrencyFrame(name) end

-- Badges of the left-bottom frame: the "new" mark on the button.
local marks = { Gift = 'gift_new_ico', Hook = 'hook_new_ico', SevenDays = 'seven_new_ico', DailyTask = 'task_new_ico' }
local flags = {}
for badge, mark in pairs(marks) do
    local function set(on)
        flags[badge] = on
        for _, entry in pairs(frames) do
            local w = entry.kind == 'left bottom' and entry.widget and entry.widget:getChildByName(mark)
            if w then w:setVisible(on) end
        end
    end
    _G['show' .. badge .. 'Flag'] = function() set(true) end
    _G['hide' .. badge .. 'Flag'] = function() set(false) end
end

-- The building plates of the city, through the city manager.
function cityShowBuildingNames()
    CMainSceneMgr:GetInst():ShowBuildsName()
end

-- The farm's hint light: on while the farm can be harvested.
function cityFoodHint(on)
    local city = CMainSceneMgr:GetInst()
    if on then city:showFoodFlag(false) else city:hideFoodFlag() end
end

function installedCityFrames() return frames end
function cityBadgeFlags() return flags end
