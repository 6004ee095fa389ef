/*
 * Keeps one process-wide registry of configuration tables and serves typed lookups into them.
 * GetInst builds the registry on demand: RegistrationData creates the empty containers and maps
 * file names to them, then LoadConfigData fills each one from its file, so that order must hold.
 * Row lookups go through findIn and give null for a missing key, while the free functions and
 * CGameConfig wrap the settings, text and resource tables as C strings. purge only moves the
 * current registry to a retired list, so pointers taken from it stay usable while the next GetInst
 * loads a new set.
 */
#include "data/GameDataMgr.h"

#include <cstdio>
#include <vector>

#include "CCFileUtils.h"
#include "core/config/DeployConfig.h"
#include "core/util/FileUtil.h"
#include "core/util/TextLookup.h"

namespace {
// The live registry; null before the first GetInst and after each purge.
CGameDataMgr* s_gamedataMgr = nullptr;
// Counts loads, so two purges followed by lookups give 3 in all.
int s_loadCount = 0;

// Registries retired by purge(). Their records stay reachable here for the
// rest of the process because objects built earlier may still point at them.
std::vector<CGameDataMgr*>& retiredRegistries() {
    // Allocated and never destroyed, so the retired registries stay reachable even while static
    // objects are being destroyed at exit.
    static std::vector<CGameDataMgr*>* retired = new std::vector<CGameDataMgr*>();
    return *retired;
}

// Gives GetResourcePath a reference that outlives every call when a name is missing.
const std::string kEmptyText;

// Works only for maps whose values are pointers, since a miss returns nullptr converted to the
// mapped type.
template <typename Map, typename Key>
typename Map::mapped_type findIn(const Map& map, const Key& key) {
    auto it = map.find(key);
    return it == map.end() ? nullptr : it->second;
}
}  // namespace

CGameDataMgr* CGameDataMgr::GetInst() {
    if (s_gamedataMgr) return s_gamedataMgr;
    // Published before loading, so that a lookup made while the rows are
    // read answers the registry under construction instead of starting a
    // second load.
    s_gamedataMgr = new CGameDataMgr();
    // Counted before loading, so LoadCount already includes a load that is still in progress.
    ++s_loadCount;
    s_gamedataMgr->RegistrationData();
    s_gamedataMgr->LoadConfigData("data");
    return s_gamedataMgr;
}

void CGameDataMgr::purge() {
    if (!s_gamedataMgr) return;
    // The old registry is kept rather than deleted; rows it handed out keep pointing into live
    // memory.
    retiredRegistries().push_back(s_gamedataMgr);
    s_gamedataMgr = nullptr;
    // Updated files may now sit in a front search path; forget resolved paths.
    cocos2d::CCFileUtils::sharedFileUtils()->purgeCachedEntries();
}

int CGameDataMgr::LoadCount() { return s_loadCount; }

void CGameDataMgr::RegistrationData() {
    // The multilanguage table is created here but never entered in m_mapData; LoadConfigData reads
    // it on its own.
    m_pMultiLanguage = new SmultiLanguageCfgContainer();
    m_pLocaltext = new SlocaltextDataContainer();
    m_pBattles = new SnewBattlesCfgContainer();
    m_pActivityBattles = new SActivityBattlesCfgContainer();
    m_pTower = new STowerCfgContainer();
    m_pBuy = new SbuyCfgContainer();
    m_pEquips = new SequipsCfgContainer();
    m_pEquipExtraStat = new SequipextrastatCfgContainer();
    m_pGem = new SgemCfgContainer();
    m_pGlobal = new SglobalCfgContainer();
    m_pLevel = new SlevelCfgContainer();
    m_pGemOpen = new SgemOpenCfgContainer();
    m_pMaterial = new SmaterialCfgContainer();
    m_pMine = new SmineCfgContainer();
    m_pMonster = new SmonsterCfgContainer();
    m_pOpen = new SopenCfgContainer();
    m_pRole = new SroleCfgContainer();
    m_pRolelevel = new SrolelevelCfgContainer();
    m_pSkill = new SskillCfgContainer();
    m_pSkillEffect = new SskilleffectCfgContainer();
    m_pSoldier = new SsoldierCfgContainer();
    m_pSound = new SsoundCfgContainer();
    m_pResource = new SresourceCfgContainer();
    m_pGoldminePos = new SGoldminePosDataContainer();
    m_pActivity = new SActivityCfgContainer();
    m_pServerList = new SserverListPaltformContainer();

    // Keys are relative to the folder given to LoadConfigData, and std::map walks them in key
    // order, so files load alphabetically, not in this order.
    m_mapData["local/localtext.dat"] = m_pLocaltext;
    m_mapData["battles.dat"] = m_pBattles;
    m_mapData["activitybattle.dat"] = m_pActivityBattles;
    m_mapData["tower.dat"] = m_pTower;
    m_mapData["buy.dat"] = m_pBuy;
    m_mapData["equips.dat"] = m_pEquips;
    m_mapData["equipextrastat.dat"] = m_pEquipExtraStat;
    m_mapData["gem.dat"] = m_pGem;
    m_mapData["global.dat"] = m_pGlobal;
    m_mapData["level.dat"] = m_pLevel;
    m_mapData["material.dat"] = m_pMaterial;
    m_mapData["mine.dat"] = m_pMine;
    m_mapData["monsters.dat"] = m_pMonster;
    m_mapData["open.dat"] = m_pOpen;
    m_mapData["role.dat"] = m_pRole;
    m_mapData["rolelevel.dat"] = m_pRolelevel;
    m_mapData["skill.dat"] = m_pSkill;
    m_mapData["skilleffect.dat"] = m_pSkillEffect;
    m_mapData["soldier.dat"] = m_pSoldier;
    m_mapData["sound.dat"] = m_pSound;
    m_mapData["local/resource.dat"] = m_pResource;
    m_mapData["goldminePos.dat"] = m_pGoldminePos;
    m_mapData["activities.dat"] = m_pActivity;
    m_mapData["local/serverlistplatform.dat"] = m_pServerList;
    m_mapData["gemopen.dat"] = m_pGemOpen;
}

int CGameDataMgr::LoadConfigData(const char* folder) {
    // A missing file reads as "" (the file reader logs it) and leaves its
    // table empty.
    m_pMultiLanguage->InitData(CFileUtil::GetFileByName("data/multilanguage.dat"));
    for (const auto& entry : m_mapData) {
        char path[256] = {0};
        // A joined path longer than 255 characters is cut short by snprintf, and that file then
        // reads as missing.
        std::snprintf(path, sizeof(path), "%s/%s", folder ? folder : "data", entry.first.c_str());
        entry.second->InitData(CFileUtil::GetFileByName(path));
    }
    return 1;
}

SroleCfg* CGameDataMgr::GetRoleData(int id) { return findIn(m_pRole->m_map, id); }
SmonsterCfg* CGameDataMgr::GetMonsterData(int id) { return findIn(m_pMonster->m_map, id); }
SbattlesCfg* CGameDataMgr::getBattlesData(int id) { return findIn(m_pBattles->m_map, id); }
SactivityBattlesCfg* CGameDataMgr::getActivityBattleData(int id) {
    return findIn(m_pActivityBattles->m_map, id);
}
StowerCfg* CGameDataMgr::getTowerData(int id) { return findIn(m_pTower->m_map, id); }
SmaterialCfg* CGameDataMgr::GetMaterialData(int id) { return findIn(m_pMaterial->m_map, id); }
SequipsCfg* CGameDataMgr::GetEquipsData(int id) { return findIn(m_pEquips->m_map, id); }
SequipextrastatCfg* CGameDataMgr::GetEquipExtraStatData(int id) {
    return findIn(m_pEquipExtraStat->m_map, id);
}
SrolelevelCfg* CGameDataMgr::GetRolelevelData(int level) { return findIn(m_pRolelevel->m_map, level); }

SlevelCfg* CGameDataMgr::GetLevelData(int level) {
    const auto& map = m_pLevel->m_map;
    auto it = map.find(level);
    if (it != map.end()) return it->second;
    // Falls back to the highest level's row, so a level of 75 against rows 1 to 60 answers row 60.
    return map.empty() ? nullptr : map.rbegin()->second;
}

SmineCfg* CGameDataMgr::GetGoldmineData(int id) { return findIn(m_pMine->m_map, id); }
SsoundCfg* CGameDataMgr::GetSoundCfg(int id) { return findIn(m_pSound->m_map, id); }
SbuyCfg* CGameDataMgr::GetBuyData(int id) { return findIn(m_pBuy->m_map, id); }
SGoldminePos* CGameDataMgr::GetGoldminePosData(int id) { return findIn(m_pGoldminePos->m_map, id); }

SsoldierCfg* CGameDataMgr::GetSoldierData(int soldierType, int level) {
    return m_pSoldier->find(soldierType, level);
}

const char* CGameDataMgr::getSoldierModelUrl(int soldierType, int level) {
    SsoldierCfg* row = m_pSoldier->find(soldierType, level);
    // The pointer is into the row's own string, which stays alive because rows are never freed.
    return row ? row->model.c_str() : nullptr;
}

SskillCfg* CGameDataMgr::GetSkillData(int soldierType, int skillLevel) {
    return m_pSkill->find(soldierType, skillLevel);
}

SskilleffectCfg* CGameDataMgr::GetSkillEffectData(int soldierType, int skill, int variant) {
    return m_pSkillEffect->find(soldierType, skill, variant);
}

const std::string& CGameDataMgr::GetResourcePath(const std::string& name) const {
    SresourceCfg* row = findIn(m_pResource->m_map, name);
    return row ? row->path : kEmptyText;
}

std::string CGameDataMgr::GetServerListUrl(int id) const {
    SserverListPlatformCfg* row = findIn(m_pServerList->m_map, id);
    return row ? DeployConfig::rebase(row->serverListUrl) : std::string();
}

std::string CGameDataMgr::GetResourceUri(int id) const {
    SserverListPlatformCfg* row = findIn(m_pServerList->m_map, id);
    return row ? DeployConfig::rebase(row->resourceUri) : std::string();
}

std::string CGameDataMgr::GetLocalTextValue(const std::string& key) {
    SlocaltextData* row = findIn(m_pLocaltext->m_map, key);
    // A missing key comes back unchanged, so callers always get something to show.
    return row ? row->text : key;
}

std::string CGameDataMgr::GetTextForCfg(const std::string& cell) { return cell; }

const char* getLocalStringValue(const char* key) {
    if (!key) return "";
    // Goes through GetInst, so the first text lookup can trigger the full table load.
    SlocaltextData* row = findIn(CGameDataMgr::GetInst()->GetLocaltextDataContainer()->m_map, std::string(key));
    // On a miss this is the caller's own pointer, valid only as long as the caller keeps it.
    return row ? row->text.c_str() : key;
}

void InstallTextLookup() { SetTextLookup(getLocalStringValue); }

void UninstallTextLookup() { SetTextLookup(nullptr); }

const char* getResourcePath(const char* name) {
    if (!name) return "";
    // Safe to return c_str because the reference is either to a kept row or to kEmptyText.
    return CGameDataMgr::GetInst()->GetResourcePath(name).c_str();
}

const char* getGlobalStrValue(const char* name) {
    if (!name) return "";
    // Takes the last row of that name, where CGameConfig takes the first; duplicate names can give
    // the two different answers.
    const SglobalCfg* row = CGameDataMgr::GetInst()->GetGlobalCfgContainer()->findLast(name);
    return row ? row->value.c_str() : "";
}

int getGlobalIntValue(const char* name, int defaultValue) {
    const char* value = getGlobalStrValue(name);
    // Only an empty value falls back, so a stored "0" gives 0, not the default.
    return *value ? cfgAtoi(value) : defaultValue;
}

float getGlobalFloatValue(const char* name, float defaultValue) {
    const char* value = getGlobalStrValue(name);
    return *value ? cfgAtof(value) : defaultValue;
}

CGameConfig* CGameConfig::GetInst() {
    // A function-local static, built on the first call and never replaced by purge.
    static CGameConfig inst;
    return &inst;
}

const char* CGameConfig::GetStrValue(const char* key) {
    if (!key) return nullptr;
    const SglobalCfg* row = CGameDataMgr::GetInst()->GetGlobalCfgContainer()->findFirst(key);
    return row ? row->value.c_str() : nullptr;
}

int CGameConfig::GetIntValue(const char* key) {
    const char* value = GetStrValue(key);
    // A missing key and a stored "-1" both give -1.
    return value ? cfgAtoi(value) : -1;
}

float CGameConfig::GetFloatValue(const char* key) {
    const char* value = GetStrValue(key);
    return value ? cfgAtof(value) : -1.0f;
}
