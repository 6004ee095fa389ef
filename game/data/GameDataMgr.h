#pragma once
// Registry of the configuration tables under "data/" and the free lookups
// that panels, scripts and the request layer use. Main thread only.
//
// Lifetime: records and texts handed out stay valid for the rest of the
// process. purge() retires the current tables instead of freeing them (the
// player-state objects built before a resource update keep pointers to
// their rows); the next GetInst() loads a fresh set through the search
// paths. Each purge therefore keeps one set of tables alive until exit.
#include <map>
#include <string>

#include "data/cfg/ItemCfg.h"
#include "data/cfg/PlayerCfg.h"
#include "data/cfg/StageCfg.h"
#include "data/cfg/TextCfg.h"
#include "data/cfg/UnitCfg.h"

class CGameDataMgr {
public:
    // The registry, loading every table on the first call and on the first
    // call after a purge. A call made while loading answers the registry
    // under construction.
    static CGameDataMgr* GetInst();
    // Retires the registry; see the lifetime note above.
    static void purge();
    // How many times the tables were loaded in this process.
    static int LoadCount();

    // Builds the 26 empty containers and enters 25 of them in the file map.
    void RegistrationData();
    // Reads every table from the folder ("data"); always returns 1.
    int LoadConfigData(const char* folder);

    SroleCfg* GetRoleData(int id);
    SmonsterCfg* GetMonsterData(int id);
    SbattlesCfg* getBattlesData(int id);
    SactivityBattlesCfg* getActivityBattleData(int id);
    StowerCfg* getTowerData(int id);
    SmaterialCfg* GetMaterialData(int id);
    SequipsCfg* GetEquipsData(int id);
    SequipextrastatCfg* GetEquipExtraStatData(int id);
    SrolelevelCfg* GetRolelevelData(int level);
    // The row of that level, else the row of the highest level; null only
    // when the table is empty.
    SlevelCfg* GetLevelData(int level);
    SmineCfg* GetGoldmineData(int id);
    SsoundCfg* GetSoundCfg(int id);
    SbuyCfg* GetBuyData(int id);
    SGoldminePos* GetGoldminePosData(int id);
    // First row in file order whose keys match.
    SsoldierCfg* GetSoldierData(int soldierType, int level);
    const char* getSoldierModelUrl(int soldierType, int level);
    SskillCfg* GetSkillData(int soldierType, int skillLevel);
    SskilleffectCfg* GetSkillEffectData(int soldierType, int skill, int variant);
    // "" when the name is missing.
    const std::string& GetResourcePath(const std::string& name) const;
    // The platform row's addresses, their origin replaced by the
    // deployment's server address when one is configured
    // (DeployConfig::rebase); "" when the row is missing.
    std::string GetServerListUrl(int id) const;
    std::string GetResourceUri(int id) const;
    // The display text of a key, or the key itself when missing.
    std::string GetLocalTextValue(const std::string& key);
    // The cell's own text.
    std::string GetTextForCfg(const std::string& cell);

    // Containers, for code that walks a table (gems, gem caps, materials...).
    SmultiLanguageCfgContainer* GetMultiLanguageCfgContainer() const { return m_pMultiLanguage; }
    SlocaltextDataContainer* GetLocaltextDataContainer() const { return m_pLocaltext; }
    SnewBattlesCfgContainer* GetNewBattlesCfgContainer() const { return m_pBattles; }
    SActivityBattlesCfgContainer* GetActivityBattlesCfgContainer() const { return m_pActivityBattles; }
    STowerCfgContainer* GetTowerCfgContainer() const { return m_pTower; }
    SbuyCfgContainer* GetBuyCfgContainer() const { return m_pBuy; }
    SequipsCfgContainer* GetEquipsCfgContainer() const { return m_pEquips; }
    SequipextrastatCfgContainer* GetEquipextrastatCfgContainer() const { return m_pEquipExtraStat; }
    SgemCfgContainer* GetGemCfgContainer() const { return m_pGem; }
    SglobalCfgContainer* GetGlobalCfgContainer() const { return m_pGlobal; }
    SlevelCfgContainer* GetLevelCfgContainer() const { return m_pLevel; }
    SgemOpenCfgContainer* GetGemOpenCfgContainer() const { return m_pGemOpen; }
    SmaterialCfgContainer* GetMaterialCfgContainer() const { return m_pMaterial; }
    SmineCfgContainer* GetMineCfgContainer() const { return m_pMine; }
    SmonsterCfgContainer* GetMonsterCfgContainer() const { return m_pMonster; }
    SopenCfgContainer* GetOpenCfgContainer() const { return m_pOpen; }
    SroleCfgContainer* GetRoleCfgContainer() const { return m_pRole; }
    SrolelevelCfgContainer* GetRolelevelCfgContainer() const { return m_pRolelevel; }
    SskillCfgContainer* GetSkillCfgContainer() const { return m_pSkill; }
    SskilleffectCfgContainer* GetSkilleffectCfgContainer() const { return m_pSkillEffect; }
    SsoldierCfgContainer* GetSoldierCfgContainer() const { return m_pSoldier; }
    SsoundCfgContainer* GetSoundCfgContainer() const { return m_pSound; }
    SresourceCfgContainer* GetResourceCfgContainer() const { return m_pResource; }
    SGoldminePosDataContainer* GetGoldminePosDataContainer() const { return m_pGoldminePos; }
    SActivityCfgContainer* GetActivityCfgContainer() const { return m_pActivity; }
    SserverListPaltformContainer* GetServerListPaltformContainer() const { return m_pServerList; }

    // File name (relative to the data folder) to container; every table
    // except "multilanguage.dat".
    const std::map<std::string, IBaseData*>& GetFileMap() const { return m_mapData; }

private:
    CGameDataMgr() = default;
    ~CGameDataMgr() = delete;
    CGameDataMgr(const CGameDataMgr&) = delete;
    CGameDataMgr& operator=(const CGameDataMgr&) = delete;

    std::map<std::string, IBaseData*> m_mapData;
    SmultiLanguageCfgContainer* m_pMultiLanguage = nullptr;
    SlocaltextDataContainer* m_pLocaltext = nullptr;
    SnewBattlesCfgContainer* m_pBattles = nullptr;
    SActivityBattlesCfgContainer* m_pActivityBattles = nullptr;
    STowerCfgContainer* m_pTower = nullptr;
    SbuyCfgContainer* m_pBuy = nullptr;
    SequipsCfgContainer* m_pEquips = nullptr;
    SequipextrastatCfgContainer* m_pEquipExtraStat = nullptr;
    SgemCfgContainer* m_pGem = nullptr;
    SglobalCfgContainer* m_pGlobal = nullptr;
    SlevelCfgContainer* m_pLevel = nullptr;
    SgemOpenCfgContainer* m_pGemOpen = nullptr;
    SmaterialCfgContainer* m_pMaterial = nullptr;
    SmineCfgContainer* m_pMine = nullptr;
    SmonsterCfgContainer* m_pMonster = nullptr;
    SopenCfgContainer* m_pOpen = nullptr;
    SroleCfgContainer* m_pRole = nullptr;
    SrolelevelCfgContainer* m_pRolelevel = nullptr;
    SskillCfgContainer* m_pSkill = nullptr;
    SskilleffectCfgContainer* m_pSkillEffect = nullptr;
    SsoldierCfgContainer* m_pSoldier = nullptr;
    SsoundCfgContainer* m_pSound = nullptr;
    SresourceCfgContainer* m_pResource = nullptr;
    SGoldminePosDataContainer* m_pGoldminePos = nullptr;
    SActivityCfgContainer* m_pActivity = nullptr;
    SserverListPaltformContainer* m_pServerList = nullptr;
};

// Display text of a text key from "local/localtext.dat"; the key itself
// (the caller's own pointer) when the key is missing, "" for null.
const char* getLocalStringValue(const char* key);
// Makes getLocalStringValue the text lookup of the lower rank's number and
// time texts (core/util/TextLookup.h). The start-up calls it before any text is
// formatted.
void InstallTextLookup();
// Puts the lower rank's default lookup back.
void UninstallTextLookup();
// Path of a resource name from "local/resource.dat"; "" when missing.
const char* getResourcePath(const char* name);
// Value text of the last "global.dat" row with this name; "" when none.
const char* getGlobalStrValue(const char* name);
// atoi of the last matching setting's value; the default when the setting
// is missing or its value is empty.
int getGlobalIntValue(const char* name, int defaultValue);
// atof of the last matching setting's value; the default when the setting
// is missing or its value is empty.
float getGlobalFloatValue(const char* name, float defaultValue);

// Typed lookups of the settings table that take the FIRST row of a name
// (the free lookups above take the last one).
class CGameConfig {
public:
    static CGameConfig* GetInst();
    // Value text of the first matching row; null when key is null or no row
    // matches.
    const char* GetStrValue(const char* key);
    // atoi of that text, -1 when there is none.
    int GetIntValue(const char* key);
    // atof of that text, -1.0 when there is none.
    float GetFloatValue(const char* key);
};
