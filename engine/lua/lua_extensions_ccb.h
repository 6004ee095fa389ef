// The script bindings of the CocosBuilder reader that the start-up opens:
// the classes CCBReader, CCNodeLoaderLibrary and CCBAnimationManager are
// known to scripts by name and carry no calls, since nothing of ours loads
// CocosBuilder files. Main thread only.
#pragma once

struct lua_State;

int tolua_extensions_ccb_open(lua_State* L);
