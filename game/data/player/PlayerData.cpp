/*
 * Helpers for panels and scripts. getAward turns an award text "kind.sub:count" into an ST_Award,
 * using the currency table or the object manager. The monster helpers read table rows, and the
 * version helpers compare a version text against a built-in base. getFilteredName calls a Lua
 * global, and the remaining functions forward to the city, login, panel and toast services. The
 * award path resets the struct, splits the text, then fills count, name, icon and colour only when
 * kind and sub are recognised.
 */
#include "data/player/PlayerData.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "CCDirector.h"
#include "CCLog.h"
#include "CCLuaEngine.h"
#include "CCLuaStack.h"
#include "CCTouchDispatcher.h"
#include "core/script/ScriptEngine.h"
#include "core/services/CityBadges.h"
#include "core/services/LoginPanelOpener.h"
#include "core/services/MainCityScene.h"
#include "core/services/PanelCloser.h"
#include "core/services/Toast.h"
#include "core/util/WordFilter.h"
#include "data/GKTools.h"
#include "data/GameDataMgr.h"
#include "data/object/GKGemObject.h"
#include "data/object/GKMaterialObject.h"
#include "data/object/GKObjectManager.h"
#include "data/object/GKRoleCardObject.h"
#include "lua.hpp"

USING_NS_CC;

namespace {

const char* const kBaseVersion = "1.0.00";

// Splits "<kind>.<sub>:<count>".
void splitAward(const std::string& text, ST_Award* award, std::string& countText) {
    // Without a dot, the whole text becomes the kind and both sub and count stay empty. For
    // example, "user.gold:50" gives kind "user", sub "gold" and count text "50".
    const size_t dot = text.find('.');
    award->kind = text.substr(0, dot);
    const std::string rest = dot == std::string::npos ? std::string() : text.substr(dot + 1);
    const size_t colon = rest.find(':');
    award->sub = rest.substr(0, colon);
    countText = colon == std::string::npos ? std::string() : rest.substr(colon + 1);
}

// Only the eight listed subs are filled. Any other sub leaves the reset award with count 0 and
// answers false, which getAward ignores.
bool fillUserAward(ST_Award* award, int count) {
    static const struct {
        const char* sub;
        const char* key;
        const char* resource;
    } kCurrencies[] = {
        {"honor", "E_STR_HONOR", "honor_icon"}, {"cash", "E_STR_CASH", "cash_icon"},
        {"gold", "E_STR_GOLD", "gold_icon"},    {"food", "E_STR_FOOD", "food_icon"},
        {"soul", "E_STR_SOUL", "soul_icon"},    {"rep", "E_STR_REP", "rep_icon"},
        {"card_score", "E_STR_SCORE", "score_icon"}, {"coin", "E_STR_COIN", "coin_icon"},
    };
    for (const auto& c : kCurrencies) {
        if (award->sub != c.sub) continue;
        award->count = count;
        award->name = getLocalStringValue(c.key);
        award->icon = getResourcePath(c.resource);
        return true;
    }
    return false;
}

void fillItemAward(ST_Award* award, int count) {
    CGKObjectManager* objects = CGKObjectManager::GetInst();
    // atoi turns a non-numeric sub into id 0. GetGKObject only finds, so an item the player has no
    // object for keeps count 0 and an empty name.
    const int id = std::atoi(award->sub.c_str());
    if (award->kind == "gem") {
        if (auto* gem = static_cast<CGKGemObject*>(objects->GetGKObject(id, OBJECT_TYPE_GEM))) {
            award->count = count;
            award->name = gem->GetGemName();
            award->icon = gem->GetResource();
            award->colour = gem->GetNameColor();
        }
    } else if (award->kind == "material") {
        if (auto* material = static_cast<CGKMaterialObject*>(objects->GetGKObject(id, OBJECT_TYPE_MATERIAL))) {
            award->count = count;
            award->name = material->GetMaterialName();
            award->icon = material->GetResource();
            award->colour = material->GetMaterialNameColor();
        }
    } else if (award->kind == "card") {
        if (auto* card = static_cast<CGKRoleCardObject*>(objects->GetGKObject(id, OBJECT_TYPE_ROLE_CARD))) {
            award->count = count;
            award->name = card->GetRoleName();
            award->icon = card->GetRoleIcon(E_RESOURCE_TYPE_ICON);
            award->colour = card->GetRoleNameColor();
        }
    }
}

}  // namespace

void getAward(const std::string& text, ST_Award* award) {
    if (!award) return;
    *award = ST_Award();
    std::string countText;
    splitAward(text, award, countText);
    const int count = std::atoi(countText.c_str());
    if (award->kind == "gem" || award->kind == "material" || award->kind == "card") {
        fillItemAward(award, count);
    } else if (award->kind == "user") {
        fillUserAward(award, count);
    } else if (award->kind == "business") {
        // A business award carries only its count; name and icon stay empty.
        award->count = count;
    }
}

void getAward(const std::string& text, ST_Award& award) { getAward(text, &award); }

SmonsterCfg* getMonsterCfgByID(int id) { return CGameDataMgr::GetInst()->GetMonsterData(id); }

std::string getMonsterSkillName(int id) {
    SmonsterCfg* monster = getMonsterCfgByID(id);
    if (!monster) return "";
    SskillCfg* skill = CGameDataMgr::GetInst()->GetSkillData(monster->soldierType, monster->skillLevel);
    return skill ? skill->name : "";
}

std::string getMosterSoldierTitle(int id) {
    SmonsterCfg* monster = getMonsterCfgByID(id);
    if (!monster) return "";
    SsoldierCfg* soldier = CGameDataMgr::GetInst()->GetSoldierData(monster->soldierType, monster->soldierLevel);
    return soldier ? soldier->title : "";
}

std::string getMonsterRes(int id, int kind) {
    SmonsterCfg* monster = getMonsterCfgByID(id);
    if (!monster) return "";
    std::string image = monster->image;
    // Kind 0 asks for the icon form: the first "_big" becomes "_icon", so "x_big.png" becomes
    // "x_icon.png". Other kinds keep the stored name.
    if (kind == 0) {
        const size_t at = image.find("_big");
        if (at != std::string::npos) image.replace(at, 4, "_icon");
    }
    return "uires/ui_3rd/icon/" + image;
}

void CheckAndModifyStr(std::string& text, char mask) { WordFilter::GetInstance()->CheckAndModifystring(text, mask); }

int getMaxRoleSeatCount() { return GK_TOOLS::getMaxRoleSeatCount(); }

std::string getUniqueDeviceID() { return ""; }

std::string getResourceServerUri(int platformId) { return CGameDataMgr::GetInst()->GetResourceUri(platformId); }

void _parseNo(const char* version, int* a, int* b, int* c) {
    if (!version) return;
    char copy[128];
    std::strncpy(copy, version, sizeof(copy) - 1);
    copy[sizeof(copy) - 1] = '\0';
    // Dots become spaces so sscanf can read up to three numbers. Parts missing from the text keep
    // the caller's values, so "2.1" with c at 7 gives 2, 1, 7. Text past 127 characters is cut.
    for (char* p = copy; *p; ++p) {
        if (*p == '.') *p = ' ';
    }
    int values[3] = {a ? *a : 0, b ? *b : 0, c ? *c : 0};
    std::sscanf(copy, "%d %d %d", &values[0], &values[1], &values[2]);
    if (a) *a = values[0];
    if (b) *b = values[1];
    if (c) *c = values[2];
}

bool isGreaterThanMe(const std::string& version) {
    int baseA = 0, baseB = 0, baseC = 0;
    _parseNo(kBaseVersion, &baseA, &baseB, &baseC);
    int a = 0, b = 0, c = 0;
    _parseNo(version.c_str(), &a, &b, &c);
    // Compares the major number first, then only the minor; the third number is parsed but never
    // compared. So "1.0.05" is not greater than the base, while "1.1.0" is.
    if (a != baseA) return a > baseA;
    return b > baseB;
}

std::string getFilteredName(const char* text) {
    CCLuaEngine* engine = LuaEngineFor("_getFilteredName");
    if (!engine) return "invalid";
    CCLuaStack* stack = engine->getLuaStack();
    lua_State* L = stack->getLuaState();
    // The saved stack top is restored on every path, so the pushed function, argument and result
    // never stay on the Lua stack.
    const int base = lua_gettop(L);
    stack->pushGlobal("_getFilteredName");
    if (!lua_isfunction(L, -1)) {
        CCLog("Invalid lua function");
        lua_settop(L, base);
        return "invalid";
    }
    lua_pushstring(L, text ? text : "");
    if (lua_pcall(L, 1, 1, 0) != 0) {
        CCLog("error running this");
        lua_settop(L, base);
        return "invalid";
    }
    std::string result;
    // A result that is neither string nor number gives an empty string. A missing engine, a
    // missing function or a failed call give "invalid" instead.
    if (lua_isstring(L, -1)) {
        size_t length = 0;
        const char* s = lua_tolstring(L, -1, &length);
        result.assign(s, length);
    }
    lua_settop(L, base);
    return result;
}

void OpenMainCity() { GetMainCityScene()->loadScene(); }

void UpdateMainCity() { GetCityBadges()->updateStatus(false, false, false, true); }

void UpdateMainCityPlayerInfo() { GetCityBadges()->updatePlayerInfo(); }

void UpdateMainCityFunctionOpened() { GetCityBadges()->updateFunctionsOpened(); }

void OpenLogin() {
    GetLoginPanelOpener()->showLoginPanel(false);
    GetLoginPanelOpener()->showInputNamePanel();
}

void OpenFirst() {
    // Closes every panel before showing the login panels, then turns touch dispatch on.
    GetPanelCloser()->closeAllPanels();
    OpenLogin();
    if (CCTouchDispatcher* touches = CCDirector::sharedDirector()->getTouchDispatcher()) touches->setDispatchEvents(true);
}

// A null text shows an empty toast.
void popGamePrompt(const char* text) { GetToast()->show(text ? text : "", GK_WHITE); }

void showBusinessPanel() {}
