-- What the login progress bar loads ahead: the city's pictures and layouts
-- (loadtype 1: every time). Groups are loaded in name order.
local common = require('ceremony/common')

local preload = {
    image = {
        { url = 'uires/ui_3rd/city/city_bg.png' },
        { url = 'uires/ui_3rd/common/button/btn_blue.png' },
        { url = 'uires/ui_3rd/common/bg/panel_box.png' },
    },
    json = {
        { url = 'panel/city_panel.json' },
        { url = 'panel/mainscene_right_btn_panel.json' },
        { url = 'panel/messagebox_panel.json' },
    },
}

function getPreLoadDataAPI()
    return common.json(preload)
end
