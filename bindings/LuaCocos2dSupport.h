// What the generated binding unit needs beside the tolua++ runtime: the
// headers of every bound class, the handler-id parameter type and the two
// helpers the post-step (generator/finish.cmake) calls. Included by the
// generated code only. Main thread only.
#pragma once

#include <string>
#include <type_traits>

#include "cocos2d.h"
#include "CCEditBox.h"
#include "CCSkeletonAnimation.h"
#include "CCSpriteFrameCache.h"
#include "CCUserDefault.h"
#include "LuaWidgetReferences.h"
#include "animation/UIEffect.h"
#include "battle/BattleData.h"
#include "battle/BattleMan.h"
#include "battle/CopySceneMgr.h"
#include "battle/DamgeFlyUtil.h"
#include "battle/Legion.h"
#include "battle/SkillEffect.h"
#include "city/MainSceneMgr.h"
#include "core/script/MsgPrinter.h"
#include "core/util/FileUtil.h"
#include "core/util/StringUtil.h"
#include "core/util/TextLookup.h"
#include "core/util/TimeFormatUtil.h"
#include "data/GameDataMgr.h"
#include "data/battle/CoreBattle.h"
#include "data/battle/EffectDatabase.h"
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
#include "goldmine/GoldMan2.h"
#include "helpers/CNotificationHelper.h"
#include "helpers/CNumEditorAct.h"
#include "helpers/UICDLabel.h"
#include "layout/JsonLoader.h"
#include "login/LoginMgr.h"
#include "login/Third.h"
#include "net/MessageMgr.h"
#include "news/NewsMgr.h"
#include "news/NotificationPolicy.h"
#include "panels/CMessageBox.h"
#include "panels/CPrompt.h"
#include "panels/CSoundMgr.h"
#include "panels/CUIManager.h"
#include "panels/IBasePanel.h"
#include "panels/SceneObject.h"
#include "panels/Snd.h"
#include "panels/UISvr.h"
#include "panels/UiMgr.h"
#include "richtext/CCHTMLLabel.h"
#include "tolua++.h"
#include "tolua_fix.h"
#include "widgets/UIButton.h"
#include "widgets/UICheckBox.h"
#include "widgets/UIDragPanel.h"
#include "widgets/UIHelper.h"
#include "widgets/UIImageView.h"
#include "widgets/UILabel.h"
#include "widgets/UILabelAtlas.h"
#include "widgets/UILayer.h"
#include "widgets/UIListView.h"
#include "widgets/UILoadingBar.h"
#include "widgets/UINodeContainer.h"
#include "widgets/UIPageView.h"
#include "widgets/UIScrollView.h"
#include "widgets/UISlider.h"
#include "widgets/UITextArea.h"
#include "widgets/UITextField.h"

USING_NS_CC;
USING_NS_CC_EXT;

// Type names the bindings write with their namespace.
#ifndef NS_CC_EXT
#define NS_CC_EXT cocos2d::extension
#endif

// The member function a login's entry calls (CLoginMgr.CallBackEnterGame).
typedef CLoginMgr::SEL_EnterGame enterGame;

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

// A factory's result on its way to a script: a widget's creation
// reference is kept until the end of the frame (LuaWidgetReferences.h);
// any other object passes as it is. finish.cmake routes the results of
// create, clone, createCloneInstance and createPage here.
template <class T>
T* bindings_created(T* object) {
    if constexpr (std::is_base_of<UIWidget, T>::value) bindings_keep_creation_reference(object);
    return object;
}

// What delete and Lua's collector do with an object Lua made: a widget's
// reference ends as LuaWidgetReferences.h says (a widget in a tree is the
// tree's, and deleting it there would free it under the tree); anything
// else is deleted. The generated unit includes this after tolua++.h.
template <class T>
void bindings_delete(T* object) {
    if constexpr (std::is_base_of<UIWidget, T>::value) {
        bindings_end_script_widget(object);
    } else {
        delete object;
    }
}
#undef Mtolua_delete
#define Mtolua_delete(EXP) bindings_delete(EXP)
