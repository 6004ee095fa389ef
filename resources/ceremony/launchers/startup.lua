-- Start-up of the sample scripts: the globals the program calls without
-- requiring a module of its own. Runs once per process; redo_startup()
-- runs it again after an update or a return to the login screen.
local common = require('ceremony/common')

-- Message handler of every call the program makes into the scripts: one
-- log line with the traceback; the program goes on.
function __G__TRACKBACK__(msg)
    print('[ceremony] LUA ERROR: ' .. tostring(msg))
    print(debug.traceback('', 2))
    return msg
end

-- Modules come back fresh, so a restart after an update runs new code.
function redo_startup()
    for name in pairs(package.loaded) do
        if string.sub(name, 1, 9) == 'ceremony/' then package.loaded[name] = nil end
    end
    common.log('scripts restarted')
    require('ceremony/launchers/startup')
end

-- The player's legion, as the login reply's member gave it ({"id":-1} when
-- the player is in none).
local legion = '{"id":-1}'
function setLegionDataAPI(text)
    if type(text) == 'string' and text ~= '' and text ~= 'null' then legion = text end
end
function getLegionDataAPI()
    return legion
end

-- The chat panel is a script panel the sample content leaves out.
ChatMainPanel = ChatMainPanel or {}
function ChatMainPanel:show() end
function ChatMainPanel_updateCloseBtnVis() end
function ChatMainPanel_closePanelAndHide() end

-- The news: once the city opens, the chat lines of the game server are
-- asked for every 30 s (act "news") and counted in the log; the sample
-- content shows no news panel of its own.
NewsManager = NewsManager or {}
local newsSince = 0
local function pollNews()
    CMessageMgr:GetInst():RequestPostBackground2(CGlobalData:GetInst():getGameServerUrl(), 'news', 'message',
                                    common.json({ since = newsSince }), function(text)
        local reply = common.decode(text)
        local data = reply and reply.code == 0 and reply.data
        if type(data) ~= 'table' then return end
        local lines = 0
        for _, key in ipairs({ 'ims', 'headlines', 'legiontalks' }) do
            if type(data[key]) == 'table' then lines = lines + #data[key] end
        end
        if type(data.last) == 'number' then newsSince = data.last end
        if lines > 0 then common.log('news: %d new chat lines', lines) end
    end)
end
function NewsManager:launchNews()
    if self.polling then return end
    self.polling = CCDirector:sharedDirector():getScheduler():scheduleScriptFunc(pollNews, 30, false)
    pollNews()
end

-- A player-state object of the object manager cast to its class, or nil.
local function object(id, kind, class)
    local found = CGKObjectManager:GetInst():GetGKObject(id, kind)
    if found then return tolua.cast(found, class) end
    return nil
end

-- A hero's fight force from its stats; 0 when the hero is unknown. (The
-- program's own GetFightForce asks this function, so it is not called
-- from here.)
function getRoleFightForceById(id)
    local role = object(id, OBJECT_TYPE_ROLE, 'CGKRoleObject')
    if not role then return 0 end
    return role:calcAttack() * 2 + role:calcDefence() + role:calcMDefence() + math.floor(role:calcHealth() / 5)
end

-- An equipment stat by its attribute name, from the item's level and its
-- strengthening; 0 when it is unknown. (The program's equipment getters
-- ask this function, so they are not called from here.)
local equipStats = {
    attack = 12, defence = 8, health = 40, critdamage = 2, hit = 1, miss = 1, block = 1, unblock = 1,
    fortitude = 1, power = 3,
}
function getEquipAttrById(id, attribute)
    local per = equipStats[attribute]
    local equip = per and object(id, OBJECT_TYPE_EQUIP, 'CGKEquipObject')
    if not equip then return 0 end
    return per * (equip:GetLevel() + equip:GetStrengthLevel())
end

-- Gods stand at the default offset in the sample content.
function getGodOffset(homeSide, roleId)
    return ''
end

-- Names are shown as typed; the word filter of the program masks them.
function _getFilteredName(text)
    return text or ''
end

-- VIP privileges of the sample content: none at level 0, growing by level.
-- The free gold-mine tries are the game server's rule: the day's
-- "MineFreeTries" of the global table, one more per VIP level.
local vipProfile = {
    JumpBattlePVE = function(level) return level >= 1 and 1 or 0 end,
    OccupyMineFree = function(level) return common.setting('MineFreeTries', 3) + level end,
    OccupyMineCash = function(level) return 20 end,
    Cash = function(level) return level * 100 end,
}
function loadVipProfileInt(level, key)
    local rule = vipProfile[key]
    if not rule or type(level) ~= 'number' or level < 0 or level > 10 then return nil end
    return rule(level)
end

common.log('start-up done')
