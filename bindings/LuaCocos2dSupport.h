// What the generated binding unit needs beside the tolua++ runtime: the
// headers of every bound class, the handler-id parameter type and the two
// helpers the post-step (generator/finish.cmake) calls. Included by the
// generated code only. Main thread only.
#pragma once

#include <string>

#include "cocos2d.h"
#include "CCUserDefault.h"
#include "core/util/TextLookup.h"
#include "data/GameDataMgr.h"
#include "data/GameEnums.h"
#include "data/GirlDb.h"
#include "data/GKTools.h"
#include "data/cfg/Quality.h"
#include "data/cfg/SoundIds.h"
#include "data/global/GlobalData.h"
#include "data/object/GKEquipObject.h"
#include "data/object/GKGemObject.h"
#include "data/object/GKMaterialObject.h"
#include "data/object/GKObjectManager.h"
#include "data/object/GKRoleCardObject.h"
#include "data/object/GKRoleObject.h"
#include "data/object/GKSelfObject.h"
#include "data/player/PlayerCore.h"
#include "data/player/PlayerData.h"
#include "data/player/VipProfile.h"
#include "data/user/Userdata.h"
#include "tolua++.h"
#include "tolua_fix.h"

USING_NS_CC;

// A Lua function parameter arrives as the handler id it was converted into
// (0 = none); the receiver owns the id from then on.
typedef int LUA_FUNCTION;

// Pushes an engine object with the object tracking: the same userdata on
// every push, cleared when the object dies. typed is the object as the
// pushed type (the address scripts' userdata holds). Null pushes nil.
void bindings_push_tracked(lua_State* L, cocos2d::CCObject* object, void* typed, const char* type);

// Makes the collector of the type name (one without a class table) the
// function given, so a value Lua collects is deleted as what it was made.
void bindings_set_collector(lua_State* L, const char* type, lua_CFunction collector);
