// Natives of the test-only probe package (BindingProbe.pkg).
#pragma once

#include "CCGeometry.h"

struct lua_State;

struct BindingProbe {
    // A new point each call, as a value result.
    static cocos2d::CCPoint Offset() { return cocos2d::CCPoint(15.f, -20.f); }
};

// Generated from BindingProbe.pkg.
int tolua_BindingProbe_open(lua_State* L);
