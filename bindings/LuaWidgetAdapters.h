// The two slider bindings whose Lua arguments differ from the native
// members': they replace the generated functions of the same names
// (tolua++ leaves out a function whose TOLUA_DISABLE_ name is defined) and
// check, convert and fail exactly as a generated function does. Included
// by the generated unit only, after LuaCocos2dSupport.h. Main thread only.
#pragma once

#include "LuaCocos2dSupport.h"

// UISlider:setProgressBarTextureScale9(file, x, y, width, height, plist =
// false): true names a sprite frame, false an image file.
#define TOLUA_DISABLE_tolua_Cocos2d_UISlider_setProgressBarTextureScale900
static int tolua_Cocos2d_UISlider_setProgressBarTextureScale900(lua_State* tolua_S) {
    tolua_Error tolua_err;
    if (!tolua_isusertype(tolua_S, 1, "UISlider", 0, &tolua_err) || !tolua_isstring(tolua_S, 2, 0, &tolua_err) ||
        !tolua_isnumber(tolua_S, 3, 0, &tolua_err) || !tolua_isnumber(tolua_S, 4, 0, &tolua_err) ||
        !tolua_isnumber(tolua_S, 5, 0, &tolua_err) || !tolua_isnumber(tolua_S, 6, 0, &tolua_err) ||
        !tolua_isboolean(tolua_S, 7, 1, &tolua_err) || !tolua_isnoobj(tolua_S, 8, &tolua_err)) {
        tolua_error(tolua_S, "#ferror in function 'setProgressBarTextureScale9'.", &tolua_err);
        return 0;
    }
    UISlider* self = static_cast<UISlider*>(tolua_tousertype(tolua_S, 1, 0));
    const char* fileName = tolua_tostring(tolua_S, 2, 0);
    const float x = static_cast<float>(tolua_tonumber(tolua_S, 3, 0));
    const float y = static_cast<float>(tolua_tonumber(tolua_S, 4, 0));
    const float width = static_cast<float>(tolua_tonumber(tolua_S, 5, 0));
    const float height = static_cast<float>(tolua_tonumber(tolua_S, 6, 0));
    const bool plist = tolua_toboolean(tolua_S, 7, false) != 0;
    if (!self) tolua_error(tolua_S, "invalid 'self' in function 'setProgressBarTextureScale9'", nullptr);
    self->setProgressBarTextureScale9(fileName, x, y, width, height, plist ? UI_TEX_TYPE_PLIST : UI_TEX_TYPE_LOCAL);
    return 0;
}

// UISlider:setProgressBarScale(n): the number is not used.
#define TOLUA_DISABLE_tolua_Cocos2d_UISlider_setProgressBarScale00
static int tolua_Cocos2d_UISlider_setProgressBarScale00(lua_State* tolua_S) {
    tolua_Error tolua_err;
    if (!tolua_isusertype(tolua_S, 1, "UISlider", 0, &tolua_err) || !tolua_isnumber(tolua_S, 2, 0, &tolua_err) ||
        !tolua_isnoobj(tolua_S, 3, &tolua_err)) {
        tolua_error(tolua_S, "#ferror in function 'setProgressBarScale'.", &tolua_err);
        return 0;
    }
    UISlider* self = static_cast<UISlider*>(tolua_tousertype(tolua_S, 1, 0));
    if (!self) tolua_error(tolua_S, "invalid 'self' in function 'setProgressBarScale'", nullptr);
    self->setProgressBarScale();
    return 0;
}
