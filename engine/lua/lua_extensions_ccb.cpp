/*
 * Declares the three class names as tolua++ usertypes, then opens each one as an empty class in
 * the global module.
 */
#include "lua_extensions_ccb.h"

#include "tolua++.h"

int tolua_extensions_ccb_open(lua_State* L) {
    static const char* const kClasses[] = {"CCBReader", "CCNodeLoaderLibrary", "CCBAnimationManager"};
    tolua_open(L);
    for (const char* name : kClasses) tolua_usertype(L, name);
    tolua_module(L, nullptr, 0);
    tolua_beginmodule(L, nullptr);
    for (const char* name : kClasses) {
        // The empty base name and null collector give each class no base type and no collector.
        tolua_cclass(L, name, name, "", nullptr);
        tolua_beginmodule(L, name);
        tolua_endmodule(L);
    }
    tolua_endmodule(L);
    return 1;
}
