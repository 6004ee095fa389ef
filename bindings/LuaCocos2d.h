// The script binding surface: the engine subset, the game's classes, root
// functions and constants, registered into the global table of a Lua state
// by one generated function (the .pkg files under pkg/, in the order of
// pkg/Cocos2d.pkg). Nothing but the client's start-up uses this area.
//
// Ownership as the scripts see it: objects pushed to Lua stay the program's
// (engine objects are cleared from their userdata when they die; game
// objects are not), value copies and owned lists belong to Lua's collector,
// and Lua functions handed over become handler ids that the receiving
// object keeps until it releases them. Main thread only.
#pragma once

struct lua_State;

// Registers everything into L (whose tolua++ runtime may or may not be open
// yet); answers 1. Called once per state, by the Lua engine as it creates
// the state, before the handler-id tables.
int tolua_Cocos2d_open(lua_State* L);

// Makes every Lua state the engine creates from now on register the
// surface. The start-up calls it before the first script engine exists.
void InstallScriptBindings();
// States made from now on get no surface; states already made keep theirs.
void UninstallScriptBindings();
